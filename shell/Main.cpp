// Program entry: one instance per user session; a second start brings the
// first one's window forward and ends.
#include <windows.h>

#include <objbase.h>

#include "shell/SingleInstance.h"
#include "shell/engineunit.h"
#include "win/CommonControls.h"
#include "win/MessageLoop.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  using namespace tarvolin;
  bool alreadyRunning = false;
  win::THandle mutex = ClaimInstance(alreadyRunning);
  if (alreadyRunning) {
    ActivateRunningInstance();
    return 0;
  }
  win::InitCommonControls();
  // The shell's context menus and drag and drop want a single-threaded
  // apartment on the window's thread.
  OleInitialize(nullptr);
  int code = 1;
  {
    TMainForm form;
    if (form.Create(instance)) code = win::RunMessageLoop();
  }
  OleUninitialize();
  return code;
}
