/*
 * Checks DescribeJpeg on files built by MakeJpeg, each read back through an in-memory source. The
 * cases cover Windows XP tags and classic TIFF tags in both byte orders, the order of values in
 * the description and the dropping of a repeated value, how a long caption shares the room, and
 * the rejection of XP text that is not valid UTF-16 and of offsets that point into the TIFF
 * header.
 */
#include <gtest/gtest.h>

#include "SampleFiles.h"
#include "engine/plugins/JpegMeta.h"

namespace tarvolin {
namespace {

using test::TBytes;
using test::TJpegSample;

std::string Describe(const TBytes& bytes) {
  TMemorySource source(bytes);
  return DescribeJpeg(source);
}

TJpegSample XpSample(bool bigEndian) {
  TJpegSample s;
  s.bigEndian = bigEndian;
  s.xpTitle = u"Old building";
  s.xpSubject = u"Harbour";
  s.xpComment = u"Morning light";
  s.xpAuthor = u"Vorn \u00c5sa";
  return s;
}

TEST(JpegMeta, XpTagsInBothByteOrders) {
  for (bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian);
    // The description is 8-bit text, so Å comes out as the single byte 0xC5.
    EXPECT_EQ(Describe(MakeJpeg(XpSample(bigEndian))), "Old building Harbour Morning light Vorn \xc5sa");
  }
}

TEST(JpegMeta, BothTagFamiliesAreKept) {
  TJpegSample both = XpSample(false);
  both.imageDescription = "Quay at dawn";
  both.artist = "Quillet";
  both.comment = "Harbour";  // the same as the XP subject: said once
  // The order is XP title, description, XP subject, XP comment, XP author, artist; the comment
  // segment's value is left out because the XP subject already gave it.
  EXPECT_EQ(Describe(MakeJpeg(both)), "Old building Quay at dawn Harbour Morning light Vorn \xc5sa Quillet");
  // XP values that are no UTF-16 text no longer hide the classic ones.
  struct TCase {
    const char* name;
    std::u16string damaged;
  } cases[] = {
      {"lone high surrogate",
       u"Tow\xd800"
       u"er"},
      {"lone low surrogate", u"\xdc00Tower"},
      {"control codes", u"T\x0001\x0002"},
      {"non-character", u"\xffffTower"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TJpegSample damaged;
    damaged.xpTitle = c.damaged;
    damaged.imageDescription = "Quay";
    damaged.xpAuthor = c.damaged;
    damaged.artist = "Quillet";
    // The damaged XP values are dropped whole rather than in part, and the classic description and
    // artist take their place.
    EXPECT_EQ(Describe(MakeJpeg(damaged)), "Quay Quillet");
  }
}

TEST(JpegMeta, LongCaptionLeavesRoomForTheArtist) {
  TJpegSample sample;
  std::string caption;
  while (caption.size() < 330) caption += "harbour ";
  sample.imageDescription = caption;
  sample.artist = "Quillet";
  std::string text = Describe(MakeJpeg(sample));
  EXPECT_LE(text.size(), MaxDescription);
  EXPECT_EQ(text.substr(0, 16), "harbour harbour ");
  // The caption is cut, yet the artist still ends the text.
  EXPECT_EQ(text.substr(text.size() - 8), " Quillet");
}

TEST(JpegMeta, OffsetsIntoTheTiffHeaderAreRejected) {
  // In the file: the TIFF block at 30, IFD0 at 38, its first entry (the
  // description) at 40 with its value offset at 48.
  const size_t ifdOffset = 30 + 4, valueOffset = 48;
  for (bool bigEndian : {false, true}) {
    // Offsets 0, 4 and 7 all fall inside the 8-byte TIFF header itself.
    for (uint32_t offset : {0u, 4u, 7u}) {
      SCOPED_TRACE(std::to_string(bigEndian) + " offset " + std::to_string(offset));
      TJpegSample sample;
      sample.bigEndian = bigEndian;
      sample.imageDescription = "Tower at dusk";
      sample.artist = "Quillet";
      TBytes good = MakeJpeg(sample);
      auto damaged = [&](size_t at) {
        TBytes bytes = good;
        for (int i = 0; i < 4; ++i)
          bytes[at + i] = static_cast<uint8_t>(offset >> (bigEndian ? 24 - 8 * i : 8 * i));
        return Describe(bytes);
      };
      // A bad value offset loses only the description, while a bad IFD0 offset loses the whole
      // directory, the artist included.
      EXPECT_EQ(damaged(valueOffset), "Quillet");
      EXPECT_EQ(damaged(ifdOffset), "");
    }
  }
}

TEST(JpegMeta, ClassicTagsAndCommentSegment) {
  struct TCase {
    TJpegSample sample;
    std::string expected;
  } cases[] = {
      {{false, "Tower", "Quillet", {}, {}, {}, {}, "dusk"}, "Tower dusk Quillet"},
      {{true, "Tower", "", {}, {}, {}, {}, ""}, "Tower"},
      {{false, "", "", {}, {}, {}, {}, "only a comment"}, "only a comment"},
      {{false, "", "", {}, {}, {}, u"Vorn", ""}, "Vorn"},
      {{false, "ab", "", {}, {}, {}, {}, ""}, "ab"},  // short enough to sit inside its entry
      {{false, "Caf\xc3\xa9", "", {}, {}, {}, {}, "na\xefve"}, "Caf\xe9 na\xefve"},  // UTF-8, then ANSI
      {{false, "", "", {}, {}, {}, {}, ""}, ""},
  };
  for (const TCase& c : cases) EXPECT_EQ(Describe(MakeJpeg(c.sample)), c.expected);
}

TEST(JpegMeta, OtherFilesGiveNothing) {
  EXPECT_EQ(Describe({}), "");
  EXPECT_EQ(Describe({0xFF}), "");
  EXPECT_EQ(Describe({'G', 'I', 'F', '8', '9', 'a'}), "");
  // Start and end markers alone make a JPEG with no metadata, which also gives nothing.
  EXPECT_EQ(Describe({0xFF, 0xD8, 0xFF, 0xD9}), "");
}

}  // namespace
}  // namespace tarvolin
