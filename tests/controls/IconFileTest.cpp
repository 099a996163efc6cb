/*
 * Tests the icon file layer on byte buffers alone. BitmapRowSize pads rows, BuildIconFile lays one
 * TIconImage out as header, one directory entry and bitmap data, and FindIconImage locates and
 * checks the single image in a buffer. Images come from Image, whose palette, colour and mask
 * bytes have distinct fill values, so a byte read at an offset shows which part starts there. The
 * last test feeds truncated, patched and randomly flipped copies of a valid file, and any image it
 * accepts must lie inside the buffer.
 */
#include "controls/IconFile.h"

#include <gtest/gtest.h>

#include <random>

namespace tarvolin {
namespace {

TIconImage Image(int width, int height, int bitCount) {
  TIconImage image;
  image.Width = width;
  image.Height = height;
  image.BitCount = bitCount;
  // Four bytes per palette entry and 2^bitCount entries: 4 bits give 4 << 4 = 64 bytes; depths
  // above 8 get no palette.
  if (bitCount <= 8) image.Palette.assign(size_t(4) << bitCount, 0x40);
  image.ColorBits.assign(BitmapRowSize(width, bitCount) * height, 0x5a);
  // The mask is always one bit per pixel, with its own padded row size.
  image.MaskBits.assign(BitmapRowSize(width, 1) * height, 0xc3);
  return image;
}

// Reads little-endian values, the byte order of the icon format.
uint32_t Get16(const std::vector<uint8_t>& data, size_t at) {
  return data[at] | data[at + 1] << 8;
}

uint32_t Get32(const std::vector<uint8_t>& data, size_t at) {
  return Get16(data, at) | Get16(data, at + 2) << 16;
}

// Each row rounds up to a multiple of 4 bytes: 33 pixels at 1 bit need 33 bits, so 8 bytes; 3
// pixels at 24 bits need 72 bits, so 12 bytes.
TEST(IconFile, RowsArePaddedTo32Bits) {
  struct {
    int width, bitCount;
    size_t size;
  } cases[] = {{1, 1, 4}, {32, 1, 4}, {33, 1, 8},  {16, 4, 8}, {3, 8, 4},
               {5, 8, 8}, {3, 16, 8}, {3, 24, 12}, {5, 32, 20}};
  for (const auto& c : cases)
    EXPECT_EQ(BitmapRowSize(c.width, c.bitCount), c.size) << c.width << "x" << c.bitCount;
}

TEST(IconFile, BuildsHeaderDirectoryAndImage) {
  const TIconImage image = Image(16, 16, 4);
  const std::vector<uint8_t> data = BuildIconFile(image);
  // 40 for the bitmap header, 64 for the 16-entry palette, 16 rows of 8 colour bytes (16 pixels at
  // 4 bits) and 16 rows of 4 mask bytes (16 bits padded), 296 in all.
  const size_t imageSize = 40 + 64 + 8 * 16 + 4 * 16;
  ASSERT_EQ(data.size(), 6 + 16 + imageSize);
  EXPECT_EQ(Get16(data, 0), 0u);
  EXPECT_EQ(Get16(data, 2), 1u);  // an icon
  EXPECT_EQ(Get16(data, 4), 1u);  // one image
  EXPECT_EQ(data[6], 16);         // width, height, colour count
  EXPECT_EQ(data[7], 16);
  EXPECT_EQ(data[8], 16);
  EXPECT_EQ(Get16(data, 10), 1u);  // planes
  EXPECT_EQ(Get16(data, 12), 4u);  // bits per pixel
  EXPECT_EQ(Get32(data, 14), imageSize);
  // The image starts at 22, after the 6-byte header and the one 16-byte directory entry.
  EXPECT_EQ(Get32(data, 18), 22u);
  EXPECT_EQ(Get32(data, 22), 40u);  // the bitmap header: height of colour and mask rows
  EXPECT_EQ(Get32(data, 26), 16u);
  // The bitmap header's height is 32, twice the 16 rows, because it counts the colour and the mask
  // rows together.
  EXPECT_EQ(Get32(data, 30), 32u);
  EXPECT_EQ(data[22 + 40], 0x40);             // palette
  EXPECT_EQ(data[22 + 40 + 64], 0x5a);        // colour bits
  EXPECT_EQ(data[22 + 40 + 64 + 128], 0xc3);  // mask bits
  TIconFileImage found;
  ASSERT_TRUE(FindIconImage(data.data(), data.size(), found));
  EXPECT_EQ(found.Offset, 22u);
  EXPECT_EQ(found.Size, imageSize);
}

TEST(IconFile, LargeImagesWriteZeroInTheDirectory) {
  const std::vector<uint8_t> data = BuildIconFile(Image(256, 256, 32));
  ASSERT_FALSE(data.empty());
  // The one-byte width and height fields cannot hold 256, so they are written as 0.
  EXPECT_EQ(data[6], 0);
  EXPECT_EQ(data[7], 0);
  EXPECT_EQ(data[8], 0);  // no palette
}

TEST(IconFile, RejectsInconsistentImages) {
  TIconImage noPalette = Image(16, 16, 8);
  noPalette.Palette.clear();
  TIconImage shortMask = Image(16, 16, 32);
  shortMask.MaskBits.pop_back();
  TIconImage paletteAt24 = Image(16, 16, 24);
  paletteAt24.Palette.assign(8, 0);
  // In order: an unsupported depth of 2, zero width, a height of 2000, 8 bits with no palette, a
  // mask one byte short, and a palette at 24 bits; each must give empty data.
  for (const TIconImage& image :
       {Image(16, 16, 2), Image(0, 16, 8), Image(16, 2000, 8), noPalette, shortMask, paletteAt24})
    EXPECT_TRUE(BuildIconFile(image).empty()) << image.Width << "x" << image.Height << "x" << image.BitCount;
}

TEST(IconFile, FindsImagesOfEveryDepthAndPng) {
  for (int bitCount : {1, 4, 8, 16, 24, 32}) {
    // 48 by 24 gives a non-square image at every supported depth.
    const std::vector<uint8_t> data = BuildIconFile(Image(48, 24, bitCount));
    TIconFileImage found;
    EXPECT_TRUE(FindIconImage(data.data(), data.size(), found)) << bitCount;
  }
  // A hand-made buffer whose image is PNG data rather than a bitmap; it must be found at offset 22
  // with size 12.
  std::vector<uint8_t> png = {0, 0,  1, 0, 1, 0,    0,   0,   0,   0,    1,    0,    32,   0, 12, 0, 0,
                              0, 22, 0, 0, 0, 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 1, 2,  3, 4};
  TIconFileImage found;
  ASSERT_TRUE(FindIconImage(png.data(), png.size(), found));
  EXPECT_EQ(found.Offset, 22u);
  EXPECT_EQ(found.Size, 12u);
}

TEST(IconFile, RejectsTruncatedOrDamagedData) {
  const std::vector<uint8_t> valid = BuildIconFile(Image(32, 32, 8));
  TIconFileImage found;
  // Every length short of the full file fails, down to zero.
  for (size_t length = 0; length < valid.size(); ++length)
    EXPECT_FALSE(FindIconImage(valid.data(), length, found)) << length;
  struct {
    const char* what;
    size_t at;
    uint8_t value;
  } cases[] = {
      {"type", 2, 2},
      {"no images", 4, 0},
      {"offset inside the directory", 18, 6},
      {"image too big", 16, 0xff},
      {"bit count", 22 + 14, 2},
      {"planes", 22 + 12, 3},
      {"compression", 22 + 16, 1},
      {"odd height", 22 + 8, 63},
  };
  // Each case changes one byte of a fresh copy: in the header at 2 and 4, in the directory entry
  // at 16 and 18, and in the bitmap header from 22 on.
  for (const auto& c : cases) {
    std::vector<uint8_t> data = valid;
    data[c.at] = c.value;
    EXPECT_FALSE(FindIconImage(data.data(), data.size(), found)) << c.what;
  }
  // A fixed seed makes the 2000 rounds the same on every run.
  std::mt19937 random(99);
  for (int round = 0; round < 2000; ++round) {
    std::vector<uint8_t> data = valid;
    // One to three flips per round, each within the first 80 bytes, which cover the header, the
    // directory entry, the bitmap header and the start of the palette; XOR with 1 to 255 always
    // changes the byte it hits.
    for (int flips = 1 + round % 3; flips > 0; --flips)
      data[random() % 80] ^= static_cast<uint8_t>(1 + random() % 255);
    if (FindIconImage(data.data(), data.size(), found)) {
      // Damaged data may still be accepted, but the image it reports must end within the buffer.
      EXPECT_LE(found.Offset + found.Size, data.size());
    }
  }
  EXPECT_FALSE(FindIconImage(nullptr, 0, found));
}

}  // namespace
}  // namespace tarvolin
