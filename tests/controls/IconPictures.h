// Icons and bitmaps drawn for the icon tests, and a way to compare icons by
// what they look like when drawn.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "win/Handles.h"

namespace tarvolin::test {

// A device-independent bitmap of the given depth with a pattern of colours;
// at 32 bits the pattern includes partly transparent pixels when alpha is set.
win::TBitmap PatternBitmap(int width, int height, int bitCount, bool alpha = false);
// A monochrome mask with a few transparent pixels.
win::TBitmap PatternMask(int width, int height);
win::TIcon PatternIcon(int width, int height, int bitCount, bool alpha = false);
// An icon of black, white, transparent and inverted pixels.
win::TIcon MonochromeIcon(int width, int height);

// The icon drawn at its own size over a background of one colour.
std::vector<uint32_t> Draw(HICON icon, COLORREF background);
// Same size, and the same pixels over black and over white.
bool LooksTheSame(HICON a, HICON b);
SIZE IconSize(HICON icon);

}  // namespace tarvolin::test
