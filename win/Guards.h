// Guards for what must be undone on the UI thread: each pairs a call with its
// undoing call and is move-only like the handle template. Kinds that are one
// handle and one release call live in Handles.h instead.
#pragma once

#include <windows.h>

#include <objbase.h>
#include <shellapi.h>

#include <utility>

namespace tarvolin::win {

// CoInitializeEx for the guard's lifetime; Uninitialize only when it worked
// (S_FALSE, "already initialised", counts as worked and is balanced too).
class TComInitialization {
 public:
  explicit TComInitialization(DWORD model = COINIT_APARTMENTTHREADED) noexcept
      : result_(CoInitializeEx(nullptr, model)) {}
  ~TComInitialization() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  TComInitialization(const TComInitialization&) = delete;
  TComInitialization& operator=(const TComInitialization&) = delete;
  bool Succeeded() const noexcept { return SUCCEEDED(result_); }
  HRESULT Result() const noexcept { return result_; }

 private:
  HRESULT result_;
};

// An object selected into a device context, put back when the guard ends.
class TSelection {
 public:
  TSelection(HDC dc, HGDIOBJ object) noexcept : dc_(dc), old_(object ? SelectObject(dc, object) : nullptr) {}
  ~TSelection() {
    if (old_) SelectObject(dc_, old_);
  }
  TSelection(const TSelection&) = delete;
  TSelection& operator=(const TSelection&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// BeginPaint and EndPaint.
class TPaint {
 public:
  explicit TPaint(HWND window) noexcept : window_(window), dc_(BeginPaint(window, &paint_)) {}
  ~TPaint() { EndPaint(window_, &paint_); }
  TPaint(const TPaint&) = delete;
  TPaint& operator=(const TPaint&) = delete;
  HDC DC() const noexcept { return dc_; }
  const RECT& Area() const noexcept { return paint_.rcPaint; }

 private:
  HWND window_;
  PAINTSTRUCT paint_{};
  HDC dc_;
};

// GetDC and ReleaseDC (null window: the screen).
class TWindowDC {
 public:
  explicit TWindowDC(HWND window = nullptr) noexcept : window_(window), dc_(GetDC(window)) {}
  ~TWindowDC() {
    if (dc_) ReleaseDC(window_, dc_);
  }
  TWindowDC(const TWindowDC&) = delete;
  TWindowDC& operator=(const TWindowDC&) = delete;
  HDC DC() const noexcept { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// A window timer, killed when the guard ends or is reset.
class TTimer {
 public:
  TTimer() = default;
  TTimer(HWND window, UINT_PTR id, UINT intervalMs) noexcept { Start(window, id, intervalMs); }
  ~TTimer() { Stop(); }
  TTimer(TTimer&& other) noexcept : window_(std::exchange(other.window_, nullptr)), id_(other.id_) {}
  TTimer& operator=(TTimer&& other) noexcept {
    if (this != &other) {
      Stop();
      window_ = std::exchange(other.window_, nullptr);
      id_ = other.id_;
    }
    return *this;
  }
  bool Start(HWND window, UINT_PTR id, UINT intervalMs) noexcept {
    Stop();
    if (!SetTimer(window, id, intervalMs, nullptr)) return false;
    window_ = window;
    id_ = id;
    return true;
  }
  void Stop() noexcept {
    if (window_) KillTimer(window_, id_);
    window_ = nullptr;
  }
  bool Running() const noexcept { return window_ != nullptr; }

 private:
  HWND window_ = nullptr;
  UINT_PTR id_ = 0;
};

// A system-wide hotkey registered for a window.
class THotKey {
 public:
  THotKey() = default;
  ~THotKey() { Unregister(); }
  THotKey(THotKey&& other) noexcept : window_(std::exchange(other.window_, nullptr)), id_(other.id_) {}
  THotKey& operator=(THotKey&& other) noexcept {
    if (this != &other) {
      Unregister();
      window_ = std::exchange(other.window_, nullptr);
      id_ = other.id_;
    }
    return *this;
  }
  // False when another program holds the combination.
  bool Register(HWND window, int id, UINT modifiers, UINT key) noexcept {
    Unregister();
    if (!RegisterHotKey(window, id, modifiers, key)) return false;
    window_ = window;
    id_ = id;
    return true;
  }
  void Unregister() noexcept {
    if (window_) UnregisterHotKey(window_, id_);
    window_ = nullptr;
  }
  bool Registered() const noexcept { return window_ != nullptr; }

 private:
  HWND window_ = nullptr;
  int id_ = 0;
};

// The window's icon in the notification area, removed when the guard ends.
// Add again after Explorer restarts ("TaskbarCreated").
class TNotifyIcon {
 public:
  TNotifyIcon() = default;
  ~TNotifyIcon() { Remove(); }
  TNotifyIcon(const TNotifyIcon&) = delete;
  TNotifyIcon& operator=(const TNotifyIcon&) = delete;

  bool Add(HWND window, UINT id, UINT callbackMessage, HICON icon, const char* tip) noexcept;
  bool SetIcon(HICON icon) noexcept;
  bool SetTip(const char* tip) noexcept;
  // A balloon; infoFlags is NIIF_INFO, NIIF_WARNING...
  bool ShowBalloon(const char* title, const char* text, DWORD infoFlags = NIIF_INFO) noexcept;
  // Whether the shell still shows the icon (it is lost when Explorer restarts).
  bool Present() noexcept;
  void Remove() noexcept;
  bool Added() const noexcept { return added_; }

 private:
  NOTIFYICONDATAA data_{};
  bool added_ = false;
};

}  // namespace tarvolin::win
