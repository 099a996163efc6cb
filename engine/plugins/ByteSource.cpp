/*
 * Reads bytes by position; ReadExact and ReadBlock check each request against Size first, so a
 * short file fails instead of being read in part.
 */
#include "ByteSource.h"

#include <cstring>

namespace tarvolin {

size_t TMemorySource::ReadAt(uint64_t offset, void* buffer, size_t count) {
  // An offset at or past the end copies nothing.
  if (offset >= bytes_.size()) return 0;
  size_t available = bytes_.size() - static_cast<size_t>(offset);
  size_t n = count < available ? count : available;
  if (n) std::memcpy(buffer, bytes_.data() + offset, n);
  return n;
}

bool ReadExact(TByteSource& source, uint64_t offset, void* buffer, size_t count) {
  if (count == 0) return true;
  uint64_t size = source.Size();
  // Subtracting avoids overflow in offset plus count: with size 10, offset 8 and count 4, the read
  // fails since 4 > 2.
  if (offset > size || count > size - offset) return false;
  return source.ReadAt(offset, buffer, count) == count;
}

std::vector<uint8_t> ReadBlock(TByteSource& source, uint64_t offset, size_t count) {
  uint64_t size = source.Size();
  if (offset > size || count > size - offset) return {};
  std::vector<uint8_t> block(count);
  if (!ReadExact(source, offset, block.data(), count)) return {};
  return block;
}

}  // namespace tarvolin
