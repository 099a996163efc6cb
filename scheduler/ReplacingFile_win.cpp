/*
 * Gives TReplacingFile its Win32 form: the data goes to "<name>.tmp", that file is flushed and its
 * handle closed, and then MoveFileExA replaces the target. Errors raise EStreamError with the
 * system's message text. A temporary file left uncommitted, or whose move failed, is deleted.
 */
#include <windows.h>

#include "ReplacingFile.h"
#include "core/Errors.h"

namespace tarvolin {
namespace {

std::string ErrorText(DWORD code) {
  char* text = nullptr;
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its pointer in
  // text, so the address of the pointer is passed. On failure text stays null and length is 0,
  // which gives an empty result.
  DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string result(text ? text : "", length);
  LocalFree(text);
  while (!result.empty() && (result.back() == '\n' || result.back() == '\r')) result.pop_back();
  return result;
}

[[noreturn]] void Fail(const char* what, const std::string& fileName) {
  // GetLastError is read here, before any other call can overwrite it.
  throw EStreamError(what + fileName + "\". " + ErrorText(GetLastError()));
}

}  // namespace

TReplacingFile::TReplacingFile(const std::string& fileName)
    : fileName_(fileName), tempName_(fileName + ".tmp") {
  // The share mode of 0 keeps others from opening the temporary file while it is being written.
  file_.Reset(CreateFileA(tempName_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                          nullptr));
  if (!file_) Fail("Cannot create file \"", tempName_);
}

TReplacingFile::~TReplacingFile() {
  if (!file_) return;
  file_.Reset();
  DeleteFileA(tempName_.c_str());
}

void TReplacingFile::Write(const void* data, size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    // WriteFile takes a DWORD count, so large buffers go in pieces of at most 2^30 bytes. For
    // example, 3 GiB takes three calls.
    DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    DWORD written = 0;
    if (!WriteFile(file_.Get(), bytes, chunk, &written, nullptr) || written == 0)
      Fail("Stream write error \"", tempName_);
    bytes += written;
    size -= written;
  }
}

void TReplacingFile::Commit() {
  if (!FlushFileBuffers(file_.Get())) Fail("Cannot flush file \"", tempName_);
  // The handle is closed before the move, because the file was opened without sharing.
  file_.Reset();
  if (!MoveFileExA(tempName_.c_str(), fileName_.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    // The error code is kept before DeleteFileA, which may change it.
    const DWORD code = GetLastError();
    DeleteFileA(tempName_.c_str());
    throw EStreamError("Cannot replace file \"" + fileName_ + "\". " + ErrorText(code));
  }
}

}  // namespace tarvolin
