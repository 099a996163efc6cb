#include "SingleInstance.h"

#include "win/Messages.h"

namespace tarvolin {
namespace {

BOOL CALLBACK FindRunningInstance(HWND window, LPARAM timeoutMs) {
  // The title the system keeps: GetWindowText may ask the window itself,
  // and wait for it as long as it hangs.
  wchar_t title[257] = {};
  char text[257 * 2] = {};
  InternalGetWindowText(window, title, 256);
  WideCharToMultiByte(CP_ACP, 0, title, -1, text, sizeof text - 1, nullptr, nullptr);
  if (lstrcmpiA(text, MainWindowTitle) == 0) {
    // A hung first instance must not hang every later start: give up on it.
    DWORD_PTR ignored = 0;
    SendMessageTimeoutA(window, WM_TARVOLIN_ACTIVATE, 0, 0, SMTO_ABORTIFHUNG | SMTO_NORMAL,
                        static_cast<UINT>(timeoutMs), &ignored);
  }
  return TRUE;  // every window with the title gets the message
}

}  // namespace

win::THandle ClaimInstance(bool& alreadyRunning) {
  win::THandle mutex(CreateMutexA(nullptr, FALSE, InstanceMutexName));
  alreadyRunning = mutex && GetLastError() == ERROR_ALREADY_EXISTS;
  if (alreadyRunning) mutex.Reset();
  return mutex;
}

void ActivateRunningInstance(unsigned timeoutMs) {
  EnumWindows(FindRunningInstance, static_cast<LPARAM>(timeoutMs));
}

}  // namespace tarvolin
