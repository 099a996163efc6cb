/*
 * Checks that DescribeDoc reads the title and author from a compound document's summary
 * information and returns them joined by one space, leaving out an empty one. MakeDoc builds each
 * sample from a TDocSample whose fields include the title, the author, a wide-string flag and a
 * code page. The tests cover 8-bit strings, wide strings and code-page conversion through a
 * supplied TAnsiCodePage. Inputs that are not compound documents give an empty string.
 */
#include <gtest/gtest.h>

#include "SampleFiles.h"
#include "engine/plugins/DocMeta.h"

namespace tarvolin {
namespace {

using test::MakeDoc;
using test::TBytes;
using test::TDocSample;

std::string Describe(const TBytes& bytes) {
  TMemorySource source(bytes);
  return DescribeDoc(source);
}

TEST(DocMeta, TitleAndAuthorFromTheSummaryInformation) {
  struct TCase {
    const char* name;
    TDocSample sample;
    std::string expected;
  } cases[] = {
      {"8-bit strings in the mini stream", {"Harbour plans", "Vorn", false}, "Harbour plans Vorn"},
      {"wide strings", {"Harbour plans", "Vorn", true}, "Harbour plans Vorn"},
      {"author only", {"", "Vorn"}, "Vorn"},
      {"neither", {"", ""}, ""},
      {"big summary stream in regular sectors", {"Plans", "Vorn", false, 1252, 5000}, "Plans Vorn"},
      {"no other stream", {"Plans", "Vorn", false, 1252, 0, 0}, "Plans Vorn"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Describe(MakeDoc(c.sample)), c.expected);
  }
}

TEST(DocMeta, CodePageOfThePropertySet) {
  // With code page 1200 the 8-bit string type holds UTF-16 text.
  TDocSample utf16{"Plans", "Vorn", false, 1200};
  EXPECT_EQ(Describe(MakeDoc(utf16)), "Plans Vorn");
  // Code page 65001 is UTF-8. The result holds the title as single bytes: 0xC9, "t", 0xE9.
  TDocSample utf8{"\xc3\x89t\xc3\xa9", "Vorn", false, 65001};
  EXPECT_EQ(Describe(MakeDoc(utf8)), "\xc9t\xe9 Vorn");
}

TEST(DocMeta, StringsOfAnotherCodePageAreConverted) {
  // Stands in for the system's conversion, which the DLL calls: it knows
  // Mac Roman's "\u00e9" only.
  TAnsiCodePage ansi;
  ansi.toUtf16 = [](std::span<const uint8_t> bytes, uint32_t codePage) -> std::optional<std::u16string> {
    if (codePage != 10000) return std::nullopt;
    std::u16string wide;
    for (uint8_t b : bytes) wide.push_back(b == 0x8E ? u'\u00e9' : b);
    return wide;
  };
  auto describe = [&](const TDocSample& sample) {
    TBytes bytes = MakeDoc(sample);
    TMemorySource source(bytes);
    return DescribeDoc(source, ansi);
  };
  EXPECT_EQ(describe({"Caf\x8e plans", "Vorn", false, 10000}), "Caf\xe9 plans Vorn");
  // A code page the system leaves alone, and wide strings: as they are.
  EXPECT_EQ(describe({"Caf\xe9", "Vorn", false, 1252}), "Caf\xe9 Vorn");
  EXPECT_EQ(describe({"Caf\xe9", "Vorn", true, 10000}), "Caf\xe9 Vorn");
}

TEST(DocMeta, OtherFilesGiveNothing) {
  // An empty source, 4096 zero bytes, and a real document whose first signature byte is cleared.
  EXPECT_EQ(Describe({}), "");
  EXPECT_EQ(Describe(TBytes(4096, 0)), "");
  TBytes doc = MakeDoc({"Plans", "Vorn"});
  doc[0] = 0;
  EXPECT_EQ(Describe(doc), "");
}

}  // namespace
}  // namespace tarvolin
