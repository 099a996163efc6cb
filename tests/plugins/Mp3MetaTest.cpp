/*
 * Checks DescribeMp3 on files made of an ID3v2 tag, an ID3v1 tag or both. The cases cover the
 * three version 2 layouts and their text encodings, frames that are skipped, version 1 filling
 * fields that version 2 lacks, frame and header flags, and unsynchronisation. Whatever order the
 * frames take, the text reads artist, title, album, as 8-bit text in the code page.
 */
#include <gtest/gtest.h>

#include "SampleFiles.h"
#include "engine/plugins/Mp3Meta.h"

namespace tarvolin {
namespace {

using test::MakeId3v1;
using test::MakeId3v2;
using test::MakeMp3;
using test::TBytes;

std::string Describe(const TBytes& bytes) {
  TMemorySource source(bytes);
  return DescribeMp3(source);
}

TEST(Mp3Meta, Id3v2VersionsAndEncodings) {
  struct TCase {
    const char* name;
    TBytes tag;
    std::string expected;
  } cases[] = {
      {"2.3 Latin-1",
       MakeId3v2(3, {{"TIT2", test::Latin1Frame("Night Song")},
                     {"TPE1", test::Latin1Frame("Quillet")},
                     {"TALB", test::Latin1Frame("Caf\xe9 Tales")}}),
       "Quillet Night Song Caf\xe9 Tales"},
      {"2.3 UTF-16 both orders",
       MakeId3v2(3, {{"TPE1", test::Utf16BomFrame(u"Quillet \u00e9")},
                     {"TIT2", test::Utf16BomFrame(u"Rain", true)}}),
       "Quillet \xe9 Rain"},
      {"2.4 UTF-8 with two artists",
       MakeId3v2(4, {{"TPE1", test::Utf8Frame(std::string("Quillet\0Vorn", 12))},
                     {"TALB", test::Utf8Frame("\xc3\x89t\xc3\xa9")}}),
       "Quillet Vorn \xc9t\xe9"},
      {"2.4 UTF-16 big-endian", MakeId3v2(4, {{"TIT2", TBytes{2, 0, 'S', 0, 'e', 0, 'a'}}}), "Sea"},
      {"2.2 three-letter frames",
       MakeId3v2(2, {{"TT2", test::Latin1Frame("Old Road")},
                     {"TP1", test::Latin1Frame("Quillet")},
                     {"TAL", test::Latin1Frame("Maps")}}),
       "Quillet Old Road Maps"},
      {"other frames skipped",
       MakeId3v2(3, {{"COMM", test::Latin1Frame("eng note")},
                     {"APIC", TBytes(3000, 0xFF)},
                     {"TPE1", test::Latin1Frame("Quillet")}}),
       "Quillet"},
      {"unknown encoding", MakeId3v2(3, {{"TPE1", TBytes{9, 'x', 'y'}}}), ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Describe(MakeMp3(c.tag, {})), c.expected);
  }
}

TEST(Mp3Meta, Id3v1AloneAndAsFallback) {
  TBytes v1 = MakeId3v1("Old Title", "Quillet", "Album One");
  EXPECT_EQ(Describe(MakeMp3({}, v1)), "Quillet Old Title Album One");
  // Version 2 wins field by field; version 1 fills the gaps.
  TBytes v2 = MakeId3v2(3, {{"TPE1", test::Latin1Frame("Vorn")}});
  EXPECT_EQ(Describe(MakeMp3(v2, v1)), "Vorn Old Title Album One");
  // A full 30-character field has no terminating zero.
  TBytes full = MakeId3v1(std::string(30, 't'), "", "");
  EXPECT_EQ(Describe(MakeMp3({}, full)), std::string(30, 't'));
  // Taggers wrote UTF-8 or the local code page into version 1 tags.
  EXPECT_EQ(Describe(MakeMp3({}, MakeId3v1("\xc3\x89t\xc3\xa9", "Quillet\xe9", ""))),
            "Quillet\xe9 \xc9t\xe9");
}

TEST(Mp3Meta, FlaggedFramesAndHeaders) {
  // Version 2.4 frame with a data length indicator and unsynchronisation.
  TBytes tag = MakeId3v2(4, {{"TPE1", TBytes{0, 0, 0, 8, 0, 'Q', 'u', 'i', 0xFF, 0, 'l', 'l'}}});
  tag[10 + 8] = 0;
  // The frame header starts at 10 and its flag bytes are at 8 and 9; 0x03 sets unsynchronisation
  // and the data length indicator.
  tag[10 + 9] = 0x03;
  EXPECT_EQ(Describe(MakeMp3(tag, {})), "Qui\xffll");
  // Some 2.4 writers kept the plain frame sizes of 2.3.
  TBytes plainSize = MakeId3v2(4, {{"TPE1", test::Latin1Frame(std::string(200, 'q'))}});
  // Bytes 6 and 7 of the frame header end its size: 202 as a plain number is 0xCA, whose top bit
  // is set, so it cannot be a synch-safe size.
  plainSize[10 + 6] = 0, plainSize[10 + 7] = 202;
  EXPECT_EQ(Describe(MakeMp3(plainSize, {})), std::string(200, 'q'));
  // A compressed frame is skipped.
  TBytes compressed = MakeId3v2(3, {{"TPE1", test::Latin1Frame("zipped")}});
  // 0x80 in the second flag byte of a 2.3 frame marks it compressed.
  compressed[10 + 9] = 0x80;
  EXPECT_EQ(Describe(MakeMp3(compressed, {})), "");
  // An extended header of version 2.3 is stepped over.
  TBytes extended{'I', 'D', '3', 3, 0, 0x40, 0, 0, 0, 0};
  test::TByteWriter w(true);
  // An extended header of size 6 with no flags and no padding, then a TPE1 frame of five bytes.
  w.U32(6).U16(0).U32(0).Text("TPE1").U32(5).U16(0).Bytes(test::Latin1Frame("Vorn"));
  // The rest is well under 128 bytes, so the last synch-safe size byte holds all of it.
  extended[9] = static_cast<uint8_t>(w.Size());
  extended.insert(extended.end(), w.Data().begin(), w.Data().end());
  EXPECT_EQ(Describe(MakeMp3(extended, {})), "Vorn");
}

TEST(Mp3Meta, UnsynchronisedTagsGiveEveryField) {
  // Each byte-order mark FF FE gets a zero inserted, and so does the 0xFF
  // before the album's terminating zero.
  for (int version : {2, 3, 4}) {
    SCOPED_TRACE(version);
    bool old = version == 2;
    TBytes tag = MakeId3v2(version,
                           {{old ? "TP1" : "TPE1", test::Utf16BomFrame(u"Quillet")},
                            {old ? "TT2" : "TIT2", test::Utf16BomFrame(u"Rain")},
                            {old ? "TAL" : "TALB", test::Latin1Frame("Maps \xff")}},
                           64, true);
    EXPECT_EQ(Describe(MakeMp3(tag, {})), "Quillet Rain Maps \xff");
  }
}

TEST(Mp3Meta, ClaimedExtendedHeaderThatIsNotThere) {
  for (int version : {3, 4}) {
    SCOPED_TRACE(version);
    TBytes tag =
        MakeId3v2(version, {{"TPE1", test::Latin1Frame("Quillet")}, {"TIT2", test::Latin1Frame("Rain")}});
    // The flag claims an extended header, but byte 10 starts the TPE1 frame, and both frames must
    // still be read.
    tag[5] = 0x40;
    EXPECT_EQ(Describe(MakeMp3(tag, {})), "Quillet Rain");
  }
}

}  // namespace
}  // namespace tarvolin
