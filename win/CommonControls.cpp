/*
 * Prepares the common controls and rich edit library the program's windows need, and adds columns
 * and cell text to report-view list controls through list-view messages.
 */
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

void AddListViewColumn(HWND list, int index, const char* title, int width) {
  LVCOLUMNA column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH;
  // The cast only satisfies the non-const pszText member; insertion reads the title.
  column.pszText = const_cast<char*>(title);
  column.cx = width;
  SendMessageA(list, LVM_INSERTCOLUMNA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
}

void SetListViewCell(HWND list, int row, int column, const std::string& text) {
  LVITEMA item{};
  // Column 0 sets the item's own label; higher columns set subitems of that row.
  item.iSubItem = column;
  item.pszText = const_cast<char*>(text.c_str());
  SendMessageA(list, LVM_SETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

}  // namespace tarvolin::win
