/*
 * Fills one NOTIFYICONDATAA in Add and reuses it for every later call; each change sets uFlags to
 * just the fields it touches before NIM_MODIFY. added_ gates these calls, so they answer false
 * before Add succeeds or after Remove.
 */
#include "win/Guards.h"

#include <cstring>

namespace tarvolin::win {

namespace {

// Copies at most size - 1 characters and terminates the string; null text becomes empty, and
// longer text is cut.
void CopyText(char* target, size_t size, const char* text) {
  strncpy(target, text ? text : "", size - 1);
  target[size - 1] = '\0';
}

}  // namespace

bool TNotifyIcon::Add(HWND window, UINT id, UINT callbackMessage, HICON icon, const char* tip) noexcept {
  // Removing first uses the previous window and id, before data_ is cleared, so a second Add
  // replaces the old icon.
  Remove();
  data_ = {};
  data_.cbSize = sizeof data_;
  data_.hWnd = window;
  data_.uID = id;
  data_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data_.uCallbackMessage = callbackMessage;
  data_.hIcon = icon;
  CopyText(data_.szTip, sizeof data_.szTip, tip);
  added_ = Shell_NotifyIconA(NIM_ADD, &data_) != FALSE;
  return added_;
}

bool TNotifyIcon::SetIcon(HICON icon) noexcept {
  data_.hIcon = icon;
  data_.uFlags = NIF_ICON;
  return added_ && Shell_NotifyIconA(NIM_MODIFY, &data_);
}

bool TNotifyIcon::SetTip(const char* tip) noexcept {
  CopyText(data_.szTip, sizeof data_.szTip, tip);
  data_.uFlags = NIF_TIP;
  return added_ && Shell_NotifyIconA(NIM_MODIFY, &data_);
}

bool TNotifyIcon::ShowBalloon(const char* title, const char* text, DWORD infoFlags) noexcept {
  CopyText(data_.szInfoTitle, sizeof data_.szInfoTitle, title);
  CopyText(data_.szInfo, sizeof data_.szInfo, text);
  data_.dwInfoFlags = infoFlags;
  data_.uFlags = NIF_INFO;
  return added_ && Shell_NotifyIconA(NIM_MODIFY, &data_);
}

bool TNotifyIcon::Present() noexcept {
  if (!added_) return false;
  // With no flags nothing changes, so the call tells only whether the shell still knows this
  // window and id.
  data_.uFlags = 0;
  return Shell_NotifyIconA(NIM_MODIFY, &data_) != FALSE;
}

void TNotifyIcon::Remove() noexcept {
  if (added_) Shell_NotifyIconA(NIM_DELETE, &data_);
  added_ = false;
}

}  // namespace tarvolin::win
