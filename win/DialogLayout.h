// Dialogs designed in pixels: the template's dialog units only approximate
// them, so the dialog takes its exact client size when it opens.
#pragma once

#include <windows.h>

namespace tarvolin::win {

// Gives the window a client area of width by height pixels and centres it on
// the primary monitor's work area.
inline void SizeAndCentre(HWND window, int width, int height) noexcept {
  RECT frame{0, 0, width, height};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrA(window, GWL_EXSTYLE)));
  RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  const int outerWidth = frame.right - frame.left;
  const int outerHeight = frame.bottom - frame.top;
  SetWindowPos(window, nullptr, work.left + (work.right - work.left - outerWidth) / 2,
               work.top + (work.bottom - work.top - outerHeight) / 2, outerWidth, outerHeight,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace tarvolin::win
