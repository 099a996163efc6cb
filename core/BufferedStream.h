// Sequential reading and writing of a file stream through a memory buffer:
// the indexer writes millions of 8-byte postings, and every system call
// costs microseconds under Wine.
#pragma once

#include <cstdint>
#include <vector>

#include "FileStream.h"

namespace tarvolin {

class TBufferedWriter {
 public:
  explicit TBufferedWriter(TFileStream& file, size_t bufferSize = 1 << 16);
  ~TBufferedWriter();  // flushes, ignoring errors: call Flush to see them
  TBufferedWriter(const TBufferedWriter&) = delete;
  TBufferedWriter& operator=(const TBufferedWriter&) = delete;

  void Write(const void* data, size_t count);
  void Write32(uint32_t value);
  void Flush();
  // The file position the next byte will have.
  int64_t Position() const noexcept { return file_.Position() + static_cast<int64_t>(used_); }

 private:
  TFileStream& file_;
  std::vector<unsigned char> buffer_;
  size_t used_ = 0;
};

class TBufferedReader {
 public:
  explicit TBufferedReader(TFileStream& file, size_t bufferSize = 1 << 16);
  // Reads exactly count bytes; false, with nothing taken, when fewer are left.
  bool Read(void* data, size_t count);

 private:
  TFileStream& file_;
  std::vector<unsigned char> buffer_;
  size_t at_ = 0, end_ = 0;
};

}  // namespace tarvolin
