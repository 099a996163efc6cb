// Icon handles to .ico file data and back, for the applet cache. The data
// holds the icon's one image at the colour bitmap's own depth with its mask,
// so that the system's icon loader gives back the same picture.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "win/Handles.h"

namespace tarvolin {

// From an icon's colour and mask bitmaps as GetIconInfo gives them; a
// monochrome icon has no colour bitmap and a mask of twice the height.
bool BitmapsToIconData(HBITMAP color, HBITMAP mask, std::vector<uint8_t>& data);
bool IconToIconData(HICON icon, std::vector<uint8_t>& data);

// The icon of the data's first image at its own size; none when the data is
// not a whole icon file.
win::TIcon IconFromIconData(const uint8_t* data, size_t size);

}  // namespace tarvolin
