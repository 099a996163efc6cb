/*
 * Captures pixels through a 32-bit DIB section. RenderToBitmap builds a TBitmapCanvas, lets the
 * caller paint into its memory DC, and then Read turns the raw bytes into COLORREFs. CaptureWindow
 * paints by copying the window's rectangle from the screen DC, so anything covering the window is
 * captured too. SavePng repacks the pixels as RGB byte triples for libpng's simplified writer.
 */
#include "Screenshot.h"

#include <png.h>

#include <filesystem>

namespace tarvolin::test {

TBitmapCanvas::TBitmapCanvas(int width, int height) : width_(width), height_(height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A negative height makes the DIB top-down, so the first row of bits_ is the top row, as TPixels
  // expects.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
  dc = CreateCompatibleDC(nullptr);
  // The bitmap stays selected into dc until the destructor puts old_ back, because GDI cannot
  // delete a bitmap while it is selected.
  old_ = SelectObject(dc, bitmap_);
}

TBitmapCanvas::~TBitmapCanvas() {
  SelectObject(dc, old_);
  DeleteDC(dc);
  DeleteObject(bitmap_);
}

TPixels TBitmapCanvas::Read() const {
  // Drawing may still be batched; the flush makes the bits show everything painted so far.
  GdiFlush();
  TPixels pixels;
  pixels.Width = width_;
  pixels.Height = height_;
  pixels.Rgb.resize(static_cast<size_t>(width_) * height_);
  const auto* bgra = static_cast<const BYTE*>(bits_);
  // Each DIB pixel is four bytes in the order blue, green, red, unused; RGB() rebuilds the colour
  // from the first three.
  for (size_t i = 0; i < pixels.Rgb.size(); ++i, bgra += 4) pixels.Rgb[i] = RGB(bgra[2], bgra[1], bgra[0]);
  return pixels;
}

TPixels CaptureWindow(HWND window, bool clientOnly) {
  RECT rect;
  if (clientOnly) {
    GetClientRect(window, &rect);
    // The RECT's two corners are mapped from client to screen coordinates, the space the screen
    // copy uses.
    MapWindowPoints(window, HWND_DESKTOP, reinterpret_cast<POINT*>(&rect), 2);
  } else {
    GetWindowRect(window, &rect);
  }
  // Outstanding painting is done first so the copy shows the window's current state.
  UpdateWindow(window);
  HDC screen = GetDC(nullptr);
  TPixels pixels = RenderToBitmap(rect.right - rect.left, rect.bottom - rect.top, [&](HDC dc) {
    BitBlt(dc, 0, 0, rect.right - rect.left, rect.bottom - rect.top, screen, rect.left, rect.top, SRCCOPY);
  });
  ReleaseDC(nullptr, screen);
  return pixels;
}

bool SavePng(const TPixels& pixels, const std::string& fileName) {
  std::error_code error;
  // Errors are ignored here; a folder that could not be made shows up as a failed write.
  std::filesystem::create_directories(std::filesystem::path(fileName).parent_path(), error);
  std::vector<BYTE> rgb;
  rgb.reserve(pixels.Rgb.size() * 3);
  for (COLORREF c : pixels.Rgb) {
    rgb.push_back(GetRValue(c));
    rgb.push_back(GetGValue(c));
    rgb.push_back(GetBValue(c));
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(pixels.Width);
  image.height = static_cast<png_uint_32>(pixels.Height);
  image.format = PNG_FORMAT_RGB;
  // A row stride of 0 lets libpng take width*3 bytes per row, which matches the packed buffer.
  return png_image_write_to_file(&image, fileName.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

}  // namespace tarvolin::test
