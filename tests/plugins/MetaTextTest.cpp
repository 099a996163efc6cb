#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/plugins/MetaText.h"

namespace tarvolin {
namespace {

std::u16string FromUtf8(const std::string& text) {
  return Utf16FromUtf8(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

TEST(MetaText, Windows1252KeepsWesternLettersAndMarksTheRest) {
  EXPECT_EQ(Windows1252FromUtf16(u"Caf\u00e9 \u20ac5 \u2014 ok"),
            "Caf\xe9 \x80"
            "5 \x97 ok");
  EXPECT_EQ(Windows1252FromUtf16(u"\u6771\u4eac"), "??");
  // One character outside the basic plane is one mark, not two.
  EXPECT_EQ(Windows1252FromUtf16(u"a\U0001F600b"), "a?b");
  EXPECT_EQ(Windows1252FromUtf16(u"\u0081"), "?");
}

TEST(MetaText, Utf8DecodingReplacesBrokenSequences) {
  EXPECT_EQ(FromUtf8("Quillet \xc3\xa9t\xc3\xa9"), u"Quillet \u00e9t\u00e9");
  EXPECT_EQ(FromUtf8("\xf0\x9f\x98\x80"), u"\U0001F600");
  EXPECT_EQ(FromUtf8("a\xc3"), u"a\ufffd");                    // cut short
  EXPECT_EQ(FromUtf8("a\xc0\xaf"), u"a\ufffd\ufffd");          // over-long form
  EXPECT_EQ(FromUtf8("\xed\xa0\x80"), u"\ufffd\ufffd\ufffd");  // surrogate
  EXPECT_EQ(FromUtf8("ab\0cd"), u"ab");
}

TEST(MetaText, EightBitTextTakesUtf8OnlyWhenItIsUtf8) {
  auto text = [](const std::string& bytes) {
    return EightBitText(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                        Windows1252FromUtf16);
  };
  EXPECT_EQ(text("Caf\xc3\xa9"), "Caf\xe9");
  EXPECT_EQ(text("Caf\xe9 \x80"), "Caf\xe9 \x80");  // the code page's own bytes stay
  EXPECT_EQ(text("plain\0rest"), "plain");
}

TEST(MetaText, Utf16DecodingStopsAtZeroAndOddByte) {
  std::vector<uint8_t> le{'V', 0, 'o', 0, 0, 0, 'x', 0};
  EXPECT_EQ(Utf16FromLE(le), u"Vo");
  std::vector<uint8_t> be{0, 'V', 0, 'o', 0};
  EXPECT_EQ(Utf16FromBE(be), u"Vo");
}

TEST(MetaText, DescriptionJoinsCleansAndLimits) {
  TDescription d;
  d.Add("  Red\tbuilding \r\n at night ");
  d.Add("");
  d.Add("   ");
  d.Add("building at");  // already there word for word
  d.Add("Vorn");
  EXPECT_EQ(d.Text(), "Red building at night Vorn");

  TDescription longOne;
  longOne.Add(std::string(200, 'a'));
  longOne.Add(std::string(58, 'b') + " " + std::string(100, 'c'));
  EXPECT_EQ(longOne.Text().size(), MaxDescription - 1);  // the cut leaves no trailing blank
  longOne.Add("more");
  EXPECT_EQ(longOne.Text().size(), MaxDescription - 1);
}

}  // namespace
}  // namespace tarvolin
