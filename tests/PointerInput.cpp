/*
 * SendPointerMove scales a pixel position to SendInput's 0..65535 absolute range; on a
 * 1920-pixel-wide screen, x 1919 becomes 1919*65535/1919 = 65535.
 */
#include "PointerInput.h"

#include <windows.h>

namespace tarvolin::test {

void SendPointerMove(int x, int y) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = (x * 65535) / (GetSystemMetrics(SM_CXSCREEN) - 1);
  input.mi.dy = (y * 65535) / (GetSystemMetrics(SM_CYSCREEN) - 1);
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &input, sizeof input);
}

}  // namespace tarvolin::test
