// Waits until its standard input closes or a minute has passed, so that a
// test can look at it while it runs and never leaves it behind for long.
#include <windows.h>

int main() {
  WaitForSingleObject(GetStdHandle(STD_INPUT_HANDLE), 60000);
  return 0;
}
