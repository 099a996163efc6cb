/*
 * Files of the Windows system: names go through the ANSI API, and play list values are converted
 * from UTF-8 to the ANSI code page.
 */
#include <windows.h>

#include <climits>

#include "media/PlayList.h"

namespace tarvolin::media {
namespace {

class TSystemFiles final : public TPlayListFiles {
 public:
  bool FileExists(const std::string& fileName) const override {
    DWORD attributes = GetFileAttributesA(fileName.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
  }
  bool ReadFile(const std::string& fileName, size_t maxBytes, std::string& text) const override {
    return playlist::ReadTextFile(fileName, maxBytes, text);
  }
  std::string FromUtf8(std::string_view text) const override {
    // Text that is empty or too long for an int length gives an empty name.
    if (text.empty() || text.size() > INT_MAX) return {};
    int size = static_cast<int>(text.size());
    int wideLength = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    if (wideLength <= 0) return std::string(text);  // not UTF-8 after all: take it as it is
    std::wstring wide(static_cast<size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), wideLength);
    // Characters the ANSI code page lacks take its default character.
    int length = WideCharToMultiByte(CP_ACP, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    // A failed conversion gives an empty string.
    std::string ansi(static_cast<size_t>(length > 0 ? length : 0), '\0');
    if (length > 0)
      WideCharToMultiByte(CP_ACP, 0, wide.data(), wideLength, ansi.data(), length, nullptr, nullptr);
    return ansi;
  }
};

}  // namespace

const TPlayListFiles& SystemFiles() {
  static const TSystemFiles files;
  return files;
}

}  // namespace tarvolin::media
