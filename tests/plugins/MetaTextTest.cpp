/*
 * Tests the text helpers that the readers share. It covers UTF-16 to Windows-1252 conversion,
 * UTF-8 and UTF-16 decoding, the choice between UTF-8 and the ANSI code page for 8-bit text, and
 * TDescription. TDescription is fed values through Add and read through Text, and the cases pin
 * down how it collapses blanks, drops a phrase already present, shares the room among values and
 * keeps double-byte characters whole.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/plugins/MetaText.h"

namespace tarvolin {
namespace {

std::u16string FromUtf8(const std::string& text) {
  // The string's chars are viewed as bytes, with no copy made.
  return Utf16FromUtf8(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

TEST(MetaText, Windows1252KeepsWesternLettersAndMarksTheRest) {
  // é, € and the em dash all have bytes in 1252; the literal is split so that "5" is not read as
  // part of the \x80 escape.
  EXPECT_EQ(Windows1252FromUtf16(u"Caf\u00e9 \u20ac5 \u2014 ok"),
            "Caf\xe9 \x80"
            "5 \x97 ok");
  EXPECT_EQ(Windows1252FromUtf16(u"\u6771\u4eac"), "??");
  // One character outside the basic plane is one mark, not two.
  EXPECT_EQ(Windows1252FromUtf16(u"a\U0001F600b"), "a?b");
  // U+0081 is below 0x100 but has no character in the code page, so it is marked.
  EXPECT_EQ(Windows1252FromUtf16(u"\u0081"), "?");
}

TEST(MetaText, Utf8DecodingReplacesBrokenSequences) {
  EXPECT_EQ(FromUtf8("Quillet \xc3\xa9t\xc3\xa9"), u"Quillet \u00e9t\u00e9");
  EXPECT_EQ(FromUtf8("\xf0\x9f\x98\x80"), u"\U0001F600");
  EXPECT_EQ(FromUtf8("a\xc3"), u"a\ufffd");                    // cut short
  // Each byte of the over-long form is replaced on its own, which gives two marks.
  EXPECT_EQ(FromUtf8("a\xc0\xaf"), u"a\ufffd\ufffd");          // over-long form
  // ED A0 80 would encode a UTF-16 surrogate, which UTF-8 may not carry, so all three bytes are
  // replaced.
  EXPECT_EQ(FromUtf8("\xed\xa0\x80"), u"\ufffd\ufffd\ufffd");  // surrogate
  EXPECT_EQ(FromUtf8("ab\0cd"), u"ab");
}

TEST(MetaText, EightBitTextTakesUtf8OnlyWhenItIsUtf8) {
  auto text = [](const std::string& bytes) {
    return EightBitText(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                        TAnsiCodePage{});
  };
  // Valid UTF-8 is decoded and written in the code page, so C3 A9 becomes E9.
  EXPECT_EQ(text("Caf\xc3\xa9"), "Caf\xe9");
  EXPECT_EQ(text("Caf\xe9 \x80"), "Caf\xe9 \x80");  // the code page's own bytes stay
  EXPECT_EQ(text("plain\0rest"), "plain");
}

TEST(MetaText, Utf16DecodingStopsAtZeroAndOddByte) {
  // Decoding stops at the first zero code unit, so the "x" after it is lost.
  std::vector<uint8_t> le{'V', 0, 'o', 0, 0, 0, 'x', 0};
  EXPECT_EQ(Utf16FromLE(le), u"Vo");
  // The fifth byte is half a code unit and is dropped.
  std::vector<uint8_t> be{0, 'V', 0, 'o', 0};
  EXPECT_EQ(Utf16FromBE(be), u"Vo");
}

std::string Joined(const std::vector<std::string>& values, const TAnsiCodePage& ansi = {}) {
  TDescription d(ansi);
  for (const std::string& value : values) d.Add(value);
  return d.Text();
}

TEST(MetaText, DescriptionJoinsAndCleans) {
  // Tabs, line breaks and runs of blanks become single spaces, and empty or all-blank values add
  // nothing.
  EXPECT_EQ(Joined({"  Red\tbuilding \r\n at night ", "", "   ", "building at", "Vorn"}),
            "Red building at night Vorn");  // "building at" is there word for word
}

TEST(MetaText, DescriptionSharesItsRoomAmongTheValues) {
  // The expected texts come to 260 characters, 252 + 1 + 7, 6 + 249 + 5 and 130 + 1 + 129, or to
  // 259 once the trailing blank of a cut is dropped.
  const std::string caption(330, 'c');
  struct TCase {
    const char* name;
    std::vector<std::string> values;
    std::string expected;
  } cases[] = {
      {"a long caption leaves room for the artist", {caption, "Quillet"}, std::string(252, 'c') + " Quillet"},
      {"short values keep all of theirs",
       {"Tower", caption, "Vorn"},
       "Tower " + std::string(249, 'c') + " Vorn"},
      {"two long values share evenly",
       {caption, std::string(300, 'b')},
       std::string(130, 'c') + " " + std::string(129, 'b')},
      {"a cut after a blank leaves no blank",
       {caption, std::string(129, 'a') + " " + std::string(200, 'a')},
       std::string(129, 'c') + " " + std::string(129, 'a')},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Joined(c.values), c.expected);
    EXPECT_LE(Joined(c.values).size(), MaxDescription);
  }
  // Far more values than fit: the text still keeps to its size.
  std::vector<std::string> many;
  // The numbers 0 to 399 with blanks between them make 1090 digits plus 399 blanks, 1489
  // characters in all.
  for (int i = 0; i < 400; ++i) many.push_back(std::to_string(i));
  EXPECT_LE(Joined(many).size(), MaxDescription);
}

TEST(MetaText, DescriptionNeverCutsADoubleByteCharacter) {
  TAnsiCodePage shiftJis;
  // Shift-JIS lead bytes: 81 to 9F and E0 to FC start a two-byte character.
  shiftJis.isLeadByte = [](uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); };
  std::string kana;
  // 150 two-byte characters, 300 bytes in all.
  for (int i = 0; i < 150; ++i) kana += "\x82\xa0";
  // 257 bytes of room: 128 characters, not 128 and a half.
  EXPECT_EQ(Joined({kana, "Qu"}, shiftJis), kana.substr(0, 256) + " Qu");
}

}  // namespace
}  // namespace tarvolin
