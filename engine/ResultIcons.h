// The icon shown with a search result: a picture of an image file, an
// applet's icon from the applet cache, the task icon, or the shell's icon.
#pragma once

#include <windows.h>

#include <string>

namespace tarvolin {

bool IsImageFile(const std::string& path);

// A new icon the caller owns, or null.
HICON ResultIcon(int itemType, const std::string& path, const std::string& dataFolder);

}  // namespace tarvolin
