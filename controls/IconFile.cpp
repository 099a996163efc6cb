/*
 * Builds and checks .ico data that holds a single image. BuildIconFile lays out, in order, the
 * 6-byte header, one 16-byte directory entry, a 40-byte bitmap header, the palette, the colour
 * bits and the mask bits, and it returns empty data when any part's size does not match the
 * image's width, height and depth. FindIconImage reads the header and the first directory entry,
 * then accepts the image only if it lies inside the data and is either PNG or a bitmap whose
 * header, colour table and both sets of bits all fit. Both work through the little-endian Put and
 * Get helpers and share BitmapRowSize.
 */
#include "IconFile.h"

#include <cstring>

namespace tarvolin {
namespace {

// Reserved, type and image count, each 16 bits.
constexpr size_t HeaderSize = 6;
// Width, height, colour count and reserved bytes, then 16-bit planes and bit count, then 32-bit
// image size and offset.
constexpr size_t EntrySize = 16;
constexpr size_t InfoHeaderSize = 40;
// Larger images are not icons; the limit also keeps the size sums small.
constexpr int MaxSide = 1024;

void Put16(uint8_t* to, uint32_t value) {
  to[0] = static_cast<uint8_t>(value);
  to[1] = static_cast<uint8_t>(value >> 8);
}

void Put32(uint8_t* to, uint32_t value) {
  Put16(to, value);
  Put16(to + 2, value >> 16);
}

// The bytes are promoted to int before the shift, so from[1] << 8 cannot lose bits.
uint32_t Get16(const uint8_t* from) {
  return from[0] | from[1] << 8;
}

uint32_t Get32(const uint8_t* from) {
  return Get16(from) | Get16(from + 2) << 16;
}

bool ValidBitCount(int bitCount) {
  return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 ||
         bitCount == 32;
}

// Four bytes per entry, and the full table up to 8 bits: 4 bits gives 4 << 4 = 64 bytes (16
// entries), 8 bits gives 1024.
size_t PaletteSize(int bitCount) {
  return bitCount <= 8 ? size_t(4) << bitCount : 0;
}

bool IsPng(const uint8_t* data, size_t size) {
  static const uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The size must be strictly greater than the signature, so a bare signature is rejected.
  return size > sizeof Signature && std::memcmp(data, Signature, sizeof Signature) == 0;
}

bool WholeBitmapImage(const uint8_t* image, size_t size) {
  if (size < InfoHeaderSize) return false;
  const uint32_t headerSize = Get32(image);
  const int32_t width = static_cast<int32_t>(Get32(image + 4));
  const int32_t doubleHeight = static_cast<int32_t>(Get32(image + 8));
  const uint32_t planes = Get16(image + 12);
  const int bitCount = static_cast<int>(Get16(image + 14));
  const uint32_t compression = Get32(image + 16);
  const uint32_t colorsUsed = Get32(image + 32);
  if (headerSize < InfoHeaderSize || headerSize > size || planes != 1 || !ValidBitCount(bitCount))
    return false;
  // The header height counts colour and mask rows together, so it must be even; a negative
  // (top-down) height fails the test against 2.
  if (width < 1 || width > MaxSide || doubleHeight < 2 || doubleHeight > 2 * MaxSide || doubleHeight % 2)
    return false;
  size_t table = 0;
  if (compression == 3 && (bitCount == 16 || bitCount == 32))
    table = 12;  // the three colour masks
  else if (compression != 0)
    return false;
  else if (bitCount <= 8)
    table = colorsUsed && colorsUsed < (1u << bitCount) ? 4 * size_t(colorsUsed) : PaletteSize(bitCount);
  const size_t height = doubleHeight / 2;
  // For example, 32 x 32 at 4 bits: 40 + 64 + (16 + 4) * 32 = 744 bytes. With MaxSide at 1024, no
  // term can overflow.
  const size_t needed =
      headerSize + table + (BitmapRowSize(width, bitCount) + BitmapRowSize(width, 1)) * height;
  return needed <= size;
}

}  // namespace

size_t BitmapRowSize(int width, int bitCount) {
  // Width 10 at 24 bits: (240 + 31) / 32 * 4 = 32 bytes. Width 33 at 1 bit: (33 + 31) / 32 * 4 = 8
  // bytes.
  return (static_cast<size_t>(width) * bitCount + 31) / 32 * 4;
}

std::vector<uint8_t> BuildIconFile(const TIconImage& image) {
  if (image.Width < 1 || image.Width > MaxSide || image.Height < 1 || image.Height > MaxSide ||
      !ValidBitCount(image.BitCount))
    return {};
  const size_t colorSize = BitmapRowSize(image.Width, image.BitCount) * image.Height;
  const size_t maskSize = BitmapRowSize(image.Width, 1) * image.Height;
  // The palette must be the full table for the depth, as PaletteSize gives it, and the bits must
  // be exactly height rows.
  if (image.Palette.size() != PaletteSize(image.BitCount) || image.ColorBits.size() != colorSize ||
      image.MaskBits.size() != maskSize)
    return {};
  const size_t imageSize = InfoHeaderSize + image.Palette.size() + colorSize + maskSize;
  // The vector starts zeroed, so the reserved fields, compression and the unused header fields
  // stay 0.
  std::vector<uint8_t> data(HeaderSize + EntrySize + imageSize);
  uint8_t* at = data.data();
  Put16(at + 2, 1);  // type: icon
  Put16(at + 4, 1);  // one image
  at += HeaderSize;
  at[0] = static_cast<uint8_t>(image.Width < 256 ? image.Width : 0);  // 0 means 256 or more
  at[1] = static_cast<uint8_t>(image.Height < 256 ? image.Height : 0);
  // 1 bit gives 2 and 4 bits gives 16; 8 bits and more write 0, since 256 does not fit a byte.
  at[2] = static_cast<uint8_t>(image.BitCount < 8 ? 1 << image.BitCount : 0);
  Put16(at + 4, 1);  // planes
  Put16(at + 6, image.BitCount);
  Put32(at + 8, static_cast<uint32_t>(imageSize));
  // The image follows the header and the single entry directly, at byte 22.
  Put32(at + 12, static_cast<uint32_t>(HeaderSize + EntrySize));
  at += EntrySize;
  Put32(at, InfoHeaderSize);
  Put32(at + 4, image.Width);
  Put32(at + 8, 2 * image.Height);
  Put16(at + 12, 1);
  Put16(at + 14, image.BitCount);
  Put32(at + 20, static_cast<uint32_t>(colorSize + maskSize));
  at += InfoHeaderSize;
  // The parts go in file order. An empty palette (above 8 bits) skips memcpy and moves nothing.
  for (const std::vector<uint8_t>* part : {&image.Palette, &image.ColorBits, &image.MaskBits}) {
    if (!part->empty()) std::memcpy(at, part->data(), part->size());
    at += part->size();
  }
  return data;
}

bool FindIconImage(const uint8_t* data, size_t size, TIconFileImage& image) {
  if (!data || size < HeaderSize + EntrySize) return false;
  // Reserved must be 0 and type must be 1, with at least one image. Only the first entry is
  // examined.
  if (Get16(data) != 0 || Get16(data + 2) != 1 || Get16(data + 4) < 1) return false;
  const uint8_t* entry = data + HeaderSize;
  const size_t imageSize = Get32(entry + 8);
  const size_t offset = Get32(entry + 12);
  // The offset must lie past the whole directory, count * 16 bytes. The size is compared with size
  // - offset, which cannot wrap because offset <= size here, instead of adding the two.
  if (offset < HeaderSize + EntrySize * Get16(data + 4) || offset > size || imageSize > size - offset)
    return false;
  if (!IsPng(data + offset, imageSize) && !WholeBitmapImage(data + offset, imageSize)) return false;
  // The output is written only on success.
  image.Offset = offset;
  image.Size = imageSize;
  return true;
}

}  // namespace tarvolin
