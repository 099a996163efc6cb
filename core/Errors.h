// Failures of the portable library are raised with the message the user or
// the log of a caller sees; callers catch ECoreError at thread and window
// boundaries.
#pragma once

#include <stdexcept>
#include <string>

namespace tarvolin {

class ECoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file could not be opened, read or written.
class EStreamError : public ECoreError {
 public:
  using ECoreError::ECoreError;
};

// A file could not be opened or created at all: held by another program,
// refused access. Unlike damaged contents, this may pass.
class EFileOpenError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

// zlib rejected the data of a catalog block.
class ECompressionError : public ECoreError {
 public:
  using ECoreError::ECoreError;
};

}  // namespace tarvolin
