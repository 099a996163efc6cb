#include "JpegMeta.h"

#include <cstring>
#include <optional>

namespace tarvolin {
namespace {

enum : uint16_t {
  TagImageDescription = 0x010E,
  TagArtist = 0x013B,
  TagXPTitle = 0x9C9B,
  TagXPComment = 0x9C9C,
  TagXPAuthor = 0x9C9D,
  TagXPSubject = 0x9C9F,
};

enum : uint16_t { TypeByte = 1, TypeAscii = 2, TypeUndefined = 7 };

// Segments are walked one header at a time; real files have a few dozen.
constexpr int MaxSegments = 4096;

struct TJpegTags {
  std::string title, subject, comment, author;      // XP tags, converted
  std::string description, artist, commentSegment;  // 8-bit tags
};

// The TIFF header (byte order, 42, IFD0 offset) holds no values: an offset
// into it is damage and would read "MM" or "II" as text.
constexpr uint64_t TiffHeaderSize = 8;

// Damaged XP tags hold bytes that are no UTF-16 text: lone surrogates,
// non-characters or control codes. Such a value is left out.
bool IsText(std::u16string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
      ++i;
    else if ((c >= 0xD800 && c <= 0xDFFF) || c >= 0xFFFE || (c < 0x20 && c != '\t' && c != '\r' && c != '\n'))
      return false;
  }
  return true;
}

std::string XpText(std::span<const uint8_t> value, const TAnsiCodePage& ansi) {
  std::u16string text = Utf16FromLE(value);
  return IsText(text) ? ansi.fromUtf16(text) : std::string();
}

// The TIFF block of an EXIF segment: its IFD0 entries are read with the
// block's byte order, and every offset and count is checked against it.
class TTiffBlock {
 public:
  explicit TTiffBlock(std::span<const uint8_t> data) : data_(data) {}

  bool ReadIfd0(TJpegTags& tags, const TAnsiCodePage& ansi) {
    if (data_.size() < 8) return false;
    if (data_[0] == 'I' && data_[1] == 'I')
      little_ = true;
    else if (data_[0] == 'M' && data_[1] == 'M')
      little_ = false;
    else
      return false;
    if (U16(2) != 42) return false;
    uint64_t ifd = U32(4);
    if (ifd < TiffHeaderSize || ifd > data_.size() - 2) return false;
    uint32_t count = U16(ifd);
    if (count > (data_.size() - ifd - 2) / 12) return false;
    for (uint32_t i = 0; i < count; ++i) {
      uint64_t entry = ifd + 2 + 12 * uint64_t{i};
      auto value = Value(entry);
      if (!value) continue;
      switch (U16(entry)) {
        case TagImageDescription: tags.description = EightBitText(*value, ansi); break;
        case TagArtist: tags.artist = EightBitText(*value, ansi); break;
        case TagXPTitle: tags.title = XpText(*value, ansi); break;
        case TagXPComment: tags.comment = XpText(*value, ansi); break;
        case TagXPAuthor: tags.author = XpText(*value, ansi); break;
        case TagXPSubject: tags.subject = XpText(*value, ansi); break;
        default: break;
      }
    }
    return true;
  }

 private:
  uint16_t U16(uint64_t at) const { return little_ ? GetLE16(&data_[at]) : GetBE16(&data_[at]); }
  uint32_t U32(uint64_t at) const { return little_ ? GetLE32(&data_[at]) : GetBE32(&data_[at]); }

  // The bytes of a text or byte-array entry: inline up to four bytes, else
  // at its offset. Other types are of no interest here.
  std::optional<std::span<const uint8_t>> Value(uint64_t entry) const {
    uint16_t type = U16(entry + 2);
    if (type != TypeByte && type != TypeAscii && type != TypeUndefined) return std::nullopt;
    uint64_t size = U32(entry + 4);
    if (size <= 4) return data_.subspan(entry + 8, size);
    uint64_t offset = U32(entry + 8);
    if (offset < TiffHeaderSize || offset > data_.size() || size > data_.size() - offset) return std::nullopt;
    return data_.subspan(offset, size);
  }

  std::span<const uint8_t> data_;
  bool little_ = true;
};

void ReadSegments(TByteSource& source, TJpegTags& tags, const TAnsiCodePage& ansi) {
  bool exifRead = false, commentRead = false;
  uint64_t pos = 2;
  for (int n = 0; n < MaxSegments; ++n) {
    uint8_t header[4];
    if (!ReadExact(source, pos, header, 2) || header[0] != 0xFF) return;
    uint8_t marker = header[1];
    if (marker == 0xFF) {  // fill byte before a marker
      ++pos;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // markers without a length
      pos += 2;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) return;  // the picture data begins or ends
    if (!ReadExact(source, pos + 2, header + 2, 2)) return;
    uint16_t length = GetBE16(header + 2);
    if (length < 2) return;
    size_t dataSize = length - 2u;
    uint64_t data = pos + 4;
    if (marker == 0xE1 && !exifRead && dataSize >= 6) {
      std::vector<uint8_t> segment = ReadBlock(source, data, dataSize);
      if (segment.size() == dataSize && std::memcmp(segment.data(), "Exif\0\0", 6) == 0) {
        exifRead = true;
        TTiffBlock(std::span<const uint8_t>(segment).subspan(6)).ReadIfd0(tags, ansi);
      }
    } else if (marker == 0xFE && !commentRead) {
      std::vector<uint8_t> segment = ReadBlock(source, data, dataSize);
      if (segment.size() == dataSize) {
        commentRead = true;
        tags.commentSegment = EightBitText(segment, ansi);
      }
    }
    pos = data + dataSize;
  }
}

}  // namespace

std::string DescribeJpeg(TByteSource& source, const TAnsiCodePage& ansi) {
  uint8_t start[2];
  if (!ReadExact(source, 0, start, 2) || start[0] != 0xFF || start[1] != 0xD8) return {};
  TJpegTags tags;
  ReadSegments(source, tags, ansi);
  // Photo tools fill one family or both, not always with the same text:
  // both are kept, and a repeat adds nothing.
  TDescription description(ansi);
  for (const std::string* value : {&tags.title, &tags.description, &tags.subject, &tags.comment,
                                   &tags.commentSegment, &tags.author, &tags.artist})
    description.Add(*value);
  return description.Text();
}

}  // namespace tarvolin
