// PNG pictures decoded through libpng into 32-bit top-down DIB sections with
// premultiplied alpha, ready for AlphaBlend and for image lists with
// ILC_COLOR32.
#pragma once

#include <windows.h>

#include <string>

#include "win/Handles.h"

namespace tarvolin::win {

// An invalid bitmap when the data is not a PNG or is damaged.
TBitmap LoadPng(const void* data, size_t size) noexcept;
TBitmap LoadPngFile(const std::string& fileName) noexcept;
// A resource of type "PNG" (see the .rc files).
TBitmap LoadPngResource(HINSTANCE instance, const char* name) noexcept;

}  // namespace tarvolin::win
