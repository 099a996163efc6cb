/*
 * Converts text between UTF-8, the ANSI code page and UTF-16, and reads or writes clipboard text
 * in the CF_UNICODETEXT and CF_TEXT formats. Each clipboard access opens the clipboard through a
 * guard object that closes it again when the function returns. Reading collects both formats and
 * turns the Unicode one into UTF-8. Writing turns UTF-8 into UTF-16 only for CF_UNICODETEXT, then
 * copies the bytes into movable global memory handed to the clipboard.
 */
#include "shell/Clipboard.h"

#include <cstring>

namespace tarvolin {
namespace {

std::wstring ToWide(UINT codePage, const std::string& text) {
  if (text.empty()) return {};
  // The first call, with no buffer, returns the needed count of wide characters and the second
  // fills the string. The length is passed explicitly, so no terminating null is added.
  int length = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring result(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), result.data(), length);
  return result;
}

// Closes the clipboard on every path.
class TClipboardGuard {
 public:
  // open_ records whether OpenClipboard succeeded, so the destructor closes only a clipboard this
  // guard opened.
  explicit TClipboardGuard(HWND owner) : open_(OpenClipboard(owner) != FALSE) {}
  ~TClipboardGuard() {
    if (open_) CloseClipboard();
  }
  // Copying is deleted so that CloseClipboard cannot run twice for one open.
  TClipboardGuard(const TClipboardGuard&) = delete;
  TClipboardGuard& operator=(const TClipboardGuard&) = delete;
  bool Open() const noexcept { return open_; }

 private:
  bool open_;
};

template <typename Char>
std::basic_string<Char> ReadFormat(UINT format) {
  HANDLE data = GetClipboardData(format);
  if (!data) return {};
  const auto* text = static_cast<const Char*>(GlobalLock(data));
  if (!text) return {};
  // The scan stops at the first null or at the block's size counted in Char units, so it never
  // reads past the block; 10 bytes of wchar_t give a limit of 5.
  size_t limit = GlobalSize(data) / sizeof(Char), length = 0;
  while (length < limit && text[length]) ++length;
  std::basic_string<Char> result(text, length);
  GlobalUnlock(data);
  return result;
}

}  // namespace

std::wstring Utf8ToWide(const std::string& text) {
  return ToWide(CP_UTF8, text);
}

std::string WideToUtf8(const std::wstring& text) {
  if (text.empty()) return {};
  int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                   nullptr, nullptr);
  std::string result(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), length, nullptr,
                      nullptr);
  return result;
}

std::string AnsiToUtf8(const std::string& text) {
  // There is no direct conversion between code pages here, so ANSI text goes through UTF-16.
  return WideToUtf8(ToWide(CP_ACP, text));
}

TClipboardText ReadClipboardText(HWND owner) {
  TClipboardText result;
  TClipboardGuard clipboard(owner);
  if (!clipboard.Open()) return result;
  if (IsClipboardFormatAvailable(CF_UNICODETEXT))
    result.Unicode = WideToUtf8(ReadFormat<wchar_t>(CF_UNICODETEXT));
  if (IsClipboardFormatAvailable(CF_TEXT)) result.Ansi = ReadFormat<char>(CF_TEXT);
  return result;
}

void WriteClipboardText(HWND owner, UINT format, const std::string& text) {
  std::wstring wide;
  const void* bytes = text.c_str();
  // The size includes the terminating null: "abc" gives 4 bytes as CF_TEXT and (3 + 1) * 2 = 8
  // bytes as CF_UNICODETEXT.
  size_t size = text.size() + 1;
  if (format == CF_UNICODETEXT) {
    wide = Utf8ToWide(text);
    bytes = wide.c_str();
    size = (wide.size() + 1) * sizeof(wchar_t);
  }
  TClipboardGuard clipboard(owner);
  if (!clipboard.Open()) return;
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, size);
  if (!memory) return;
  if (void* target = GlobalLock(memory)) {
    std::memcpy(target, bytes, size);
    GlobalUnlock(memory);
    // On success the clipboard owns the memory and the function returns without freeing it; a
    // failed lock or SetClipboardData falls through to GlobalFree.
    if (SetClipboardData(format, memory)) return;
  }
  GlobalFree(memory);
}

}  // namespace tarvolin
