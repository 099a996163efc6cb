// Drawing helpers other windows share: the colour schemes' gradients, the
// zoom that follows the main window into the notification area, and image
// files turned into icons for the results list.
#pragma once

#include <windows.h>

#include <string>

namespace tarvolin {

inline constexpr int SchemeCount = 12;

// The gradient colours of colour scheme 0..11; white is always set, the
// others only for a known scheme.
void GetSchemeColors(int scheme, COLORREF& white, COLORREF& upper, COLORREF& lowerStart, COLORREF& lowerEnd);

// Fill rect with a linear gradient, one pen line per column (left to right)
// or per row (top to bottom).
void GradientHorizontal(HDC dc, const RECT& rect, COLORREF startColour, COLORREF endColour);
void GradientVertical(HDC dc, const RECT& rect, COLORREF startColour, COLORREF endColour);

// Plays a translucent frame moving from one screen rectangle towards
// another in 30 steps, delayMs apart.
void AnimateZoom(const RECT& from, const RECT& to, int delayMs);

// A width x height icon of the image, shrunk to fit when larger and
// centred; null when the file cannot be read as an image. The caller owns
// the icon.
HICON ImageFileIcon(const std::string& fileName, int width, int height);

}  // namespace tarvolin
