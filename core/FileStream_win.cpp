/*
 * Implements the file stream and the file-name helpers on Win32 handles. The constructor turns
 * each mode into access, sharing and creation flags. Read and Write move data in chunks of at most
 * MaxChunk and add what moved to position_, which Seek and SetSize keep in step with the handle's
 * file pointer. Failures raise EStreamError with the text for GetLastError, and the free functions
 * map onto the Win32 attribute, delete and move calls.
 */
#include <windows.h>

#include "Errors.h"
#include "FileStream.h"
#include "win/Text.h"

namespace tarvolin {
namespace {

// ReadFile and WriteFile take 32-bit counts.
constexpr int64_t MaxChunk = 1 << 30;

}  // namespace

void TFileTraits::Close(Type handle) noexcept {
  CloseHandle(handle);
}

TFileStream::TFileStream(const std::string& fileName, TFileMode mode) : fileName_(fileName) {
  const bool readOnly = mode == TFileMode::OpenRead || mode == TFileMode::OpenShared;
  DWORD access = readOnly ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
  // CREATE_ALWAYS truncates a file that already exists.
  DWORD disposition = mode == TFileMode::Create ? CREATE_ALWAYS : OPEN_EXISTING;
  // Only OpenShared lets other handles write or delete the file; every other mode lets them read
  // and nothing more.
  DWORD share = mode == TFileMode::OpenShared ? FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE
                                              : FILE_SHARE_READ;
  HANDLE h =
      CreateFileA(fileName.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const char* verb = mode == TFileMode::Create ? "Cannot create file \"" : "Cannot open file \"";
    throw EFileOpenError(verb + fileName + "\". " + win::SystemErrorText(GetLastError()));
  }
  file_.Reset(h);
}

int64_t TFileStream::Read(void* buffer, int64_t count) {
  int64_t total = 0;
  while (total < count) {
    DWORD done = 0;
    // A 3 GiB request goes out as three 1 GiB calls; the cast to DWORD loses nothing, since a
    // chunk never exceeds 1 GiB.
    DWORD chunk = static_cast<DWORD>(count - total < MaxChunk ? count - total : MaxChunk);
    // A failed call ends the loop, but what earlier chunks moved is still counted and returned.
    if (!ReadFile(file_.Get(), static_cast<char*>(buffer) + total, chunk, &done, nullptr)) break;
    total += done;
    // A short transfer means the end of the file, or a write that stopped, so the loop ends with
    // the bytes moved so far.
    if (done < chunk) break;
  }
  position_ += total;
  return total;
}

int64_t TFileStream::Write(const void* buffer, int64_t count) {
  int64_t total = 0;
  while (total < count) {
    DWORD done = 0;
    DWORD chunk = static_cast<DWORD>(count - total < MaxChunk ? count - total : MaxChunk);
    if (!WriteFile(file_.Get(), static_cast<const char*>(buffer) + total, chunk, &done, nullptr)) break;
    total += done;
    if (done < chunk) break;
  }
  position_ += total;
  return total;
}

void TFileStream::Seek(int64_t position) {
  LARGE_INTEGER to;
  to.QuadPart = position;
  // A negative position is refused before the system call, and position_ changes only on success.
  if (position < 0 || !SetFilePointerEx(file_.Get(), to, nullptr, FILE_BEGIN))
    throw EStreamError("Cannot seek in file \"" + fileName_ + "\"");
  position_ = position;
}

int64_t TFileStream::Size() const {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file_.Get(), &size))
    throw EStreamError("Cannot get the size of \"" + fileName_ + "\". " +
                       win::SystemErrorText(GetLastError()));
  return size.QuadPart;
}

void TFileStream::SetSize(int64_t size) {
  // SetEndOfFile cuts or extends the file at the file pointer, so the pointer goes to size and
  // then back. At position 100, SetSize(50) ends the file at 50 and leaves the position at 100,
  // past the end.
  int64_t at = position_;
  Seek(size);
  if (!SetEndOfFile(file_.Get()))
    throw EStreamError("Cannot set the size of \"" + fileName_ + "\". " +
                       win::SystemErrorText(GetLastError()));
  Seek(at);
}

void TFileStream::Flush() {
  if (!FlushFileBuffers(file_.Get()))
    throw EStreamError("Cannot write file \"" + fileName_ + "\". " + win::SystemErrorText(GetLastError()));
}

bool FileExists(const std::string& fileName) {
  DWORD attributes = GetFileAttributesA(fileName.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DeleteFileIfExists(const std::string& fileName) {
  // True when the delete worked or when the file is not there afterwards, as when it never
  // existed.
  return DeleteFileA(fileName.c_str()) || !FileExists(fileName);
}

bool RenameFile(const std::string& oldName, const std::string& newName) {
  // MoveFileA fails when newName already exists.
  return MoveFileA(oldName.c_str(), newName.c_str()) != 0;
}

// Write-through: the call returns only when the rename is on the disk.
bool MoveFileOver(const std::string& from, const std::string& to) {
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

std::string ExtractFilePath(const std::string& fileName) {
  // Backslash, slash and colon all end the path: "C:file.txt" gives "C:".
  size_t at = fileName.find_last_of("\\/:");
  return at == std::string::npos ? std::string() : fileName.substr(0, at + 1);
}

}  // namespace tarvolin
