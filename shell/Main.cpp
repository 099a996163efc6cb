// Program entry: one instance per user session; a second start brings the
// first one's window forward and ends.
#include <windows.h>

#include "SingleInstance.h"
#include "win/CommonControls.h"
#include "win/MessageLoop.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  using namespace tarvolin;
  bool alreadyRunning = false;
  win::THandle mutex = ClaimInstance(alreadyRunning);
  if (alreadyRunning) {
    ActivateRunningInstance();
    return 0;
  }
  win::InitCommonControls();
  return win::RunMessageLoop();
}
