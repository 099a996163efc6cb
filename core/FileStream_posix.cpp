/*
 * Implements the file stream and the file-name helpers on POSIX descriptors. Read and Write loop
 * until the full count has moved or the system returns an error or zero, and add what moved to
 * position_, so Position follows the descriptor's offset. Seek, Size, SetSize and Flush raise
 * EStreamError with the system's reason. RenameFile refuses an existing target by linking before
 * unlinking, while MoveFileOver replaces one.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Errors.h"
#include "FileStream.h"

namespace tarvolin {

void TFileTraits::Close(Type handle) noexcept {
  ::close(handle);
}

// POSIX has no share modes; the portable build is for tests and tools, where
// only this process touches the files.
TFileStream::TFileStream(const std::string& fileName, TFileMode mode) : fileName_(fileName) {
  // OpenShared opens read-only, the same as OpenRead.
  int flags = mode == TFileMode::OpenRead || mode == TFileMode::OpenShared ? O_RDONLY : O_RDWR;
  if (mode == TFileMode::Create) flags |= O_CREAT | O_TRUNC;
  // The 0644 permissions apply only when O_CREAT makes the file; O_CLOEXEC keeps the descriptor
  // from passing to programs started by exec.
  int fd = ::open(fileName.c_str(), flags | O_CLOEXEC, 0644);
  if (fd < 0) {
    const char* verb = mode == TFileMode::Create ? "Cannot create file \"" : "Cannot open file \"";
    throw EFileOpenError(verb + fileName + "\". " + std::strerror(errno));
  }
  file_.Reset(fd);
}

int64_t TFileStream::Read(void* buffer, int64_t count) {
  int64_t total = 0;
  while (total < count) {
    ssize_t n = ::read(file_.Get(), static_cast<char*>(buffer) + total, static_cast<size_t>(count - total));
    // An interrupted call moved nothing and is tried again.
    if (n < 0 && errno == EINTR) continue;
    // Zero means end of file, so the result comes back short: asking for 100 bytes with 40 left
    // returns 40.
    if (n <= 0) break;
    total += n;
  }
  position_ += total;
  return total;
}

int64_t TFileStream::Write(const void* buffer, int64_t count) {
  int64_t total = 0;
  while (total < count) {
    ssize_t n =
        ::write(file_.Get(), static_cast<const char*>(buffer) + total, static_cast<size_t>(count - total));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    total += n;
  }
  position_ += total;
  return total;
}

void TFileStream::Seek(int64_t position) {
  // A negative position is refused before lseek, and position_ changes only after lseek succeeds.
  if (position < 0 || ::lseek(file_.Get(), position, SEEK_SET) < 0)
    throw EStreamError("Cannot seek in file \"" + fileName_ + "\"");
  position_ = position;
}

int64_t TFileStream::Size() const {
  struct stat st;
  if (::fstat(file_.Get(), &st) != 0)
    throw EStreamError("Cannot get the size of \"" + fileName_ + "\". " + std::strerror(errno));
  return st.st_size;
}

void TFileStream::SetSize(int64_t size) {
  // ftruncate leaves the file offset alone, so the position stays where it was.
  if (::ftruncate(file_.Get(), size) != 0)
    throw EStreamError("Cannot set the size of \"" + fileName_ + "\". " + std::strerror(errno));
}

void TFileStream::Flush() {
  if (::fsync(file_.Get()) != 0)
    throw EStreamError("Cannot write file \"" + fileName_ + "\". " + std::strerror(errno));
}

bool FileExists(const std::string& fileName) {
  struct stat st;
  // Directories and other non-regular files count as missing.
  return ::stat(fileName.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DeleteFileIfExists(const std::string& fileName) {
  // ENOENT means the file was already gone, which also counts as success.
  return ::unlink(fileName.c_str()) == 0 || errno == ENOENT;
}

bool RenameFile(const std::string& oldName, const std::string& newName) {
  // link + unlink refuses an existing target, as MoveFile does.
  if (::link(oldName.c_str(), newName.c_str()) != 0) return false;
  ::unlink(oldName.c_str());
  return true;
}

bool MoveFileOver(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

std::string ExtractFilePath(const std::string& fileName) {
  size_t at = fileName.find_last_of('/');
  // The separator is kept: "a/b/c.txt" gives "a/b/", and a name without a slash gives an empty
  // string.
  return at == std::string::npos ? std::string() : fileName.substr(0, at + 1);
}

}  // namespace tarvolin
