// The .ico file layout of a single icon image, as the applet cache stores
// icons: a 6-byte header (reserved 0, type 1, image count), one 16-byte
// directory entry, then the image: a 40-byte bitmap information header whose
// height counts the colour and the mask rows together, the colour table, the
// colour bits and the 1-bit mask bits, rows bottom-up and padded to 4 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarvolin {

struct TIconImage {
  int Width = 0;
  int Height = 0;
  int BitCount = 0;  // 1, 4, 8, 16, 24 or 32
  std::vector<uint8_t>
      Palette;  // blue, green, red, 0 per entry: 1 << BitCount entries up to 8 bits, else none
  std::vector<uint8_t> ColorBits;
  std::vector<uint8_t> MaskBits;
};

// Bytes per row of a bottom-up bitmap: rows are padded to 32 bits.
size_t BitmapRowSize(int width, int bitCount);

// Empty when the image's parts do not fit its size and depth.
std::vector<uint8_t> BuildIconFile(const TIconImage& image);

struct TIconFileImage {
  size_t Offset = 0;  // of the image within the file data
  size_t Size = 0;
};

// Locates the first image and checks that it is whole: a PNG image, or a
// bitmap image whose header, colour table, colour and mask bits all lie
// within the data. False for anything else.
bool FindIconImage(const uint8_t* data, size_t size, TIconFileImage& image);

}  // namespace tarvolin
