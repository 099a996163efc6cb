// Typed look-up of a library's export.
#pragma once

#include <windows.h>

namespace tarvolin::win {

// The export as the given function type, or null when the library lacks it.
template <typename Function>
Function ModuleFunction(HMODULE module, const char* name) noexcept {
  // void(*)() is the one function type GCC lets every other convert through.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

}  // namespace tarvolin::win
