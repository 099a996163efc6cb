// Writes a file the user cares about without ever leaving it half written:
// the data goes to a temporary file beside it, is flushed to the disk, and
// then takes the old file's place in one step. Until Commit the old file is
// untouched; a temporary file that was never committed is removed.
#pragma once

#include <cstddef>
#include <string>

#include "core/FileStream.h"

namespace tarvolin {

class TReplacingFile {
 public:
  // Raises EStreamError when the temporary file cannot be created.
  explicit TReplacingFile(const std::string& fileName);
  ~TReplacingFile();
  TReplacingFile(const TReplacingFile&) = delete;
  TReplacingFile& operator=(const TReplacingFile&) = delete;

  void Write(const void* data, size_t size);  // raises EStreamError
  // Flushes, closes and moves the temporary file over the target.
  void Commit();

  const std::string& TempName() const noexcept { return tempName_; }

 private:
  std::string fileName_;
  std::string tempName_;
  TUniqueHandle<TFileTraits> file_;
};

}  // namespace tarvolin
