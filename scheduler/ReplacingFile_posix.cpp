/*
 * Gives TReplacingFile its POSIX form: the data is written to "<name>.tmp", that file is fsynced
 * and closed, and then rename puts it over the target. If Commit fails, the temporary file is
 * removed. If Commit is never reached, the destructor closes and removes it.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "ReplacingFile.h"
#include "core/Errors.h"

namespace tarvolin {

TReplacingFile::TReplacingFile(const std::string& fileName)
    : fileName_(fileName), tempName_(fileName + ".tmp") {
  file_.Reset(::open(tempName_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  // The strerror text describes the failed open because nothing has run between the call and this
  // message.
  if (!file_) throw EStreamError("Cannot create file \"" + tempName_ + "\". " + std::strerror(errno));
}

TReplacingFile::~TReplacingFile() {
  // After a successful Commit the descriptor has been released, so the committed file is left
  // alone.
  if (!file_) return;
  file_.Reset();
  ::unlink(tempName_.c_str());
}

void TReplacingFile::Write(const void* data, size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::write(file_.Get(), bytes, size);
    // A write interrupted by a signal is simply retried.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw EStreamError("Stream write error \"" + tempName_ + "\". " + std::strerror(errno));
    // Short writes are normal; the loop continues from the first byte not yet written.
    bytes += n;
    size -= static_cast<size_t>(n);
  }
}

void TReplacingFile::Commit() {
  if (::fsync(file_.Get()) != 0)
    throw EStreamError("Cannot flush file \"" + tempName_ + "\". " + std::strerror(errno));
  // Releasing the descriptor before close means the destructor will not touch it, whatever close
  // returns.
  if (::close(file_.Release()) != 0 || std::rename(tempName_.c_str(), fileName_.c_str()) != 0) {
    // Errno is saved before unlink, which may change it.
    const std::string reason = std::strerror(errno);
    ::unlink(tempName_.c_str());
    throw EStreamError("Cannot replace file \"" + fileName_ + "\". " + reason);
  }
}

}  // namespace tarvolin
