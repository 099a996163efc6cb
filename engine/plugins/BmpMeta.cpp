#include "BmpMeta.h"

namespace tarvolin {
namespace {

constexpr uint32_t CoreHeaderSize = 12;
// From the smallest OS/2 2.x header to BITMAPV5HEADER.
constexpr uint32_t MinInfoHeaderSize = 16, MaxInfoHeaderSize = 124;
// Larger sides are no real bitmap but a damaged or hostile header.
constexpr int64_t MaxSide = 100000;

}  // namespace

std::string DescribeBmp(TByteSource& source) {
  uint8_t h[26];
  if (!ReadExact(source, 0, h, 18) || h[0] != 'B' || h[1] != 'M') return {};
  uint32_t headerSize = GetLE32(h + 14);
  int64_t width = 0, height = 0;
  if (headerSize == CoreHeaderSize) {
    if (!ReadExact(source, 18, h + 18, 4)) return {};
    width = GetLE16(h + 18);
    height = GetLE16(h + 20);
  } else if (headerSize >= MinInfoHeaderSize && headerSize <= MaxInfoHeaderSize) {
    if (!ReadExact(source, 18, h + 18, 8)) return {};
    width = static_cast<int32_t>(GetLE32(h + 18));
    height = static_cast<int32_t>(GetLE32(h + 22));
    if (height < 0) height = -height;  // a top-down bitmap
  } else {
    return {};
  }
  if (width <= 0 || height <= 0 || width > MaxSide || height > MaxSide) return {};
  return std::to_string(width) + "x" + std::to_string(height);
}

}  // namespace tarvolin
