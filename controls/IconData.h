// Icon handles to .ico file data and back, for the applet cache. The data
// holds the icon's one image at the colour bitmap's own depth with its mask,
// so that the system's icon loader gives back the same picture.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "win/Handles.h"

namespace tarvolin {

// A bitmap header with room for the largest colour table.
struct TBitmapInfo {
  BITMAPINFOHEADER Header;
  RGBQUAD Colors[256];
};

// The header of a bottom-up, uncompressed bitmap of that size and depth.
TBitmapInfo BitmapInfoFor(int width, int height, int bitCount);

// From an icon's colour and mask bitmaps as GetIconInfo gives them; a
// monochrome icon has no colour bitmap and a mask of twice the height.
bool BitmapsToIconData(HBITMAP color, HBITMAP mask, std::vector<uint8_t>& data);
bool IconToIconData(HICON icon, std::vector<uint8_t>& data);

// The icon of the data's first image at its own size; none when the data is
// not a whole icon file.
win::TIcon IconFromIconData(const uint8_t* data, size_t size);

}  // namespace tarvolin
