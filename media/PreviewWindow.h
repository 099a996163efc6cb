// The window both previews start from: a popup of the preview's own class,
// owned by the program's window, placed at the left edge of the previews
// and at the height of the result it shows, and of no size until it knows
// what it shows.
#pragma once

#include <windows.h>

#include "win/Window.h"

namespace tarvolin::media {

// Registers the class (white behind what the preview draws; a class that is
// there already stays) and creates form's window; false when either failed.
bool CreatePreviewWindow(win::TWindow& form, const char* className, DWORD style, DWORD exStyle, HWND owner,
                         int leftX, int anchorY);

}  // namespace tarvolin::media
