#include "Mp3Meta.h"

#include <algorithm>
#include <cstring>

namespace tarvolin {
namespace {

// Only the start of a text frame is read: the description is short anyway.
constexpr size_t MaxTextFrame = 4096;
constexpr int MaxFrames = 4096;
// A tag unsynchronised as a whole is undone in memory up to this size; the
// text frames come long before any large picture.
constexpr size_t MaxUnsynchronisedTag = 1 << 20;

struct TSongTags {
  std::string artist, title, album;
};

bool SynchSafe(const uint8_t* p, uint32_t& value) {
  if ((p[0] | p[1] | p[2] | p[3]) & 0x80) return false;
  value = static_cast<uint32_t>(p[0]) << 21 | static_cast<uint32_t>(p[1]) << 14 |
          static_cast<uint32_t>(p[2]) << 7 | p[3];
  return true;
}

// Undoes unsynchronisation: a zero byte inserted after every 0xFF.
std::vector<uint8_t> Resynchronise(std::span<const uint8_t> bytes) {
  std::vector<uint8_t> out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    out.push_back(bytes[i]);
    if (bytes[i] == 0xFF && i + 1 < bytes.size() && bytes[i + 1] == 0) ++i;
  }
  return out;
}

// The text of one text frame: encoding byte, then one or more values
// separated by the encoding's zero; several values are joined by blanks.
std::string FrameText(std::span<const uint8_t> body, const TAnsiCodePage& ansi) {
  if (body.empty()) return {};
  uint8_t encoding = body[0];
  std::span<const uint8_t> rest = body.subspan(1);
  std::string text;
  auto append = [&](const std::string& value) {
    if (value.empty()) return;
    if (!text.empty()) text.push_back(' ');
    text += value;
  };
  if (encoding == 0 || encoding == 3) {
    while (!rest.empty()) {
      size_t end = 0;
      while (end < rest.size() && rest[end] != 0) ++end;
      auto value = rest.first(end);
      append(encoding == 0 ? EightBitText(value, ansi) : ansi.fromUtf16(Utf16FromUtf8(value)));
      rest = rest.subspan(end < rest.size() ? end + 1 : end);
    }
  } else if (encoding == 1 || encoding == 2) {
    bool bigEndian = encoding == 2;
    while (rest.size() >= 2) {
      // Each value of UTF-16 with byte order mark may bring its own mark.
      if (encoding == 1 && rest[0] == 0xFF && rest[1] == 0xFE) {
        bigEndian = false;
        rest = rest.subspan(2);
      } else if (encoding == 1 && rest[0] == 0xFE && rest[1] == 0xFF) {
        bigEndian = true;
        rest = rest.subspan(2);
      }
      size_t end = 0;
      while (end + 1 < rest.size() && (rest[end] | rest[end + 1]) != 0) end += 2;
      auto value = rest.first(end);
      append(ansi.fromUtf16(bigEndian ? Utf16FromBE(value) : Utf16FromLE(value)));
      rest = rest.subspan(end + 2 <= rest.size() ? end + 2 : rest.size());
    }
  }
  return text;
}

uint32_t FrameSize(uint8_t version, const uint8_t* frame) {
  if (version == 2)
    return static_cast<uint32_t>(frame[3]) << 16 | static_cast<uint32_t>(frame[4]) << 8 | frame[5];
  uint32_t size = GetBE32(frame + 4);
  // Some 2.4 writers kept the plain sizes of 2.3.
  if (version == 4) SynchSafe(frame + 4, size);
  return size;
}

// Whether a frame of a plausible size starts at pos: its identifier is four
// upper-case letters or digits. An extended header starts with a zero byte.
bool FrameAt(TByteSource& tag, uint64_t pos, uint64_t end, uint8_t version) {
  uint8_t frame[10];
  if (end < pos + 10 || !ReadExact(tag, pos, frame, 10)) return false;
  for (int i = 0; i < 4; ++i)
    if ((frame[i] < 'A' || frame[i] > 'Z') && (frame[i] < '0' || frame[i] > '9')) return false;
  uint32_t size = FrameSize(version, frame);
  return size > 0 && size <= end - pos - 10;
}

// The frames of an ID3v2 tag's bytes between pos and end.
void ReadFrames(TByteSource& tag, uint64_t pos, uint64_t end, uint8_t version, uint8_t flags, TSongTags& tags,
                const TAnsiCodePage& ansi) {
  // Some writers set the extended header flag but wrote no extended header.
  if (version >= 3 && (flags & 0x40) && !FrameAt(tag, pos, end, version)) {
    uint8_t size[4];
    if (!ReadExact(tag, pos, size, 4)) return;
    if (version == 3) {
      pos += 4 + uint64_t{GetBE32(size)};
    } else {
      uint32_t extended = 0;
      if (!SynchSafe(size, extended) || extended < 6) return;
      pos += extended;
    }
  }
  size_t idSize = version == 2 ? 3 : 4;
  size_t headerSize = version == 2 ? 6 : 10;
  for (int n = 0; n < MaxFrames && pos + headerSize <= end; ++n) {
    uint8_t frame[10];
    if (!ReadExact(tag, pos, frame, headerSize) || frame[0] == 0) return;  // padding
    uint32_t size = FrameSize(version, frame);
    uint64_t body = pos + headerSize;
    if (size > end - body) return;  // a frame running past the tag
    pos = body + size;
    std::string id(reinterpret_cast<const char*>(frame), idSize);
    std::string* field = nullptr;
    if (id == "TP1" || id == "TPE1")
      field = &tags.artist;
    else if (id == "TT2" || id == "TIT2")
      field = &tags.title;
    else if (id == "TAL" || id == "TALB")
      field = &tags.album;
    if (!field || !field->empty()) continue;
    uint8_t format = version == 2 ? 0 : frame[9];
    bool unsynchronised = false;
    uint64_t skip = 0;
    if (version == 3) {
      if (format & 0xC0) continue;  // compressed or encrypted
      if (format & 0x20) skip = 1;  // group identifier
    } else if (version == 4) {
      if (format & 0x0C) continue;   // compressed or encrypted
      if (format & 0x40) skip += 1;  // group identifier
      if (format & 0x01) skip += 4;  // data length indicator
      // In 2.4 the sizes count the inserted zeros: each frame is undone alone.
      unsynchronised = (format & 0x02) || (flags & 0x80);
    }
    if (skip >= size) continue;
    size_t textSize = size - skip < MaxTextFrame ? static_cast<size_t>(size - skip) : MaxTextFrame;
    std::vector<uint8_t> text = ReadBlock(tag, body + skip, textSize);
    if (text.size() != textSize) return;
    if (unsynchronised) text = Resynchronise(text);
    *field = FrameText(text, ansi);
  }
}

void ReadId3v2(TByteSource& source, TSongTags& tags, const TAnsiCodePage& ansi) {
  uint8_t header[10];
  if (!ReadExact(source, 0, header, 10) || std::memcmp(header, "ID3", 3) != 0) return;
  uint8_t version = header[3];
  uint8_t flags = header[5];
  uint32_t tagSize = 0;
  if (version < 2 || version > 4 || header[4] == 0xFF || !SynchSafe(header + 6, tagSize)) return;
  if (version == 2 && (flags & 0x40)) return;  // compressed version 2.2 tag: no known scheme
  // The tag may claim more than the file holds; frames are read only within both.
  uint64_t end = 10 + uint64_t{tagSize};
  if (end > source.Size()) end = source.Size();
  if (version == 4 || !(flags & 0x80)) {
    ReadFrames(source, 10, end, version, flags, tags, ansi);
    return;
  }
  // In 2.2 and 2.3 the sizes count the bytes without the inserted zeros, so
  // the whole tag is undone before its frames are walked.
  size_t size = static_cast<size_t>(std::min<uint64_t>(end - 10, MaxUnsynchronisedTag));
  std::vector<uint8_t> plain = Resynchronise(ReadBlock(source, 10, size));
  TMemorySource tag(plain);
  ReadFrames(tag, 0, plain.size(), version, flags, tags, ansi);
}

void ReadId3v1(TByteSource& source, TSongTags& tags, const TAnsiCodePage& ansi) {
  uint64_t size = source.Size();
  if (size < 128) return;
  uint8_t tag[128];
  if (!ReadExact(source, size - 128, tag, 128) || std::memcmp(tag, "TAG", 3) != 0) return;
  auto field = [&](size_t at) { return EightBitText(std::span<const uint8_t>(tag + at, 30), ansi); };
  if (tags.title.empty()) tags.title = field(3);
  if (tags.artist.empty()) tags.artist = field(33);
  if (tags.album.empty()) tags.album = field(63);
}

}  // namespace

std::string DescribeMp3(TByteSource& source, const TAnsiCodePage& ansi) {
  TSongTags tags;
  ReadId3v2(source, tags, ansi);
  ReadId3v1(source, tags, ansi);
  TDescription description(ansi);
  description.Add(tags.artist);
  description.Add(tags.title);
  description.Add(tags.album);
  return description.Text();
}

}  // namespace tarvolin
