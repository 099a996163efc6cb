/*
 * Writes collect in a buffer until it is full. A write at least as large as the buffer goes
 * straight to the file after a flush. Reads fill the buffer in large chunks, and a read larger
 * than the buffer enlarges it.
 */
#include "BufferedStream.h"

#include <cstring>

#include "ByteOrder.h"

namespace tarvolin {

TBufferedWriter::TBufferedWriter(TFileStream& file, size_t bufferSize) : file_(file), buffer_(bufferSize) {}

TBufferedWriter::~TBufferedWriter() {
  // A destructor must not throw, so a failing final write is swallowed here.
  try {
    Flush();
  } catch (...) {
  }
}

void TBufferedWriter::Write(const void* data, size_t count) {
  if (used_ + count > buffer_.size()) {
    Flush();
    if (count >= buffer_.size()) {
      file_.WriteBuffer(data, static_cast<int64_t>(count));
      return;
    }
  }
  std::memcpy(buffer_.data() + used_, data, count);
  used_ += count;
}

void TBufferedWriter::Write32(uint32_t value) {
  unsigned char bytes[4];
  WriteLE32(bytes, value);
  Write(bytes, 4);
}

void TBufferedWriter::Flush() {
  if (used_ == 0) return;
  size_t n = used_;
  // used_ is cleared before the write, so bytes whose write threw are dropped rather than written
  // again later.
  used_ = 0;
  file_.WriteBuffer(buffer_.data(), static_cast<int64_t>(n));
}

TBufferedReader::TBufferedReader(TFileStream& file, size_t bufferSize) : file_(file), buffer_(bufferSize) {}

bool TBufferedReader::Read(void* data, size_t count) {
  auto* out = static_cast<unsigned char*>(data);
  while (end_ - at_ < count) {
    // Keep what is left and fill the rest of the buffer behind it.
    std::memmove(buffer_.data(), buffer_.data() + at_, end_ - at_);
    end_ -= at_;
    at_ = 0;
    // The buffer grows once to count so that a single request larger than the buffer can be met.
    if (count > buffer_.size()) buffer_.resize(count);
    int64_t got = file_.Read(buffer_.data() + end_, static_cast<int64_t>(buffer_.size() - end_));
    // At end of file at_ is unchanged, so the bytes already buffered remain for a later, smaller
    // Read.
    if (got <= 0) return false;
    end_ += static_cast<size_t>(got);
  }
  std::memcpy(out, buffer_.data() + at_, count);
  at_ += count;
  return true;
}

}  // namespace tarvolin
