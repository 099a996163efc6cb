// Hand-built files of the formats the metadata plug-ins read, shared by the
// parser tests and the tests of the built DLLs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvolin::test {

using TBytes = std::vector<uint8_t>;

// Appends values in either byte order and raw text.
class TByteWriter {
 public:
  explicit TByteWriter(bool bigEndian = false) : bigEndian_(bigEndian) {}
  TByteWriter& U8(uint32_t v);
  TByteWriter& U16(uint32_t v);
  TByteWriter& U32(uint32_t v);
  TByteWriter& Text(const std::string& text, bool withZero = false);
  TByteWriter& Wide(const std::u16string& text, bool withZero = true);  // always little-endian
  TByteWriter& Bytes(const TBytes& bytes);
  TByteWriter& Pad(size_t size, uint8_t value = 0);  // up to size bytes in all
  size_t Size() const { return bytes_.size(); }
  TBytes& Data() { return bytes_; }

 private:
  bool bigEndian_;
  TBytes bytes_;
};

void SetLE32(TBytes& bytes, size_t at, uint32_t v);

struct TJpegSample {
  bool bigEndian = false;
  std::string imageDescription, artist;  // 8-bit EXIF tags
  std::u16string xpTitle, xpSubject, xpComment, xpAuthor;
  std::string comment;  // the COM segment
};
TBytes MakeJpeg(const TJpegSample& sample);

struct TId3Frame {
  std::string id;  // TPE1 or TP1 and so on
  TBytes body;     // encoding byte and text
};
// Text frame bodies in the ID3 encodings.
TBytes Latin1Frame(const std::string& text);
TBytes Utf16BomFrame(const std::u16string& text, bool bigEndian = false);
TBytes Utf8Frame(const std::string& utf8);
// An ID3v2 tag of the version (2, 3 or 4) with padding. Unsynchronised, a
// zero follows every 0xFF that could be taken for a sync: over the whole tag
// in 2.2 and 2.3, whose frame sizes do not count the zeros, and frame by
// frame in 2.4, whose sizes do.
TBytes MakeId3v2(int version, const std::vector<TId3Frame>& frames, size_t padding = 64,
                 bool unsynchronised = false);
TBytes MakeId3v1(const std::string& title, const std::string& artist, const std::string& album);
TBytes MakeMp3(const TBytes& id3v2, const TBytes& id3v1);

struct TDocSample {
  std::string title, author;
  bool wideStrings = false;  // VT_LPWSTR instead of VT_LPSTR
  uint16_t codePage = 1252;
  size_t summaryPadding = 0;   // makes the stream 4096 bytes or more: regular sectors
  size_t documentSize = 5000;  // a WordDocument stream beside it
};
// Where the writer put things, for the tests that damage them.
struct TDocLayout {
  uint32_t directorySector = 0, miniFatSector = 0, firstMiniStreamSector = 0;
  uint32_t summaryStart = 0;  // first (mini) sector of the summary stream
  bool summaryInMiniStream = true;
  size_t summaryEntryOffset = 0;  // file offset of its directory entry
};
TBytes MakeDoc(const TDocSample& sample, TDocLayout* layout = nullptr);
inline size_t SectorOffset(uint32_t sector) {
  return (size_t{sector} + 1) * 512;
}

// A bitmap with a BITMAPCOREHEADER (core) or BITMAPINFOHEADER, 24 bits.
TBytes MakeBmp(bool core, int32_t width, int32_t height);

}  // namespace tarvolin::test
