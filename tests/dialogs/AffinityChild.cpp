// A program for the tests to launch: no window and no console, so it takes
// neither the focus nor the screen; it ends by itself after a minute should
// a test fail to end it.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  Sleep(60000);
  return 0;
}
