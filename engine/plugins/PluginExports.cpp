// The two exports the indexer looks up in every DLL of its plug-in folder.
// Nothing may cross the DLL boundary but the result: every failure, thrown
// or not, ends as "no description".
#include <windows.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "Plugin.h"
#include "core/FileStream.h"

namespace tarvolin {
namespace {

// The file opened for reading while others may go on reading, writing,
// renaming or deleting it: the indexer must not get in the way of the
// user's programs.
class TWin32FileSource final : public TByteSource {
 public:
  explicit TWin32FileSource(const char* path)
      : file_(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {
    LARGE_INTEGER size{};
    if (file_ && GetFileSizeEx(file_.Get(), &size) && size.QuadPart > 0) size_ = size.QuadPart;
  }

  bool Opened() const { return file_.Valid(); }
  uint64_t Size() const override { return size_; }

  size_t ReadAt(uint64_t offset, void* buffer, size_t count) override {
    size_t total = 0;
    while (total < count) {
      OVERLAPPED at{};
      uint64_t position = offset + total;
      at.Offset = static_cast<DWORD>(position);
      at.OffsetHigh = static_cast<DWORD>(position >> 32);
      DWORD chunk = count - total < (1u << 30) ? static_cast<DWORD>(count - total) : (1u << 30);
      DWORD done = 0;
      if (!ReadFile(file_.Get(), static_cast<char*>(buffer) + total, chunk, &done, &at) || done == 0) break;
      total += done;
    }
    return total;
  }

 private:
  TUniqueHandle<TFileTraits> file_;
  uint64_t size_ = 0;
};

std::string AnsiFromUtf16(std::u16string_view text) {
  if (text.empty() || text.size() > 0x7FFFFFFF) return {};
  const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
  int length = static_cast<int>(text.size());
  int needed = WideCharToMultiByte(CP_ACP, 0, wide, length, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return {};
  std::string ansi(static_cast<size_t>(needed), '\0');
  // Code pages such as UTF-8 take no replacement character.
  int written = WideCharToMultiByte(CP_ACP, 0, wide, length, ansi.data(), needed, "?", nullptr);
  if (written <= 0)
    written = WideCharToMultiByte(CP_ACP, 0, wide, length, ansi.data(), needed, nullptr, nullptr);
  ansi.resize(written > 0 ? static_cast<size_t>(written) : 0);
  return ansi;
}

// Text that a file declares to be in another code page; the system's own
// code page is taken as it is.
std::optional<std::u16string> Utf16FromCodePage(std::span<const uint8_t> bytes, uint32_t codePage) {
  if (codePage == GetACP() || bytes.size() > 0x7FFFFFFF) return std::nullopt;
  if (bytes.empty()) return std::u16string();
  const auto* text = reinterpret_cast<const char*>(bytes.data());
  int length = static_cast<int>(bytes.size());
  int needed = MultiByteToWideChar(codePage, 0, text, length, nullptr, 0);
  if (needed <= 0) return std::nullopt;  // a code page the system does not know
  std::u16string wide(static_cast<size_t>(needed), u'\0');
  int written =
      MultiByteToWideChar(codePage, 0, text, length, reinterpret_cast<wchar_t*>(wide.data()), needed);
  if (written <= 0) return std::nullopt;
  wide.resize(static_cast<size_t>(written));
  return wide;
}

bool IsLeadByte(uint8_t byte) {
  return IsDBCSLeadByte(byte);
}

// Copies as much of text as fits in size bytes with its zero, never cutting
// a double-byte character of the code page in half; returns the length copied.
size_t CopyText(const std::string& text, int32_t size, char* buffer) {
  size_t room = static_cast<size_t>(size) - 1;
  size_t length = 0;
  while (length < text.size()) {
    size_t step = IsDBCSLeadByte(static_cast<BYTE>(text[length])) ? 2 : 1;
    if (length + step > text.size() || length + step > room) break;
    length += step;
  }
  text.copy(buffer, length);
  buffer[length] = '\0';
  return length;
}

}  // namespace
}  // namespace tarvolin

extern "C" void WINAPI GetFileTypes(int32_t* size, char* buffer) noexcept {
  if (!size || !buffer || *size <= 0) return;
  tarvolin::CopyText(tarvolin::ThisPlugin.FileTypes, *size, buffer);
}

extern "C" int32_t WINAPI GetFileDescription(const char* path, int32_t* size, char* buffer) noexcept {
  if (!path || !size || !buffer || *size <= 0) return 0;
  buffer[0] = '\0';
  try {
    tarvolin::TWin32FileSource source(path);
    if (!source.Opened()) return 0;
    const tarvolin::TAnsiCodePage ansi{tarvolin::AnsiFromUtf16, tarvolin::Utf16FromCodePage,
                                       tarvolin::IsLeadByte};
    std::string description = tarvolin::ThisPlugin.Describe(source, ansi);
    // Success means a description the indexer can use, not an empty buffer.
    return tarvolin::CopyText(description, *size, buffer) > 0 ? 1 : 0;
  } catch (...) {
    buffer[0] = '\0';
    return 0;
  }
}
