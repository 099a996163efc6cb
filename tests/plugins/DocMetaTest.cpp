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
  TDocSample utf8{"\xc3\x89t\xc3\xa9", "Vorn", false, 65001};
  EXPECT_EQ(Describe(MakeDoc(utf8)), "\xc9t\xe9 Vorn");
}

TEST(DocMeta, OtherFilesGiveNothing) {
  EXPECT_EQ(Describe({}), "");
  EXPECT_EQ(Describe(TBytes(4096, 0)), "");
  TBytes doc = MakeDoc({"Plans", "Vorn"});
  doc[0] = 0;
  EXPECT_EQ(Describe(doc), "");
}

}  // namespace
}  // namespace tarvolin
