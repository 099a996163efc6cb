#include "FileStream.h"

#include "Errors.h"

namespace tarvolin {

std::string ExtractFileExt(const std::string& fileName) {
  size_t at = fileName.find_last_of(".\\/:");
  return at == std::string::npos || fileName[at] != '.' ? std::string() : fileName.substr(at);
}

void TFileStream::ReadBuffer(void* buffer, int64_t count) {
  if (count < 0 || Read(buffer, count) != count) throw EStreamError("Stream read error");
}

void TFileStream::WriteBuffer(const void* buffer, int64_t count) {
  if (count < 0 || Write(buffer, count) != count) throw EStreamError("Stream write error");
}

}  // namespace tarvolin
