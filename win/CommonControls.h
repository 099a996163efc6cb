// The common controls the program's windows use, version 6 through the
// manifest in win/res (linked into the program and the window tests).
#pragma once

#include <windows.h>

#include <string>

namespace tarvolin::win {

// InitCommonControlsEx for the standard classes, list views, tool bars,
// status bars, up-down, date and time pickers and hot keys, and loads the
// rich edit library; call once before the first window.
bool InitCommonControls() noexcept;

// A report-view list's column headed by title, and the text of one cell.
void AddListViewColumn(HWND list, int index, const char* title, int width);
void SetListViewCell(HWND list, int row, int column, const std::string& text);

}  // namespace tarvolin::win
