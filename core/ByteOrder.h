// Little-endian 32-bit values, as every file of the program stores them.
#pragma once

#include <cstdint>

namespace tarvolin {

inline uint32_t ReadLE32(const unsigned char* p) noexcept {
  return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24);
}

inline void WriteLE32(unsigned char* p, uint32_t value) noexcept {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(value >> (8 * i));
}

}  // namespace tarvolin
