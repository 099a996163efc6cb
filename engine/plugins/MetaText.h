// Text of the metadata fields: decoding the encodings the file formats use
// and joining the found values into the one description line the indexer
// stores (8-bit text in the ANSI code page).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace tarvolin {

// Converts UTF-16 to the ANSI code page. The DLLs pass the system's own
// conversion; the default maps to Windows-1252 with '?' for the rest.
using TWideToAnsi = std::function<std::string(std::u16string_view)>;
std::string Windows1252FromUtf16(std::u16string_view text);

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
std::string EightBitText(std::span<const uint8_t> bytes, const TWideToAnsi& toAnsi);

constexpr size_t MaxDescription = 260;

// Collects field values in order: control characters become blanks, runs of
// blanks one blank, empty values and repeats of an earlier value are left
// out; the joined text is at most MaxDescription characters.
class TDescription {
 public:
  void Add(std::string_view value);
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace tarvolin
