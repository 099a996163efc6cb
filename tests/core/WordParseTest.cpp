#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AAWordParse.h"
#include "core/AnsiText.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace tarvolin {
namespace {

std::vector<std::string> Words(const std::string& text, const TSeparatorSet& set) {
  TWordList list;
  ParseWords(text, set, list);
  return list.Items();
}

TEST(WordParse, SeparatorSetsAreTheDocumentedCharacters) {
  EXPECT_EQ(SearchSeparators.Characters(), "~`!@#$%^&*()_+-={}[]\\|;:\",./<>");
  EXPECT_EQ(SearchSeparators.Characters().size(), 30u);
  EXPECT_EQ(IndexingSeparators.Characters(), SearchSeparators.Characters() + "?");
  for (int c = 0; c <= 32; ++c) EXPECT_TRUE(SearchSeparators.IsSeparator(static_cast<char>(c))) << c;
  EXPECT_FALSE(SearchSeparators.IsSeparator('\''));
  EXPECT_FALSE(IndexingSeparators.IsSeparator('\''));
  EXPECT_FALSE(SearchSeparators.IsSeparator('?'));
  EXPECT_TRUE(IndexingSeparators.IsSeparator('?'));
  EXPECT_FALSE(SearchSeparators.IsSeparator('\x7F'));
}

TEST(WordParse, CutsSortsAndDropsDuplicatesIgnoringCase) {
  struct Case {
    const char* text;
    const TSeparatorSet* set;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"C:\\Program Files\\Editor\\editor.exe",
       &IndexingSeparators,
       {"C", "Editor", "exe", "Files", "Program"}},
      {"cal?", &SearchSeparators, {"cal?"}},
      {"cal?", &IndexingSeparators, {"cal"}},
      {"it's a test", &IndexingSeparators, {"a", "it's", "test"}},
      {"", &IndexingSeparators, {}},
      {"  ...  ", &SearchSeparators, {}},
      {"x", &SearchSeparators, {"x"}},
      {"zeta\tALPHA\nalpha\r\nBeta", &SearchSeparators, {"ALPHA", "Beta", "zeta"}},
      {"read-me_now+again", &SearchSeparators, {"again", "me", "now", "read"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Words(c.text, *c.set), c.words) << c.text;
}

TEST(WordParse, LongWordsAreKeptWhole) {
  std::string longWord(1000, 'q');
  EXPECT_EQ(Words("a " + longWord + " b", SearchSeparators), (std::vector<std::string>{"a", "b", longWord}));
}

TEST(WordParse, ReparsingClearsTheList) {
  TWordList list;
  ParseWords("one two", SearchSeparators, list);
  ParseWords("three", SearchSeparators, list);
  EXPECT_EQ(list.Items(), std::vector<std::string>{"three"});
}

TEST(AnsiText, CaseConversionFollowsTheCodePage) {
  EXPECT_EQ(AnsiLowerCase("NotePad.EXE 42"), "notepad.exe 42");
  EXPECT_EQ(AnsiUpperCase("c:\\windows\\"), "C:\\WINDOWS\\");
  EXPECT_LT(CompareTextIgnoreCase("apple", "BANANA"), 0);
  EXPECT_EQ(CompareTextIgnoreCase("Editor", "eDITOR"), 0);
  EXPECT_GT(CompareTextIgnoreCase("ab", "A"), 0);
#ifdef _WIN32
  if (GetACP() != 1252) GTEST_SKIP() << "not a Western code page";
#endif
  // Windows-1252 letters outside ASCII.
  EXPECT_EQ(AnsiLowerCase("\xC9T\xC9 \x8A\x9F"), "\xE9t\xE9 \x9A\xFF");
  EXPECT_EQ(AnsiUpperCase("\xE9\xFF\xDF\xF7"), "\xC9\x9F\xDF\xF7");
}

}  // namespace
}  // namespace tarvolin
