/*
 * Builds small sample files byte by byte for the metadata plug-in tests: a JPEG with an EXIF block
 * and a comment, MP3s with ID3v2 and ID3v1 tags, an OLE2 compound document with a summary
 * information stream, and a BMP. Each builder appends through a TByteWriter, whose byte order is
 * fixed when it is made, and returns the finished bytes. Offsets and lengths come from the sizes
 * of parts built first, so each file is assembled from the inside out: the TIFF block before its
 * APP1 segment, the frames before the ID3 header, the sector map before the compound file. MakeDoc
 * can also report where it put its structures, so tests can damage them.
 */
#include "SampleFiles.h"

#include <cstdlib>
#include <stdexcept>

namespace tarvolin::test {

TByteWriter& TByteWriter::U8(uint32_t v) {
  bytes_.push_back(static_cast<uint8_t>(v));
  return *this;
}

TByteWriter& TByteWriter::U16(uint32_t v) {
  // Big-endian writes the high byte first: 0x1234 gives 12 34, and little-endian gives 34 12.
  if (bigEndian_) return U8(v >> 8).U8(v);
  return U8(v).U8(v >> 8);
}

TByteWriter& TByteWriter::U32(uint32_t v) {
  if (bigEndian_) return U16(v >> 16).U16(v);
  return U16(v).U16(v >> 16);
}

TByteWriter& TByteWriter::Text(const std::string& text, bool withZero) {
  bytes_.insert(bytes_.end(), text.begin(), text.end());
  if (withZero) bytes_.push_back(0);
  return *this;
}

TByteWriter& TByteWriter::Wide(const std::u16string& text, bool withZero) {
  // Each UTF-16 unit goes low byte first whatever bigEndian_ says, so XP tags and property strings
  // stay little-endian even inside a big-endian writer.
  for (char16_t c : text) U8(c).U8(c >> 8);
  if (withZero) U8(0).U8(0);
  return *this;
}

TByteWriter& TByteWriter::Bytes(const TBytes& bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}

// size is the total length wanted, not an amount to add, and a writer already that long is left as
// it is; callers pass Size() plus the count to append.
TByteWriter& TByteWriter::Pad(size_t size, uint8_t value) {
  if (bytes_.size() < size) bytes_.resize(size, value);
  return *this;
}

void SetLE32(TBytes& bytes, size_t at, uint32_t v) {
  // Overwrites four bytes that already exist, low byte first; at() throws std::out_of_range past
  // the end instead of growing the vector.
  for (int i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<uint8_t>(v >> (8 * i));
}

// ---- JPEG ----

TBytes MakeJpeg(const TJpegSample& sample) {
  struct TEntry {
    uint16_t tag, type;
    TBytes value;
  };
  std::vector<TEntry> entries;
  auto ascii = [&](uint16_t tag, const std::string& text) {
    // Type 2 is ASCII, so the count written later includes the terminating zero; an empty text
    // makes no entry.
    if (!text.empty()) entries.push_back({tag, 2, TByteWriter().Text(text, true).Data()});
  };
  auto wide = [&](uint16_t tag, const std::u16string& text) {
    if (!text.empty()) entries.push_back({tag, 1, TByteWriter().Wide(text).Data()});
  };
  ascii(0x010E, sample.imageDescription);
  ascii(0x013B, sample.artist);
  wide(0x9C9B, sample.xpTitle);
  wide(0x9C9C, sample.xpComment);
  wide(0x9C9D, sample.xpAuthor);
  wide(0x9C9F, sample.xpSubject);

  TByteWriter tiff(sample.bigEndian);
  tiff.Text(sample.bigEndian ? "MM" : "II").U16(42).U32(8);
  tiff.U16(static_cast<uint32_t>(entries.size()));
  // Out-of-line values start after the 8-byte header, the 2-byte count, 12 bytes per entry and the
  // 4-byte next-IFD link: with two entries, 8 + 2 + 24 + 4 = 38.
  uint32_t dataOffset = static_cast<uint32_t>(8 + 2 + 12 * entries.size() + 4);
  TBytes data;
  for (const TEntry& e : entries) {
    tiff.U16(e.tag).U16(e.type).U32(static_cast<uint32_t>(e.value.size()));
    // Values of four bytes or fewer sit in the offset field itself, left-justified and padded with
    // zeros.
    if (e.value.size() <= 4) {
      TBytes inline4 = e.value;
      inline4.resize(4, 0);
      tiff.Bytes(inline4);
    } else {
      // Longer values get an offset into the data area, and a pad zero keeps the next value on an
      // even offset, so an 11-byte value is followed by one zero.
      tiff.U32(dataOffset + static_cast<uint32_t>(data.size()));
      data.insert(data.end(), e.value.begin(), e.value.end());
      if (data.size() % 2) data.push_back(0);
    }
  }
  tiff.U32(0).Bytes(data);  // no next IFD

  TByteWriter jpeg(true);
  jpeg.U8(0xFF).U8(0xD8);
  // APP0 JFIF segment, whose length 16 counts its own two length bytes and the 14 bytes after
  // them.
  jpeg.U8(0xFF).U8(0xE0).U16(16).Text("JFIF", true).U16(0x0101).U8(0).U16(1).U16(1).U8(0).U8(0);
  // APP1 length is 2 for itself, plus 6 for "Exif" and its two zero bytes, plus the TIFF block.
  jpeg.U8(0xFF)
      .U8(0xE1)
      .U16(static_cast<uint32_t>(2 + 6 + tiff.Size()))
      .Text("Exif")
      .U16(0)
      .Bytes(tiff.Data());
  // The COM segment is written only for a non-empty comment, with no terminating zero.
  if (!sample.comment.empty())
    jpeg.U8(0xFF).U8(0xFE).U16(static_cast<uint32_t>(2 + sample.comment.size())).Text(sample.comment);
  // A token frame and scan: the reader stops at the scan.
  jpeg.U8(0xFF).U8(0xC0).U16(11).U8(8).U16(1).U16(1).U8(1).U8(1).U8(0x11).U8(0);
  jpeg.U8(0xFF).U8(0xDA).U16(8).U8(1).U8(1).U8(0).U8(0).U8(0x3F).U8(0);
  jpeg.U8(0x12).U8(0x34).U8(0xFF).U8(0xD9);
  return jpeg.Data();
}

// ---- MP3 ----

TBytes Latin1Frame(const std::string& text) {
  return TByteWriter().U8(0).Text(text, true).Data();
}

TBytes Utf16BomFrame(const std::u16string& text, bool bigEndian) {
  TByteWriter w(bigEndian);
  // Encoding byte 1, then the byte order mark in the writer's order, so FE FF for big-endian and
  // FF FE for little-endian, with each unit and the final zero in that same order.
  w.U8(1).U16(0xFEFF);
  for (char16_t c : text) w.U16(c);
  w.U16(0);
  return w.Data();
}

TBytes Utf8Frame(const std::string& utf8) {
  return TByteWriter().U8(3).Text(utf8).Data();
}

namespace {

void PutSynchSafe(TByteWriter& w, uint32_t v) {
  // Seven bits go in each byte with the top bit clear, so values up to 2^28 - 1 fit; 200 becomes
  // 00 00 01 48.
  w.U8(v >> 21 & 0x7F).U8(v >> 14 & 0x7F).U8(v >> 7 & 0x7F).U8(v & 0x7F);
}

TBytes Unsynchronise(const TBytes& bytes) {
  TBytes out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    out.push_back(bytes[i]);
    // A zero goes after a 0xFF that is the last byte or is followed by 0x00 or by a byte of 0xE0
    // or more, so FF E0 becomes FF 00 E0.
    if (bytes[i] == 0xFF && (i + 1 == bytes.size() || bytes[i + 1] == 0 || bytes[i + 1] >= 0xE0))
      out.push_back(0);
  }
  return out;
}

}  // namespace

TBytes MakeId3v2(int version, const std::vector<TId3Frame>& frames, size_t padding, bool unsynchronised) {
  TByteWriter body(true);
  for (const TId3Frame& frame : frames) {
    TId3Frame f = frame;
    // In 2.4 the frame is unsynchronised before its size is taken, so the size counts the inserted
    // zeros.
    if (unsynchronised && version == 4) f.body = Unsynchronise(f.body);
    uint32_t size = static_cast<uint32_t>(f.body.size());
    body.Text(f.id);
    // Version 2 has a 3-byte big-endian size and no flags, version 3 a plain 4-byte size and two
    // flag bytes, and any other version the 2.4 layout with a synchsafe size.
    if (version == 2)
      body.U8(size >> 16).U16(size);
    else if (version == 3)
      body.U32(size).U16(0);
    else {
      PutSynchSafe(body, size);
      body.U16(0);
    }
    body.Bytes(f.body);
  }
  // Before 2.4 the whole frame area is unsynchronised after the sizes are written, so those sizes
  // count only the original bytes.
  if (unsynchronised && version < 4) body.Data() = Unsynchronise(body.Data());
  // Padding is zeros after the frames, and it counts in the tag size, which leaves out the 10-byte
  // header.
  body.Pad(body.Size() + padding);
  TByteWriter tag(true);
  tag.Text("ID3").U8(version).U8(0).U8(unsynchronised ? 0x80 : 0);
  PutSynchSafe(tag, static_cast<uint32_t>(body.Size()));
  tag.Bytes(body.Data());
  return tag.Data();
}

TBytes MakeId3v1(const std::string& title, const std::string& artist, const std::string& album) {
  TByteWriter w;
  w.Text("TAG");
  // Each field takes 30 zero-filled bytes when its text fits; Pad never cuts, so a longer text
  // runs on into the next field.
  for (const std::string* field : {&title, &artist, &album}) {
    size_t start = w.Size();
    w.Text(*field).Pad(start + 30);
  }
  // Year, a zero-filled 30-byte comment and the genre byte complete the 128 bytes: 3 + 90 + 4 + 30
  // + 1.
  w.Text("2001").Pad(w.Size() + 30).U8(12);
  return w.Data();
}

TBytes MakeMp3(const TBytes& id3v2, const TBytes& id3v1) {
  TByteWriter w(true);
  w.Bytes(id3v2);
  // A few MPEG frame headers' worth of audio.
  for (int i = 0; i < 4; ++i) w.U32(0xFFFB9064).Pad(w.Size() + 413, 0x55);
  w.Bytes(id3v1);
  return w.Data();
}

// ---- OLE2 compound file ----

namespace {

constexpr uint32_t Free = 0xFFFFFFFF, EndOfChain = 0xFFFFFFFE, FatSector = 0xFFFFFFFD;

TBytes SummaryStream(const TDocSample& sample) {
  TByteWriter props;
  struct TProp {
    uint32_t id;
    TBytes value;
  };
  std::vector<TProp> list;
  // Property 1 is the code page: type 2, with the 16-bit value padded to four bytes.
  list.push_back({1, TByteWriter().U32(2).U16(sample.codePage).U16(0).Data()});
  auto text = [&](uint32_t id, const std::string& value) {
    if (value.empty()) return;
    std::u16string wide;  // the 8-bit text read as Latin-1
    for (unsigned char c : value) wide.push_back(c);
    TByteWriter w;
    if (sample.wideStrings) {
      // Type 31 counts characters, including the terminator that Wide writes.
      w.U32(31).U32(static_cast<uint32_t>(wide.size() + 1)).Wide(wide);
    } else if (sample.codePage == 1200) {  // 8-bit type, UTF-16 text counted in bytes
      // With code page 1200, type 30 holds UTF-16 text and its count is in bytes: "ab" gives 6.
      w.U32(30).U32(static_cast<uint32_t>(2 * (wide.size() + 1))).Wide(wide);
    } else {
      w.U32(30).U32(static_cast<uint32_t>(value.size() + 1)).Text(value, true);
    }
    // Each value is padded to a multiple of four bytes, so the offsets that follow stay aligned.
    w.Pad((w.Size() + 3) / 4 * 4);
    list.push_back({id, w.Data()});
  };
  text(2, sample.title);
  text(4, sample.author);
  // Values begin after the section size, the count and one 8-byte id/offset pair per property;
  // with code page, title and author that is 8 + 24 = 32.
  uint32_t offset = static_cast<uint32_t>(8 + 8 * list.size());
  TByteWriter section;
  TBytes values;
  for (const TProp& p : list) {
    values.insert(values.end(), p.value.begin(), p.value.end());
  }
  section.U32(static_cast<uint32_t>(offset + values.size())).U32(static_cast<uint32_t>(list.size()));
  for (const TProp& p : list) {
    section.U32(p.id).U32(offset);
    offset += static_cast<uint32_t>(p.value.size());
  }
  section.Bytes(values);

  TByteWriter stream;
  stream.U16(0xFFFE).U16(0).U32(0x00020005).Pad(24).U32(1);
  stream.Bytes(
      {0xE0, 0x85, 0x9F, 0xF2, 0xF9, 0x4F, 0x68, 0x10, 0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9});
  // The section starts at 48: the 28-byte stream header, then the 16-byte id and this 4-byte
  // offset.
  stream.U32(48).Bytes(section.Data());
  // Enough padding moves the summary stream out of the mini stream and into regular sectors.
  stream.Pad(stream.Size() + sample.summaryPadding);
  return stream.Data();
}

TBytes DirectoryEntry(const std::u16string& name, uint8_t type, uint32_t child, uint32_t right,
                      uint32_t start, uint32_t size) {
  TByteWriter w;
  w.Wide(name).Pad(64).U16(static_cast<uint32_t>((name.size() + 1) * 2)).U8(type).U8(1);
  // Padding to 0x74 leaves the class id, state bits and times zero; then come the start sector and
  // a 64-bit size whose high half is the final zero, 128 bytes in all.
  w.U32(Free).U32(right).U32(child).Pad(0x74).U32(start).U32(size).U32(0);
  return w.Data();
}

}  // namespace

TBytes MakeDoc(const TDocSample& sample, TDocLayout* layout) {
  struct TStream {
    std::u16string name;
    TBytes data;
    uint32_t start = EndOfChain;
  };
  std::vector<TStream> streams;
  streams.push_back({u"WordDocument", TBytes(sample.documentSize, 0x42)});
  streams.push_back({u"\005SummaryInformation", SummaryStream(sample)});

  // Sectors in order: FAT, directory, mini FAT, mini stream, big streams.
  std::vector<uint32_t> fat{FatSector};
  // Reserves consecutive sectors and links them in the FAT; zero sectors add nothing and give
  // EndOfChain.
  auto chain = [&](size_t sectors) {
    uint32_t first = static_cast<uint32_t>(fat.size());
    for (size_t i = 0; i < sectors; ++i)
      fat.push_back(i + 1 < sectors ? static_cast<uint32_t>(fat.size() + 1) : EndOfChain);
    return sectors ? first : EndOfChain;
  };
  TBytes miniStream;
  std::vector<uint32_t> miniFat;
  for (TStream& s : streams) {
    if (s.data.size() >= 4096) continue;
    size_t count = (s.data.size() + 63) / 64;
    // Mini sectors are 64 bytes, rounded up, so 100 bytes take 2.
    s.start = count ? static_cast<uint32_t>(miniFat.size()) : EndOfChain;
    for (size_t i = 0; i < count; ++i)
      miniFat.push_back(i + 1 < count ? static_cast<uint32_t>(miniFat.size() + 1) : EndOfChain);
    miniStream.insert(miniStream.end(), s.data.begin(), s.data.end());
    // Rounding up to whole mini sectors keeps the next stream on a mini sector boundary.
    miniStream.resize(miniFat.size() * 64, 0);
  }
  // Four 128-byte entries fit in a sector, counting the root entry: two streams need (2 + 1 + 3) /
  // 4 = 1.
  uint32_t directory = chain((streams.size() + 1 + 3) / 4);
  // With the defaults this gives FAT 0, directory 1, mini FAT 2, mini stream 3, and the 5000-byte
  // document in sectors 4 to 13.
  uint32_t miniFatStart = chain((miniFat.size() * 4 + 511) / 512);
  uint32_t miniStreamStart = chain((miniStream.size() + 511) / 512);
  for (TStream& s : streams)
    if (s.data.size() >= 4096) s.start = chain((s.data.size() + 511) / 512);
  // One FAT sector holds 128 four-byte entries, so larger samples are refused.
  if (fat.size() > 128) throw std::logic_error("sample too big for one FAT sector");

  TByteWriter file;
  file.Bytes({0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1}).Pad(0x18).U16(0x3E).U16(3).U16(0xFFFE);
  // Sector shifts 9 and 6 give 512-byte sectors and 64-byte mini sectors; then come one FAT
  // sector, the first directory sector and the 4096-byte mini stream cutoff.
  file.U16(9).U16(6).Pad(0x2C).U32(1).U32(directory).U32(0).U32(4096);
  file.U32(miniFat.empty() ? EndOfChain : miniFatStart)
      .U32(static_cast<uint32_t>((miniFat.size() * 4 + 511) / 512));
  // No DIFAT sectors; the first header slot names sector 0 as the FAT, and the 0xFF fill marks the
  // other slots Free.
  file.U32(EndOfChain).U32(0).U32(0);
  file.Pad(512, 0xFF);
  auto sector = [&](const TBytes& bytes, uint8_t fill) {
    file.Bytes(bytes).Pad((file.Size() + 511) / 512 * 512, fill);
  };
  TByteWriter fatBytes;
  for (uint32_t v : fat) fatBytes.U32(v);
  sector(fatBytes.Data(), 0xFF);
  // Entry 0 is the root, whose child is entry 1 and whose data is the mini stream; each stream
  // names the next entry as its right sibling, and the last names Free.
  TByteWriter dir;
  dir.Bytes(DirectoryEntry(u"Root Entry", 5, 1, Free, miniStream.empty() ? EndOfChain : miniStreamStart,
                           static_cast<uint32_t>(miniStream.size())));
  for (size_t i = 0; i < streams.size(); ++i)
    dir.Bytes(DirectoryEntry(streams[i].name, 2, Free,
                             i + 1 < streams.size() ? static_cast<uint32_t>(i + 2) : Free, streams[i].start,
                             static_cast<uint32_t>(streams[i].data.size())));
  while (dir.Size() % 512) dir.Bytes(DirectoryEntry(u"", 0, Free, Free, 0, 0));
  sector(dir.Data(), 0);
  TByteWriter miniFatBytes;
  for (uint32_t v : miniFat) miniFatBytes.U32(v);
  // A sector is skipped exactly where chain reserved none, so the order in the file matches the
  // order in the FAT.
  if (!miniFat.empty()) sector(miniFatBytes.Data(), 0xFF);
  if (!miniStream.empty()) sector(miniStream, 0);
  for (const TStream& s : streams)
    if (s.data.size() >= 4096) sector(s.data, 0);

  if (layout) {
    layout->directorySector = directory;
    layout->miniFatSector = miniFatStart;
    layout->firstMiniStreamSector = miniStreamStart;
    layout->summaryStart = streams[1].start;
    layout->summaryInMiniStream = streams[1].data.size() < 4096;
    // The summary is directory entry 2, after the root and WordDocument; SectorOffset adds one
    // sector to skip the header.
    layout->summaryEntryOffset = SectorOffset(directory) + 2 * 128;
  }
  return file.Data();
}

// ---- BMP ----

TBytes MakeBmp(bool core, int32_t width, int32_t height) {
  uint32_t headerSize = core ? 12 : 40;
  // Rows of 3 bytes per pixel are rounded up to four bytes: width 5 gives 15 bytes, stored as 16.
  uint32_t stride = (static_cast<uint32_t>(std::abs(width)) * 3 + 3) / 4 * 4;
  uint32_t pixels = stride * static_cast<uint32_t>(std::abs(height));
  TByteWriter w;
  w.Text("BM").U32(14 + headerSize + pixels).U32(0).U32(14 + headerSize).U32(headerSize);
  // Width and height are written as given, negative values included; abs is used only for the byte
  // counts.
  if (core)
    w.U16(static_cast<uint32_t>(width)).U16(static_cast<uint32_t>(height)).U16(1).U16(24);
  else
    w.U32(static_cast<uint32_t>(width))
        .U32(static_cast<uint32_t>(height))
        .U16(1)
        .U16(24)
        .U32(0)
        .U32(pixels)
        .U32(2835)
        .U32(2835)
        .U32(0)
        .U32(0);
  w.Pad(w.Size() + pixels, 0x80);
  return w.Data();
}

}  // namespace tarvolin::test
