// Text of the metadata fields: decoding the encodings the file formats use
// and joining the found values into the one description line the indexer
// stores (8-bit text in the ANSI code page).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarvolin {

// Windows-1252 with '?' for what it lacks.
std::string Windows1252FromUtf16(std::u16string_view text);

// The system's ANSI code page as the readers reach it. The DLLs fill it with
// the system's own calls; the defaults stand for Windows-1252, which has no
// double-byte characters, and know no other code page.
struct TAnsiCodePage {
  std::function<std::string(std::u16string_view)> fromUtf16 = Windows1252FromUtf16;
  // 8-bit text that a file declares to be in the given code page; nullopt
  // when the code page is the system's own or unknown: the bytes are then
  // taken as ANSI text.
  std::function<std::optional<std::u16string>(std::span<const uint8_t>, uint32_t codePage)> toUtf16;
  std::function<bool(uint8_t)> isLeadByte;
};

// Decoders stop at the first zero character; broken sequences become U+FFFD.
std::u16string Utf16FromLE(std::span<const uint8_t> bytes);
std::u16string Utf16FromBE(std::span<const uint8_t> bytes);
std::u16string Utf16FromUtf8(std::span<const uint8_t> bytes);
// 8-bit text taken as it is, up to the first zero.
std::string AnsiFromBytes(std::span<const uint8_t> bytes);
// 8-bit text of a field whose writers disagree on the encoding (EXIF text,
// Latin-1 ID3 text): the standards say ASCII or Latin-1, but programs wrote
// the local code page or UTF-8. Valid UTF-8 with letters beyond ASCII is
// taken as UTF-8; anything else as ANSI text, which agrees with Latin-1 for
// the letters on Western systems.
std::string EightBitText(std::span<const uint8_t> bytes, const TAnsiCodePage& ansi);

constexpr size_t MaxDescription = 260;

// Collects field values in order: control characters become blanks, runs of
// blanks one blank, empty values and repeats of an earlier value are left
// out. The joined text is at most MaxDescription characters, shared so that
// every value gets its part: a long caption does not crowd out the author.
class TDescription {
 public:
  explicit TDescription(const TAnsiCodePage& ansi) : isLeadByte_(ansi.isLeadByte) {}
  void Add(std::string_view value);
  std::string Text() const;

 private:
  std::function<bool(uint8_t)> isLeadByte_;
  std::vector<std::string> values_;
  std::string joined_;  // the whole values, to find repeats
};

}  // namespace tarvolin
