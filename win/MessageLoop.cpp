/*
 * Keeps a UI-thread list of modeless windows and offers each message to IsDialogMessage for the
 * listed window that holds it before TranslateMessage and DispatchMessage. RunMessageLoop blocks
 * in GetMessage until WM_QUIT, while PumpPending empties the queue without blocking and posts
 * WM_QUIT again, so the outer loop still ends.
 */
#include "win/MessageLoop.h"

#include <algorithm>
#include <vector>

namespace tarvolin::win {

namespace {

// Only the UI thread touches it.
std::vector<HWND>& ModelessWindows() {
  static std::vector<HWND> windows;
  return windows;
}

void Dispatch(MSG& message) noexcept {
  if (PreTranslate(message)) return;
  TranslateMessage(&message);
  DispatchMessageA(&message);
}

}  // namespace

void AddModelessWindow(HWND window) {
  auto& windows = ModelessWindows();
  // A window added twice is stored once, so a single Remove undoes any number of Adds.
  if (std::find(windows.begin(), windows.end(), window) == windows.end()) windows.push_back(window);
}

void RemoveModelessWindow(HWND window) noexcept {
  auto& windows = ModelessWindows();
  windows.erase(std::remove(windows.begin(), windows.end(), window), windows.end());
}

bool PreTranslate(MSG& message) noexcept {
  // A copy: a dialog may close (and unregister) while it handles the key.
  HWND windows[16];
  size_t count = 0;
  for (HWND window : ModelessWindows())
    if (count < std::size(windows)) windows[count++] = window;
  for (size_t i = 0; i < count; ++i) {
    HWND window = windows[i];
    // IsWindow skips destroyed windows; IsChild lets keys aimed at a dialog's controls reach that
    // dialog.
    if (IsWindow(window) && (message.hwnd == window || IsChild(window, message.hwnd)) &&
        IsDialogMessageA(window, &message))
      return true;
  }
  return false;
}

int RunMessageLoop() noexcept {
  MSG message{};
  while (GetMessageA(&message, nullptr, 0, 0) > 0) Dispatch(message);
  // After WM_QUIT, wParam holds the exit code given to PostQuitMessage.
  return static_cast<int>(message.wParam);
}

void PumpPending() noexcept {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));  // the outer loop must see it
      return;
    }
    Dispatch(message);
  }
}

}  // namespace tarvolin::win
