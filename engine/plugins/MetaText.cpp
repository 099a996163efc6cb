#include "MetaText.h"

#include <algorithm>
#include <numeric>

namespace tarvolin {
namespace {

constexpr char16_t Replacement = 0xFFFD;

// Windows-1252 bytes 0x80 to 0x9F; 0 where the code page leaves a hole.
constexpr char16_t HighCodes[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char Windows1252Char(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (int i = 0; i < 32; ++i)
    if (HighCodes[i] == c) return static_cast<char>(0x80 + i);
  return '?';
}

bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

}  // namespace

std::string Windows1252FromUtf16(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    // A surrogate pair is one character outside the code page.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
      ++i;
    out.push_back(Windows1252Char(c));
  }
  return out;
}

std::u16string Utf16FromLE(std::span<const uint8_t> bytes) {
  std::u16string out;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    char16_t c = static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
    if (c == 0) break;
    out.push_back(c);
  }
  return out;
}

std::u16string Utf16FromBE(std::span<const uint8_t> bytes) {
  std::u16string out;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    char16_t c = static_cast<char16_t>(bytes[i] << 8 | bytes[i + 1]);
    if (c == 0) break;
    out.push_back(c);
  }
  return out;
}

namespace {

// Decodes up to the first zero; false when any sequence was broken.
bool DecodeUtf8(std::span<const uint8_t> bytes, std::u16string& out) {
  bool clean = true;
  size_t i = 0;
  while (i < bytes.size() && bytes[i] != 0) {
    uint8_t lead = bytes[i];
    int extra = lead < 0x80             ? 0
                : (lead & 0xE0) == 0xC0 ? 1
                : (lead & 0xF0) == 0xE0 ? 2
                : (lead & 0xF8) == 0xF0 ? 3
                                        : -1;
    uint32_t code = extra <= 0 ? lead : lead & (0x3F >> extra);
    bool valid = extra >= 0 && i + extra < bytes.size();
    for (int k = 1; valid && k <= extra; ++k) {
      uint8_t next = bytes[i + k];
      valid = (next & 0xC0) == 0x80;
      code = code << 6 | (next & 0x3F);
    }
    constexpr uint32_t Least[] = {0, 0x80, 0x800, 0x10000};
    if (!valid || code < Least[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      out.push_back(Replacement);
      clean = false;
      ++i;
      continue;
    }
    if (code >= 0x10000) {
      code -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(code));
    }
    i += extra + 1;
  }
  return clean;
}

}  // namespace

std::u16string Utf16FromUtf8(std::span<const uint8_t> bytes) {
  std::u16string out;
  DecodeUtf8(bytes, out);
  return out;
}

std::string AnsiFromBytes(std::span<const uint8_t> bytes) {
  auto end = std::find(bytes.begin(), bytes.end(), uint8_t{0});
  return std::string(bytes.begin(), end);
}

std::string EightBitText(std::span<const uint8_t> bytes, const TAnsiCodePage& ansi) {
  std::string raw = AnsiFromBytes(bytes);
  bool ascii =
      std::all_of(raw.begin(), raw.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  std::u16string wide;
  if (!ascii && DecodeUtf8(bytes, wide)) return ansi.fromUtf16(wide);
  return raw;
}

void TDescription::Add(std::string_view value) {
  // Each value needs a character and a blank: more could not all show.
  if (values_.size() >= MaxDescription / 2) return;
  std::string clean;
  for (char c : value) {
    if (IsBlank(c)) {
      if (!clean.empty() && clean.back() != ' ') clean.push_back(' ');
    } else {
      clean.push_back(c);
    }
  }
  while (!clean.empty() && clean.back() == ' ') clean.pop_back();
  if (clean.empty()) return;
  // A value already there as a whole word sequence (the same title in two
  // tags) adds nothing to the search.
  if ((" " + joined_ + " ").find(" " + clean + " ") != std::string::npos) return;
  if (!joined_.empty()) joined_.push_back(' ');
  joined_ += clean;
  values_.push_back(std::move(clean));
}

std::string TDescription::Text() const {
  size_t count = values_.size();
  if (count == 0) return {};
  // The room is handed out from the shortest value up: a value shorter than
  // an equal share keeps all of it and leaves the rest to the longer ones.
  std::vector<size_t> order(count);
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return values_[a].size() < values_[b].size(); });
  std::vector<size_t> room(count);
  size_t left = MaxDescription - (count - 1);  // the blanks between the values
  for (size_t k = 0; k < count; ++k) {
    size_t i = order[k];
    room[i] = std::min(values_[i].size(), left / (count - k));
    left -= room[i];
  }
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    std::string_view part = values_[i];
    if (part.size() > room[i]) {
      // Never half a double-byte character.
      size_t length = 0;
      while (length < part.size()) {
        size_t step = isLeadByte_ && isLeadByte_(static_cast<uint8_t>(part[length])) ? 2 : 1;
        if (length + step > room[i]) break;
        length += step;
      }
      part = part.substr(0, length);
      while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    }
    if (part.empty()) continue;
    if (!text.empty()) text.push_back(' ');
    text += part;
  }
  return text;
}

}  // namespace tarvolin
