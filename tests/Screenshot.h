// Pictures of windows as the screen shows them, for the tests to check
// pixels and for people to look at.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace tarvolin::test {

// The pixels of a window's area (client area by default) as the screen
// shows them now, 0x00RRGGBB, row by row from the top.
struct TPixels {
  int Width = 0, Height = 0;
  std::vector<COLORREF> Rgb;  // RGB() values
  COLORREF At(int x, int y) const { return Rgb[static_cast<size_t>(y) * Width + x]; }
};
TPixels CaptureWindow(HWND window, bool clientOnly = true);
// Draws into a fresh 32-bit bitmap of the given size: paint(dc) then read.
template <typename Paint>
TPixels RenderToBitmap(int width, int height, Paint paint);

// Writes the pixels as a PNG file; folders are made as needed.
bool SavePng(const TPixels& pixels, const std::string& fileName);

// Internal to RenderToBitmap.
struct TBitmapCanvas {
  TBitmapCanvas(int width, int height);
  ~TBitmapCanvas();
  HDC dc = nullptr;
  TPixels Read() const;

 private:
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  void* bits_ = nullptr;
  int width_, height_;
};

template <typename Paint>
TPixels RenderToBitmap(int width, int height, Paint paint) {
  TBitmapCanvas canvas(width, height);
  paint(canvas.dc);
  return canvas.Read();
}

}  // namespace tarvolin::test
