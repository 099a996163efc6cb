// Program entry: one instance per user session; a second start brings the
// first one's window forward and ends.
#include <windows.h>

#include <objbase.h>

#include "shell/SingleInstance.h"
#include "shell/engineunit.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  using namespace tarvolin;
  bool alreadyRunning = false;
  win::THandle mutex = ClaimInstance(alreadyRunning);
  if (alreadyRunning) {
    ActivateRunningInstance();
    return 0;
  }
  // The shell's context menus and drag and drop want a single-threaded
  // apartment on the window's thread.
  OleInitialize(nullptr);
  int code = 0;
  {
    TMainForm form;
    if (!form.Create(instance)) return 1;
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    code = static_cast<int>(message.wParam);
  }
  OleUninitialize();
  return code;
}
