#include "win/CommonControls.h"

#include <windows.h>

#include <commctrl.h>

namespace tarvolin::win {

bool InitCommonControls() noexcept {
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof controls;
  controls.dwICC = ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_BAR_CLASSES |
                   ICC_USEREX_CLASSES | ICC_HOTKEY_CLASS;
  bool ok = InitCommonControlsEx(&controls) != FALSE;
  // The rich edit class lives in its own library, loaded for the process.
  static HMODULE richEdit = LoadLibraryA("riched20.dll");
  return ok && richEdit != nullptr;
}

}  // namespace tarvolin::win
