// Positioned reading of a file's bytes for the metadata readers. They read
// only the few pieces they need, so a huge file is never loaded whole, and
// every piece is checked against what the file really holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tarvolin {

class TByteSource {
 public:
  virtual ~TByteSource() = default;
  virtual uint64_t Size() const = 0;
  // Reads up to count bytes at offset; fewer at the end of the file or on a
  // read failure.
  virtual size_t ReadAt(uint64_t offset, void* buffer, size_t count) = 0;
};

// The bytes of a file already in memory (the tests' hand-built files).
class TMemorySource final : public TByteSource {
 public:
  explicit TMemorySource(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  uint64_t Size() const override { return bytes_.size(); }
  size_t ReadAt(uint64_t offset, void* buffer, size_t count) override;

 private:
  std::span<const uint8_t> bytes_;
};

// Exactly count bytes at offset, or false when the file holds fewer.
bool ReadExact(TByteSource& source, uint64_t offset, void* buffer, size_t count);
// The count bytes at offset, or an empty vector when the file holds fewer.
std::vector<uint8_t> ReadBlock(TByteSource& source, uint64_t offset, size_t count);

inline uint16_t GetLE16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}
inline uint32_t GetLE32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
inline uint16_t GetBE16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] << 8 | p[1]);
}
inline uint32_t GetBE32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
         static_cast<uint32_t>(p[2]) << 8 | static_cast<uint32_t>(p[3]);
}

}  // namespace tarvolin
