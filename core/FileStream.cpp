/*
 * Serves a read from the mapped view when the whole request lies inside it, moving only position_.
 * Any other read, and every write, first seeks the system file to position_ when reads from the
 * view have left it behind.
 */
#include "FileStream.h"

#include <cstring>

#include "Errors.h"

namespace tarvolin {

std::string ExtractFileExt(const std::string& fileName) {
  // The last dot, slash, backslash or colon decides: "a.b.txt" gives ".txt", while "dir.x/file"
  // stops at the slash and gives an empty string.
  size_t at = fileName.find_last_of(".\\/:");
  return at == std::string::npos || fileName[at] != '.' ? std::string() : fileName.substr(at);
}

int64_t TFileStream::Read(void* buffer, int64_t count) {
  const TViewTraits::Type view = view_.Get();
  if (view.Data && count >= 0 && position_ <= view.Size && count <= view.Size - position_) {
    std::memcpy(buffer, view.Data + position_, static_cast<size_t>(count));
    position_ += count;
    systemBehind_ = true;
    return count;
  }
  if (systemBehind_) SystemSeek(position_);
  return SystemRead(buffer, count);
}

int64_t TFileStream::Write(const void* buffer, int64_t count) {
  if (systemBehind_) SystemSeek(position_);
  return SystemWrite(buffer, count);
}

void TFileStream::Seek(int64_t position) {
  if (position < 0 || !view_) return SystemSeek(position);
  position_ = position;
  systemBehind_ = true;
}

void TFileStream::ReadBuffer(void* buffer, int64_t count) {
  // A negative count raises before Read is tried.
  if (count < 0 || Read(buffer, count) != count) throw EStreamError("Stream read error");
}

void TFileStream::WriteBuffer(const void* buffer, int64_t count) {
  if (count < 0 || Write(buffer, count) != count) throw EStreamError("Stream write error");
}

}  // namespace tarvolin
