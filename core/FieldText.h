// The text of a fixed-size, zero-terminated field of a record.
#pragma once

#include <cstddef>
#include <string>

namespace tarvolin {

// Up to the terminating zero, never past the field: a record read from a
// file may have none.
template <size_t N>
std::string FieldText(const char (&field)[N]) {
  size_t length = 0;
  while (length < N && field[length] != '\0') ++length;
  return std::string(field, length);
}

}  // namespace tarvolin
