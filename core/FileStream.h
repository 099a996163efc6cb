// A file opened for unbuffered, positioned reading and writing, with the
// Windows sharing rules the catalog files rely on. Failures raise
// EStreamError with the file's name and the system's reason.
#pragma once

#include <cstdint>
#include <string>

#include "UniqueHandle.h"

namespace tarvolin {

struct TFileTraits {
#ifdef _WIN32
  using Type = void*;
  static Type Invalid() noexcept {
    return reinterpret_cast<void*>(static_cast<intptr_t>(-1));
  }
#else
  using Type = int;
  static Type Invalid() noexcept {
    return -1;
  }
#endif
  static void Close(Type handle) noexcept;
};

enum class TFileMode {
  Create,         // create or truncate, read and write
  OpenRead,       // existing file, read only
  OpenReadWrite,  // existing file, read and write
  OpenShared,     // existing file, read only, others may go on writing it (a file the user edits)
};

// Others may read a file we hold open but never write it.
class TFileStream {
 public:
  TFileStream(const std::string& fileName, TFileMode mode);
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  // Reads up to count bytes; fewer only at the end of the file.
  int64_t Read(void* buffer, int64_t count);
  int64_t Write(const void* buffer, int64_t count);
  // Read or write exactly count bytes, else raise "Stream read error" or
  // "Stream write error".
  void ReadBuffer(void* buffer, int64_t count);
  void WriteBuffer(const void* buffer, int64_t count);

  int64_t Position() const noexcept { return position_; }
  void Seek(int64_t position);
  int64_t Size() const;
  // Truncates or extends the file; the position stays where it was.
  void SetSize(int64_t size);
  // Returns once what was written is on the disk, not only in the cache.
  void Flush();

  const std::string& FileName() const noexcept { return fileName_; }

 private:
  std::string fileName_;
  TUniqueHandle<TFileTraits> file_;
  int64_t position_ = 0;
};

bool FileExists(const std::string& fileName);
bool DeleteFileIfExists(const std::string& fileName);  // false only when it exists and stays
bool RenameFile(const std::string& oldName, const std::string& newName);  // fails when newName exists
// Renames from to to in one step, replacing a file of that name.
bool MoveFileOver(const std::string& from, const std::string& to);
std::string ExtractFilePath(const std::string& fileName);
// From the last dot of the file name on, dot included; empty when there is none.
std::string ExtractFileExt(const std::string& fileName);  // up to and with the last separator

}  // namespace tarvolin
