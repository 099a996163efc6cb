// A non-owning view of any window: the calls the program makes on windows it
// does not own (controls, dialog items, other processes' windows).
#pragma once

#include <windows.h>

#include <string>

namespace tarvolin::win {

// Holds only a window handle and never destroys the window; copies share the same handle, and each
// call goes straight to the Win32 API on it.
class TWindowView {
 public:
  TWindowView() = default;
  explicit TWindowView(HWND window) noexcept : handle_(window) {}

  HWND Handle() const noexcept { return handle_; }
  // A default-built view, or one whose window has since been destroyed, tests false; the other
  // calls do not check this first.
  explicit operator bool() const noexcept { return handle_ != nullptr && IsWindow(handle_); }

  // SendMessageA waits until the target window's thread has handled the message, so a busy thread
  // in another process stalls the caller.
  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const noexcept {
    return SendMessageA(handle_, message, wParam, lParam);
  }
  // Queues the message and returns at once; false means it could not be posted.
  bool Post(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const noexcept {
    return PostMessageA(handle_, message, wParam, lParam) != FALSE;
  }

  std::string Text() const;
  void SetText(const std::string& text) const noexcept { SetWindowTextA(handle_, text.c_str()); }

  // GetDlgItem gives a null handle when no child has this id, so the returned view then tests
  // false.
  TWindowView Item(int id) const noexcept { return TWindowView(GetDlgItem(handle_, id)); }
  TWindowView Parent() const noexcept { return TWindowView(GetParent(handle_)); }
  int Id() const noexcept { return GetDlgCtrlID(handle_); }

  bool Visible() const noexcept { return IsWindowVisible(handle_) != FALSE; }
  void Show(int command = SW_SHOW) const noexcept { ShowWindow(handle_, command); }
  void Hide() const noexcept { ShowWindow(handle_, SW_HIDE); }
  bool Enabled() const noexcept { return IsWindowEnabled(handle_) != FALSE; }
  void Enable(bool enable = true) const noexcept { EnableWindow(handle_, enable ? TRUE : FALSE); }
  void Focus() const noexcept { SetFocus(handle_); }

  RECT ClientRect() const noexcept;
  // The window's rectangle in its parent's client coordinates (the screen's
  // for a top-level window).
  RECT Bounds() const noexcept;
  void Move(int x, int y, int width, int height, bool repaint = true) const noexcept {
    MoveWindow(handle_, x, y, width, height, repaint ? TRUE : FALSE);
  }
  void Invalidate(bool erase = true) const noexcept {
    InvalidateRect(handle_, nullptr, erase ? TRUE : FALSE);
  }
  void Update() const noexcept { UpdateWindow(handle_); }

  LONG_PTR Style() const noexcept { return GetWindowLongPtrA(handle_, GWL_STYLE); }
  HFONT Font() const noexcept { return reinterpret_cast<HFONT>(Send(WM_GETFONT)); }
  // The redraw flag travels in lParam; the caller keeps ownership of the font and must keep it
  // alive while the window uses it.
  void SetFont(HFONT font, bool redraw = true) const noexcept {
    Send(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw ? TRUE : FALSE);
  }

 private:
  HWND handle_ = nullptr;
};

}  // namespace tarvolin::win
