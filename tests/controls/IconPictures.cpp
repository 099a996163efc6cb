/*
 * Builds the bitmaps and icons the icon tests use, and compares icons by drawing them. Pattern
 * pictures take their values from Level, so every depth gets varied, repeatable pixels.
 * PatternIcon pairs a PatternBitmap with a PatternMask through CreateIconIndirect, while
 * MonochromeIcon stacks AND and XOR rows in one mask. IconSize reads an icon's size from its mask,
 * Draw paints an icon over a solid background into a top-down 32-bit DIB, and LooksTheSame
 * requires equal sizes and equal pixels over three backgrounds.
 */
#include "IconPictures.h"

#include <cstring>

#include "controls/IconData.h"

namespace tarvolin::test {
namespace {

uint8_t Level(int value) {
  // Multiplying by 37 spreads neighbouring values across the byte range: Level(0) = 0, Level(1) =
  // 37, Level(7) = 259 % 256 = 3.
  return static_cast<uint8_t>(value * 37 % 256);
}

}  // namespace

win::TBitmap PatternBitmap(int width, int height, int bitCount, bool alpha) {
  TBitmapInfo info = BitmapInfoFor(width, height, bitCount);
  if (bitCount <= 8)
    for (int i = 0; i < 1 << bitCount; ++i)
      info.Colors[i] = RGBQUAD{Level(i), Level(i + 85), Level(3 * i + 7), 0};
  void* bits = nullptr;
  win::TBitmap bitmap(
      CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap) return bitmap;
  // DIB rows are padded to 32 bits: 24 pixels at 4 bits make 96 bits, so (96 + 31) / 32 * 4 = 12
  // bytes.
  const size_t row = (static_cast<size_t>(width) * bitCount + 31) / 32 * 4;
  for (int y = 0; y < height; ++y) {
    uint8_t* line = static_cast<uint8_t*>(bits) + y * row;
    // Every byte of the row, padding included, gets a value that changes along the row and from
    // row to row.
    for (size_t i = 0; i < row; ++i) line[i] = Level(static_cast<int>(i) + 5 * y);
    if (bitCount == 32)
      for (int x = 0; x < width; ++x)
        line[4 * x + 3] = alpha ? static_cast<uint8_t>(x * 255 / (width - 1)) : 0;
  }
  // Direct writes to DIB bits and GDI use are kept apart by flushing before the bitmap is handed
  // on.
  GdiFlush();
  return bitmap;
}

win::TBitmap PatternMask(int width, int height) {
  const size_t row = (static_cast<size_t>(width) + 15) / 16 * 2;  // CreateBitmap pads rows to 16 bits
  std::vector<uint8_t> bits(row * height, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if ((x + y) % 5 == 0) bits[y * row + x / 8] |= 0x80 >> (x % 8);
  return win::TBitmap(CreateBitmap(width, height, 1, 1, bits.data()));
}

win::TIcon PatternIcon(int width, int height, int bitCount, bool alpha) {
  win::TBitmap color = PatternBitmap(width, height, bitCount, alpha);
  win::TBitmap mask = PatternMask(width, height);
  ICONINFO info{TRUE, 0, 0, mask.Get(), color.Get()};
  return win::TIcon(CreateIconIndirect(&info));
}

win::TIcon MonochromeIcon(int width, int height) {
  // AND rows on top of XOR rows: 0/0 black, 0/1 white, 1/0 transparent, 1/1 inverted.
  const size_t row = (static_cast<size_t>(width) + 15) / 16 * 2;
  // The buffer has twice the rows: the AND half comes first, and the XOR half follows at row
  // height + y.
  std::vector<uint8_t> bits(row * height * 2, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
      // AND bits make a checkerboard of 4 by 4 cells and XOR bits fill every third column, so all
      // four combinations occur.
      if ((x / 4 + y / 4) % 2) bits[y * row + x / 8] |= bit;
      if (x % 3 == 0) bits[(height + y) * row + x / 8] |= bit;
    }
  win::TBitmap mask(CreateBitmap(width, 2 * height, 1, 1, bits.data()));
  // With no colour bitmap, CreateIconIndirect builds a monochrome icon from the double-height
  // mask.
  ICONINFO info{TRUE, 0, 0, mask.Get(), nullptr};
  return win::TIcon(CreateIconIndirect(&info));
}

SIZE IconSize(HICON icon) {
  ICONINFO info{};
  if (!GetIconInfo(icon, &info)) return SIZE{0, 0};
  // GetIconInfo creates copies of both bitmaps for the caller, so they are taken into wrappers.
  win::TBitmap color(info.hbmColor), mask(info.hbmMask);
  BITMAP bitmap{};
  GetObject(mask.Get(), sizeof bitmap, &bitmap);
  // Without a colour bitmap the mask holds the AND and XOR halves, so a 32 by 64 mask is a 32 by
  // 32 icon.
  return SIZE{bitmap.bmWidth, color ? bitmap.bmHeight : bitmap.bmHeight / 2};
}

std::vector<uint32_t> Draw(HICON icon, COLORREF background) {
  const SIZE size = IconSize(icon);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = size.cx;
  // A negative height makes the DIB top-down, so pixel (x, y) is at index y * width + x.
  info.bmiHeader.biHeight = -size.cy;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  win::TBitmap target(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  win::TMemoryDC dc(CreateCompatibleDC(nullptr));
  // An empty result means drawing failed, and LooksTheSame then counts the icons as different.
  if (!target || !dc) return {};
  HGDIOBJ old = SelectObject(dc.Get(), target.Get());
  win::TBrush brush(CreateSolidBrush(background));
  RECT all{0, 0, size.cx, size.cy};
  FillRect(dc.Get(), &all, brush.Get());
  DrawIconEx(dc.Get(), 0, 0, icon, size.cx, size.cy, 0, nullptr, DI_NORMAL);
  // Flushes so that the bits hold all DrawIconEx drew before they are copied.
  GdiFlush();
  std::vector<uint32_t> pixels(static_cast<const uint32_t*>(bits),
                               static_cast<const uint32_t*>(bits) + size.cx * size.cy);
  // The DC's first bitmap goes back in before the wrappers let go of the DC and the target.
  SelectObject(dc.Get(), old);
  return pixels;
}

bool LooksTheSame(HICON a, HICON b) {
  const SIZE sizeA = IconSize(a), sizeB = IconSize(b);
  // A zero width means IconSize failed, so an icon with no size matches nothing, not even itself.
  if (sizeA.cx != sizeB.cx || sizeA.cy != sizeB.cy || sizeA.cx == 0) return false;
  for (COLORREF background : {RGB(0, 0, 0), RGB(255, 255, 255), RGB(40, 150, 90)}) {
    const std::vector<uint32_t> pixelsA = Draw(a, background);
    // Pixels that let the background through change with it, so black, white and a green together
    // catch differences in transparency as well as in colour.
    if (pixelsA.empty() || pixelsA != Draw(b, background)) return false;
  }
  return true;
}

}  // namespace tarvolin::test
