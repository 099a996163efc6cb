#include "SingleInstance.h"

#include "win/Messages.h"

namespace tarvolin {
namespace {

BOOL CALLBACK FindRunningInstance(HWND window, LPARAM) {
  char text[257] = {};
  GetWindowTextA(window, text, 256);
  if (lstrcmpiA(text, MainWindowTitle) == 0) SendMessageA(window, WM_TARVOLIN_ACTIVATE, 0, 0);
  return TRUE;  // every window with the title gets the message
}

}  // namespace

win::THandle ClaimInstance(bool& alreadyRunning) {
  win::THandle mutex(CreateMutexA(nullptr, FALSE, InstanceMutexName));
  alreadyRunning = mutex && GetLastError() == ERROR_ALREADY_EXISTS;
  if (alreadyRunning) mutex.Reset();
  return mutex;
}

void ActivateRunningInstance() {
  EnumWindows(FindRunningInstance, 0);
}

}  // namespace tarvolin
