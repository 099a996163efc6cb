// Damaged and hostile files: the readers must give an empty or partial
// description and never read outside the file or allocate by a lying size.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <set>
#include <sstream>

#include "SampleFiles.h"
#include "engine/plugins/BmpMeta.h"
#include "engine/plugins/DocMeta.h"
#include "engine/plugins/JpegMeta.h"
#include "engine/plugins/Mp3Meta.h"

namespace tarvolin {
namespace {

using test::TBytes;
using TReader = std::function<std::string(TByteSource&)>;

// A fresh TMemorySource over the bytes lives only for this call, so each reading of the same bytes
// starts from the same state.
std::string ReadWith(const TReader& reader, const TBytes& bytes) {
  TMemorySource source(bytes);
  return reader(source);
}

// One well-formed file of one kind, with the reader for that kind; the tests below damage these
// bytes and compare the result with what the reader gives for the intact file.
struct TSample {
  const char* name;
  TReader reader;
  TBytes bytes;
};

std::vector<TSample> Samples() {
  test::TJpegSample jpeg;
  jpeg.xpTitle = u"Old building";
  jpeg.xpAuthor = u"Vorn";
  jpeg.comment = "harbour";
  jpeg.artist = "Quillet";
  // The copy differs only in TIFF byte order, so both orders are checked against the same words.
  test::TJpegSample jpegBig = jpeg;
  jpegBig.bigEndian = true;
  TBytes v2 =
      test::MakeId3v2(3, {{"TPE1", test::Latin1Frame("Quillet")}, {"TIT2", test::Utf16BomFrame(u"Rain")}});
  TBytes v24 = test::MakeId3v2(4, {{"TALB", test::Utf8Frame("Maps")}});
  TBytes v22 = test::MakeId3v2(2, {{"TP1", test::Latin1Frame("Quillet")}});
  TBytes v23Unsynchronised = test::MakeId3v2(
      3, {{"TPE1", test::Utf16BomFrame(u"Quillet")}, {"TIT2", test::Utf16BomFrame(u"Rain")}}, 64, true);
  TBytes v22Unsynchronised = test::MakeId3v2(2, {{"TT2", test::Utf16BomFrame(u"Rain")}}, 64, true);
  TBytes v23NoExtended = test::MakeId3v2(3, {{"TPE1", test::Latin1Frame("Quillet")}});
  // Byte 5 of an ID3v2 header holds the flags, and 0x40 claims an extended header that this tag
  // does not contain.
  v23NoExtended[5] = 0x40;
  TBytes v1 = test::MakeId3v1("Rain", "Quillet", "Maps");
  // The lambdas give the four Describe functions one TReader signature, so samples of every kind
  // run through the same loops.
  auto jpegReader = [](TByteSource& s) { return DescribeJpeg(s); };
  auto mp3Reader = [](TByteSource& s) { return DescribeMp3(s); };
  auto docReader = [](TByteSource& s) { return DescribeDoc(s); };
  auto bmpReader = [](TByteSource& s) { return DescribeBmp(s); };
  return {
      {"jpeg", jpegReader, test::MakeJpeg(jpeg)},
      {"jpeg big-endian", jpegReader, test::MakeJpeg(jpegBig)},
      {"mp3 2.3", mp3Reader, test::MakeMp3(v2, {})},
      {"mp3 2.4 and 1", mp3Reader, test::MakeMp3(v24, v1)},
      {"mp3 2.2", mp3Reader, test::MakeMp3(v22, {})},
      {"mp3 2.3 unsynchronised", mp3Reader, test::MakeMp3(v23Unsynchronised, {})},
      {"mp3 2.2 unsynchronised", mp3Reader, test::MakeMp3(v22Unsynchronised, {})},
      {"mp3 2.3 without its extended header", mp3Reader, test::MakeMp3(v23NoExtended, {})},
      {"mp3 1", mp3Reader, test::MakeMp3({}, v1)},
      {"doc", docReader, test::MakeDoc({"Plans", "Vorn", false, 1252, 0, 100})},
      {"doc wide", docReader, test::MakeDoc({"Plans", "Vorn", true})},
      {"doc big stream", docReader, test::MakeDoc({"Plans", "Vorn", false, 1252, 4500, 0})},
      {"bmp core", bmpReader, test::MakeBmp(true, 32, 32)},
      {"bmp info", bmpReader, test::MakeBmp(false, 32, 32)},
  };
}

// Splitting into a set on whitespace means that word order and repeated words don't count.
std::set<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::set<std::string> words;
  for (std::string w; in >> w;) words.insert(w);
  return words;
}

// A damaged file may lose words of its description but never gains any.
void ExpectPartOf(const std::string& result, const std::string& full) {
  // Every description, damaged or not, must keep to MaxDescription.
  EXPECT_LE(result.size(), MaxDescription);
  std::set<std::string> all = Words(full);
  for (const std::string& w : Words(result)) EXPECT_TRUE(all.count(w)) << w << " not in " << full;
}

// For each sample, every prefix is described, from 0 bytes up to one byte short of the whole file.
TEST(HostileFiles, EveryTruncation) {
  for (const TSample& s : Samples()) {
    SCOPED_TRACE(s.name);
    std::string full = ReadWith(s.reader, s.bytes);
    // Guards the sample itself: an empty full description would give no words to compare against,
    // so the checks below would say nothing.
    ASSERT_FALSE(full.empty());
    for (size_t n = 0; n < s.bytes.size(); ++n) {
      std::string part = ReadWith(s.reader, TBytes(s.bytes.begin(), s.bytes.begin() + n));
      ExpectPartOf(part, full);
      // HasFailure sees any failure so far in the test, so the first bad cut reports its length
      // and ends the whole test rather than logging one failure for each prefix.
      if (HasFailure()) {
        ADD_FAILURE() << "cut at " << n;
        return;
      }
    }
  }
}

TEST(HostileFiles, RandomByteFlips) {
  // A fixed seed makes every run damage the same bytes, so a failure can be repeated.
  std::mt19937 random(20261212);
  for (const TSample& s : Samples()) {
    SCOPED_TRACE(s.name);
    for (int round = 0; round < 1500; ++round) {
      TBytes bytes = s.bytes;
      // Each round sets one to eight bytes, and each sample gets 1500 rounds.
      int flips = 1 + static_cast<int>(random() % 8);
      for (int i = 0; i < flips; ++i) {
        size_t at = random() % bytes.size();
        // Mostly near the start, where the headers and tables are.
        if (random() % 2) at %= std::min<size_t>(bytes.size(), 700);
        // One write in three sets 0xFF, which makes a length or count as large as one byte can
        // make it; the other writes take the low byte of a random number.
        bytes[at] = static_cast<uint8_t>(random() % 3 == 0 ? 0xFF : random());
      }
      // Flipped bytes may even add words, so only the size is checked; the reader must also return
      // without crashing.
      EXPECT_LE(ReadWith(s.reader, bytes).size(), MaxDescription);
    }
  }
}

// Reports a size of a terabyte: the sample's bytes, then zeros. A reader that
// trusted a size to allocate or read would fail here.
class THugeSource final : public TByteSource {
 public:
  explicit THugeSource(const TBytes& bytes) : bytes_(bytes) {}
  // 2 to the power 40, a terabyte.
  uint64_t Size() const override { return uint64_t{1} << 40; }
  size_t ReadAt(uint64_t offset, void* buffer, size_t count) override {
    // Any single read above 16 MiB means the reader sized the read from a field in the file.
    EXPECT_LE(count, size_t{16} << 20) << "read of " << count << " bytes";
    // Bytes past the sample read as zeros, and every read reports the full count, so only the
    // reader's own limits can stop it.
    std::memset(buffer, 0, count);
    if (offset < bytes_.size())
      std::memcpy(buffer, bytes_.data() + offset, std::min(count, bytes_.size() - offset));
    return count;
  }

 private:
  // The source holds a reference, so the sample's bytes must outlive it, as they do inside the
  // test loop.
  const TBytes& bytes_;
};

// The result from the terabyte source may lose words compared with the plain description, but it
// may not gain any.
TEST(HostileFiles, HugeFilesAreReadPieceByPiece) {
  for (const TSample& s : Samples()) {
    SCOPED_TRACE(s.name);
    THugeSource source(s.bytes);
    ExpectPartOf(s.reader(source), ReadWith(s.reader, s.bytes));
  }
}

TEST(HostileFiles, JpegLyingLengthsAndOffsets) {
  test::TJpegSample sample;
  sample.xpTitle = u"building";
  TBytes good = test::MakeJpeg(sample);
  // Offsets in the file: APP0 at 2 (18 bytes), APP1 at 20, its length at 22,
  // the TIFF block at 30; IFD0 at TIFF + 8 with its count, then the entry.
  const size_t app1 = 20, tiff = 30, ifd = tiff + 8, entry = ifd + 2;
  // The byte after offset 20 must be the APP1 marker 0xE1, which checks that the builder still
  // lays out the file as the offsets above assume.
  ASSERT_EQ(good[app1 + 1], 0xE1);
  auto damaged = [&](const std::function<void(TBytes&)>& damage) {
    TBytes bytes = good;
    damage(bytes);
    TMemorySource source(bytes);
    return DescribeJpeg(source);
  };
  // The undamaged copy gives the title, so each empty result below comes from its one damage
  // alone.
  EXPECT_EQ(damaged([](TBytes&) {}), "building");
  EXPECT_EQ(damaged([&](TBytes& b) { b[app1 + 2] = 0xFF, b[app1 + 3] = 0xFF; }), "");  // segment past the end
  EXPECT_EQ(damaged([&](TBytes& b) { b[app1 + 2] = 0, b[app1 + 3] = 1; }), "");        // length below 2
  // This sample is little-endian, so SetLE32 writes TIFF fields as the reader sees them: tiff + 4
  // is the IFD0 offset, and entry + 4 and entry + 8 are the entry's value count and value offset.
  EXPECT_EQ(damaged([&](TBytes& b) { test::SetLE32(b, tiff + 4, 0xFFFFFFF0); }), "");  // IFD past the end
  EXPECT_EQ(damaged([&](TBytes& b) { b[ifd] = 0xFF, b[ifd + 1] = 0xFF; }), "");        // entry count
  EXPECT_EQ(damaged([&](TBytes& b) { test::SetLE32(b, entry + 4, 0x7FFFFFFF); }), "");  // value count
  EXPECT_EQ(damaged([&](TBytes& b) { test::SetLE32(b, entry + 8, 0xFFFFFFFC); }), "");  // value offset
  EXPECT_EQ(damaged([&](TBytes& b) { b[tiff] = 'X'; }), "");                            // byte order
}

TEST(HostileFiles, Mp3LyingSizes) {
  // The 10-byte ID3v2 header has the version at 3, the flags at 5 and a synch-safe size at 6 to 9,
  // in which each byte carries only seven bits.
  TBytes tag = test::MakeId3v2(3, {{"TPE1", test::Latin1Frame("Quillet")}});
  auto damaged = [&](const std::function<void(TBytes&)>& damage) {
    TBytes bytes = test::MakeMp3(tag, {});
    damage(bytes);
    TMemorySource source(bytes);
    return DescribeMp3(source);
  };
  EXPECT_EQ(damaged([](TBytes&) {}), "Quillet");
  // A tag claiming 256 MB is read only as far as the file goes.
  EXPECT_EQ(damaged([](TBytes& b) { b[6] = b[7] = b[8] = b[9] = 0x7F; }), "Quillet");
  // Flag 0x80 adds unsynchronisation to the same oversized tag.
  EXPECT_EQ(damaged([](TBytes& b) { b[5] = 0x80, b[6] = b[7] = b[8] = b[9] = 0x7F; }), "Quillet");
  EXPECT_EQ(damaged([](TBytes& b) { b[6] = 0x80; }), "");                       // size not synch-safe
  EXPECT_EQ(damaged([](TBytes& b) { b[3] = 5; }), "");                          // unknown version
  // The first frame's size starts at 14; 0xFFFFFF7F written little-endian gives the bytes 7F FF FF
  // FF, which version 2.3 reads big-endian as 0x7FFFFFFF, about two gigabytes.
  EXPECT_EQ(damaged([](TBytes& b) { test::SetLE32(b, 14, 0xFFFFFF7F); }), "");  // frame past the tag
  // With the extended-header flag set, byte 10 starts that header's size, and 0x7F there makes it
  // far larger than the tag.
  EXPECT_EQ(damaged([](TBytes& b) { b[5] = 0x40, b[10] = 0x7F; }), "");         // extended header past it
}

// Each case damages one table or field of a compound file and expects an empty description: a loop
// must not hang the reader, and a lying size or index must not be followed.
TEST(HostileFiles, DocLyingTablesAndLoops) {
  test::TDocLayout mini, big;
  TBytes miniDoc = test::MakeDoc({"Plans", "Vorn"}, &mini);
  TBytes bigDoc = test::MakeDoc({"Plans", "Vorn", false, 1252, 5000}, &big);
  // These checks make sure that the useBig choice really separates a summary kept in the mini
  // stream from one held in sectors of its own.
  ASSERT_TRUE(mini.summaryInMiniStream);
  ASSERT_FALSE(big.summaryInMiniStream);
  // The FAT lies in sector 0, so the next link of sector k is the four bytes at fat + 4 * k.
  const size_t fat = test::SectorOffset(0);
  auto describe = [](const TBytes& bytes) {
    TMemorySource source(bytes);
    return DescribeDoc(source);
  };
  struct TCase {
    const char* name;
    bool useBig;
    std::function<void(TBytes&, const test::TDocLayout&)> damage;
  } cases[] = {
      {"summary chain loops", true,
       [&](TBytes& b, const auto& l) { test::SetLE32(b, fat + 4 * (l.summaryStart + 1), l.summaryStart); }},
      {"summary chain ends early", true,
       [&](TBytes& b, const auto& l) { test::SetLE32(b, fat + 4 * l.summaryStart, 0xFFFFFFFE); }},
      {"summary chain leaves the file", true,
       [&](TBytes& b, const auto& l) { test::SetLE32(b, fat + 4 * l.summaryStart, 100000); }},
      {"directory chain loops", false,
       [&](TBytes& b, const auto& l) { test::SetLE32(b, fat + 4 * l.directorySector, l.directorySector); }},
      {"mini chain loops", false,
       [&](TBytes& b, const auto& l) {
         // The mini FAT links mini sectors the way the FAT links sectors; here the summary's first
         // mini sector names itself as next.
         test::SetLE32(b, test::SectorOffset(l.miniFatSector) + 4 * l.summaryStart, l.summaryStart);
       }},
      {"mini sector past the mini FAT", false,
       [&](TBytes& b, const auto& l) { test::SetLE32(b, l.summaryEntryOffset + 0x74, 0x00FFFFFF); }},
      {"huge stream size", false,
       [&](TBytes& b, const auto& l) { test::SetLE32(b, l.summaryEntryOffset + 0x78, 0xFFFFFFF0); }},
      {"huge FAT sector count", false, [&](TBytes& b, const auto&) { test::SetLE32(b, 0x2C, 0x10000000); }},
      {"huge mini FAT", false, [&](TBytes& b, const auto&) { test::SetLE32(b, 0x40, 0x00FFFFFF); }},
      {"bad sector size", false, [&](TBytes& b, const auto&) { b[0x1E] = 30; }},
      {"FAT sector outside the file", false,
       [&](TBytes& b, const auto&) { test::SetLE32(b, 0x4C, 0x7FFFFFFF); }},
      {"summary not linked from the root", false,
       [&](TBytes& b, const auto& l) {
         // Offset 128 is the second 128-byte directory entry; setting its field at 0x48 to all
         // ones, the compound format's value for no entry, means the tree walk from the root can
         // no longer reach the summary.
         test::SetLE32(b, test::SectorOffset(l.directorySector) + 128 + 0x48, ~0u);
       }},
      {"root entry is no root", false,
       [&](TBytes& b, const auto& l) { b[test::SectorOffset(l.directorySector) + 0x42] = 2; }},
  };
  // Each case damages its own copy, so the damages never add up.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TBytes bytes = c.useBig ? bigDoc : miniDoc;
    c.damage(bytes, c.useBig ? big : mini);
    EXPECT_EQ(describe(bytes), "");
  }
}

TEST(HostileFiles, DocDifatChainLoops) {
  // A file big enough to need more FAT sectors than the header lists: the
  // rest come from the DIFAT chain, whose one sector names itself as next.
  TBytes doc = test::MakeDoc({"Plans", "Vorn"});
  // The header lists 109 FAT sectors, and one 512-byte DIFAT sector lists 127 more, with its last
  // four bytes at 508 naming the next DIFAT sector; asking for 109 + 127 + 1 = 237 makes the
  // reader go past the first DIFAT sector.
  const uint32_t difat = 40000;
  // The file grows so that the DIFAT sector at 40000 lies inside it.
  doc.resize(test::SectorOffset(difat + 1), 0);
  const uint32_t fatSectors = 109 + 127 + 1;
  // Header slots 1 to 108 all name sector 0, so every listed FAT sector is one that really exists.
  for (uint32_t i = 1; i < 109; ++i) test::SetLE32(doc, 0x4C + 4 * i, 0);
  test::SetLE32(doc, 0x2C, fatSectors);
  test::SetLE32(doc, 0x44, difat);
  // Two DIFAT sectors are claimed, so the reader must follow the next link once.
  test::SetLE32(doc, 0x48, 2);
  test::SetLE32(doc, test::SectorOffset(difat) + 508, difat);
  TMemorySource source(doc);
  EXPECT_EQ(DescribeDoc(source), "");
  // Pointing on to a sector that ends the chain properly gives the description.
  test::SetLE32(doc, test::SectorOffset(difat) + 508, difat - 1);
  TMemorySource fixed(doc);
  EXPECT_EQ(DescribeDoc(fixed), "Plans Vorn");
}

TEST(HostileFiles, DocLyingPropertySet) {
  test::TDocLayout layout;
  TBytes good = test::MakeDoc({"Plans", "Vorn", false, 1252, 0, 0}, &layout);
  // The summary stream is the first thing in the mini stream.
  const size_t stream = test::SectorOffset(layout.firstMiniStreamSector);
  // Per the property set layout, the stream header holds the format id at 28 and the section
  // offset at 44; the section at 48 starts with its size, then the property count at +4 and
  // id/offset pairs from +8.
  const size_t section = stream + 48;
  auto damaged = [&](const std::function<void(TBytes&)>& damage) {
    TBytes bytes = good;
    damage(bytes);
    TMemorySource source(bytes);
    return DescribeDoc(source);
  };
  EXPECT_EQ(damaged([](TBytes&) {}), "Plans Vorn");
  EXPECT_EQ(damaged([&](TBytes& b) { test::SetLE32(b, stream + 44, 0xFFFFFF00); }), "");  // section offset
  EXPECT_EQ(damaged([&](TBytes& b) { test::SetLE32(b, section + 4, 0x40000000); }), "");  // property count
  EXPECT_EQ(damaged([&](TBytes& b) { b[stream + 28] ^= 1; }), "");                        // other format id
  // Title's offset past the end, then its length past the end: the author stays.
  EXPECT_EQ(damaged([&](TBytes& b) { test::SetLE32(b, section + 8 + 8 + 4, 0xFFFFFFF0); }), "Vorn");
  EXPECT_EQ(damaged([&](TBytes& b) {
              // Only the low byte of the little-endian offset is read, which is the whole offset
              // while the title lies within the first 256 bytes of the section; the length is the
              // four bytes after the property's type.
              uint32_t at = b[section + 8 + 8 + 4];
              test::SetLE32(b, section + at + 4, 0xFFFFFFF0);
            }),
            "Vorn");
}

}  // namespace
}  // namespace tarvolin
