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
  s.imageDescription = "Ignored description";
  s.artist = "Ignored artist";
  s.comment = "Ignored comment";
  return s;
}

TEST(JpegMeta, XpTagsInBothByteOrders) {
  for (bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian);
    EXPECT_EQ(Describe(MakeJpeg(XpSample(bigEndian))), "Old building Harbour Morning light Vorn \xc5sa");
  }
}

TEST(JpegMeta, ClassicTagsAndCommentSegmentStandIn) {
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
  EXPECT_EQ(Describe({0xFF, 0xD8, 0xFF, 0xD9}), "");
}

}  // namespace
}  // namespace tarvolin
