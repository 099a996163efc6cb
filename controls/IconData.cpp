#include "IconData.h"

#include "IconFile.h"

namespace tarvolin {

TBitmapInfo BitmapInfoFor(int width, int height, int bitCount) {
  TBitmapInfo info{};
  info.Header.biSize = sizeof info.Header;
  info.Header.biWidth = width;
  info.Header.biHeight = height;
  info.Header.biPlanes = 1;
  info.Header.biBitCount = static_cast<WORD>(bitCount);
  info.Header.biCompression = BI_RGB;
  return info;
}

namespace {

// Reads the bottom rows of a bitmap as a bottom-up device-independent bitmap.
bool ReadBits(HDC dc, HBITMAP bitmap, int width, int height, int bitCount, std::vector<uint8_t>& bits,
              std::vector<uint8_t>* palette) {
  TBitmapInfo info = BitmapInfoFor(width, height, bitCount);
  bits.assign(BitmapRowSize(width, bitCount) * height, 0);
  if (GetDIBits(dc, bitmap, 0, height, bits.data(), reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS) !=
      height)
    return false;
  if (palette && bitCount <= 8) {
    const uint8_t* colors = reinterpret_cast<const uint8_t*>(info.Colors);
    palette->assign(colors, colors + (4 << bitCount));
  }
  return true;
}

// Depths an icon image can have; others (a 2-bit device, say) are widened.
int IconBitCount(int bitsPerPixel) {
  for (int depth : {1, 4, 8, 16, 24, 32})
    if (bitsPerPixel <= depth) return depth;
  return 32;
}

}  // namespace

bool BitmapsToIconData(HBITMAP color, HBITMAP mask, std::vector<uint8_t>& data) {
  data.clear();
  BITMAP maskInfo{};
  if (!mask || !GetObject(mask, sizeof maskInfo, &maskInfo)) return false;
  win::TMemoryDC dc(CreateCompatibleDC(nullptr));
  if (!dc) return false;
  TIconImage image;
  if (color) {
    BITMAP colorInfo{};
    if (!GetObject(color, sizeof colorInfo, &colorInfo) || maskInfo.bmWidth != colorInfo.bmWidth ||
        maskInfo.bmHeight != colorInfo.bmHeight)
      return false;
    image.Width = colorInfo.bmWidth;
    image.Height = colorInfo.bmHeight;
    image.BitCount = IconBitCount(colorInfo.bmBitsPixel * colorInfo.bmPlanes);
    if (!ReadBits(dc.Get(), color, image.Width, image.Height, image.BitCount, image.ColorBits,
                  &image.Palette) ||
        !ReadBits(dc.Get(), mask, image.Width, image.Height, 1, image.MaskBits, nullptr))
      return false;
  } else {
    // The mask holds the AND rows above the XOR rows; read bottom-up, that is
    // the XOR bits followed by the AND bits, just as the icon file has them.
    if (maskInfo.bmHeight < 2 || maskInfo.bmHeight % 2) return false;
    image.Width = maskInfo.bmWidth;
    image.Height = maskInfo.bmHeight / 2;
    image.BitCount = 1;
    std::vector<uint8_t> bits;
    if (!ReadBits(dc.Get(), mask, image.Width, 2 * image.Height, 1, bits, nullptr)) return false;
    const size_t half = bits.size() / 2;
    image.ColorBits.assign(bits.begin(), bits.begin() + half);
    image.MaskBits.assign(bits.begin() + half, bits.end());
    image.Palette = {0, 0, 0, 0, 255, 255, 255, 0};
  }
  data = BuildIconFile(image);
  return !data.empty();
}

bool IconToIconData(HICON icon, std::vector<uint8_t>& data) {
  data.clear();
  ICONINFO info{};
  if (!icon || !GetIconInfo(icon, &info)) return false;
  // GetIconInfo hands over copies of both bitmaps.
  win::TBitmap color(info.hbmColor);
  win::TBitmap mask(info.hbmMask);
  return BitmapsToIconData(color.Get(), mask.Get(), data);
}

win::TIcon IconFromIconData(const uint8_t* data, size_t size) {
  TIconFileImage image;
  if (!FindIconImage(data, size, image)) return win::TIcon();
  // Sizes 0 without LR_DEFAULTSIZE keep the image's own size.
  return win::TIcon(CreateIconFromResourceEx(const_cast<BYTE*>(data + image.Offset),
                                             static_cast<DWORD>(image.Size), TRUE, 0x00030000, 0, 0,
                                             LR_DEFAULTCOLOR));
}

}  // namespace tarvolin
