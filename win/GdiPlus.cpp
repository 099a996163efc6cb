/*
 * Starts GDI+ on the first call through a function-local static, whose initialiser C++ runs only
 * once even when threads call together.
 */
#include "win/GdiPlus.h"

#include <windows.h>

#include <gdiplus.h>

namespace tarvolin::win {

bool StartGdiPlus() noexcept {
  static const bool started = [] {
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
  }();
  return started;
}

}  // namespace tarvolin::win
