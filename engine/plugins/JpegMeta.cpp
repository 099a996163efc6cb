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

// The TIFF block of an EXIF segment: its IFD0 entries are read with the
// block's byte order, and every offset and count is checked against it.
class TTiffBlock {
 public:
  explicit TTiffBlock(std::span<const uint8_t> data) : data_(data) {}

  bool ReadIfd0(TJpegTags& tags, const TWideToAnsi& toAnsi) {
    if (data_.size() < 8) return false;
    if (data_[0] == 'I' && data_[1] == 'I')
      little_ = true;
    else if (data_[0] == 'M' && data_[1] == 'M')
      little_ = false;
    else
      return false;
    if (U16(2) != 42) return false;
    uint64_t ifd = U32(4);
    if (ifd > data_.size() - 2) return false;
    uint32_t count = U16(ifd);
    if (count > (data_.size() - ifd - 2) / 12) return false;
    for (uint32_t i = 0; i < count; ++i) {
      uint64_t entry = ifd + 2 + 12 * uint64_t{i};
      auto value = Value(entry);
      if (!value) continue;
      switch (U16(entry)) {
        case TagImageDescription: tags.description = EightBitText(*value, toAnsi); break;
        case TagArtist: tags.artist = EightBitText(*value, toAnsi); break;
        case TagXPTitle: tags.title = toAnsi(Utf16FromLE(*value)); break;
        case TagXPComment: tags.comment = toAnsi(Utf16FromLE(*value)); break;
        case TagXPAuthor: tags.author = toAnsi(Utf16FromLE(*value)); break;
        case TagXPSubject: tags.subject = toAnsi(Utf16FromLE(*value)); break;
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
    if (offset > data_.size() || size > data_.size() - offset) return std::nullopt;
    return data_.subspan(offset, size);
  }

  std::span<const uint8_t> data_;
  bool little_ = true;
};

void ReadSegments(TByteSource& source, TJpegTags& tags, const TWideToAnsi& toAnsi) {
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
        TTiffBlock(std::span<const uint8_t>(segment).subspan(6)).ReadIfd0(tags, toAnsi);
      }
    } else if (marker == 0xFE && !commentRead) {
      std::vector<uint8_t> segment = ReadBlock(source, data, dataSize);
      if (segment.size() == dataSize) {
        commentRead = true;
        tags.commentSegment = EightBitText(segment, toAnsi);
      }
    }
    pos = data + dataSize;
  }
}

}  // namespace

std::string DescribeJpeg(TByteSource& source, const TWideToAnsi& toAnsi) {
  uint8_t start[2];
  if (!ReadExact(source, 0, start, 2) || start[0] != 0xFF || start[1] != 0xD8) return {};
  TJpegTags tags;
  ReadSegments(source, tags, toAnsi);
  TDescription description;
  description.Add(!tags.title.empty() ? tags.title : tags.description);
  description.Add(tags.subject);
  description.Add(!tags.comment.empty() ? tags.comment : tags.commentSegment);
  description.Add(!tags.author.empty() ? tags.author : tags.artist);
  return description.Text();
}

}  // namespace tarvolin
