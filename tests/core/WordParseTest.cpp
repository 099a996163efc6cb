/*
 * Checks the word splitter: which characters each separator set holds, how ParseWords cuts text
 * into a list sorted without regard to case and drops repeated words, that the index builder's
 * TIndexWords parser gives the same words as that list, and that the ANSI case functions follow
 * the code page. Words wraps ParseWords so a case can be compared as a plain vector. The index
 * test also compares both parsers on 2000 random texts from a small alphabet.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/AAWordParse.h"
#include "core/AnsiText.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace tarvolin {
namespace {

// Each call fills a new local TWordList, so words from one case never reach the next.
std::vector<std::string> Words(const std::string& text, const TSeparatorSet& set) {
  TWordList list;
  ParseWords(text, set, list);
  return list.Items();
}

TEST(WordParse, SeparatorSetsAreTheDocumentedCharacters) {
  EXPECT_EQ(SearchSeparators.Characters(), "~`!@#$%^&*()_+-={}[]\\|;:\",./<>");
  EXPECT_EQ(SearchSeparators.Characters().size(), 30u);
  EXPECT_EQ(IndexingSeparators.Characters(), SearchSeparators.Characters() + "?");
  // Every code from 0 to 32, the control characters and the space, separates words even though the
  // list names none of them.
  for (int c = 0; c <= 32; ++c) EXPECT_TRUE(SearchSeparators.IsSeparator(static_cast<char>(c))) << c;
  // The apostrophe joins words in both sets, so "it's" stays one word.
  EXPECT_FALSE(SearchSeparators.IsSeparator('\''));
  EXPECT_FALSE(IndexingSeparators.IsSeparator('\''));
  // '?' separates only when indexing, so a search for "cal?" keeps the mark.
  EXPECT_FALSE(SearchSeparators.IsSeparator('?'));
  EXPECT_TRUE(IndexingSeparators.IsSeparator('?'));
  // DEL, 0x7F, is above 32 and not in the list, so it stays inside words.
  EXPECT_FALSE(SearchSeparators.IsSeparator('\x7F'));
}

TEST(WordParse, CutsSortsAndDropsDuplicatesIgnoringCase) {
  struct Case {
    const char* text;
    const TSeparatorSet* set;
    std::vector<std::string> words;
  };
  // A repeated word keeps its first spelling: in the path, "Editor" comes before "editor", so only
  // "Editor" is listed, sorted after "C" and before "exe".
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

// Under case-blind sorting the run of q's comes after "a" and "b".
TEST(WordParse, LongWordsAreKeptWhole) {
  std::string longWord(1000, 'q');
  EXPECT_EQ(Words("a " + longWord + " b", SearchSeparators), (std::vector<std::string>{"a", "b", longWord}));
}

// The second parse replaces the list's words rather than adding to them.
TEST(WordParse, ReparsingClearsTheList) {
  TWordList list;
  ParseWords("one two", SearchSeparators, list);
  ParseWords("three", SearchSeparators, list);
  EXPECT_EQ(list.Items(), std::vector<std::string>{"three"});
}

// The builder's parser must give exactly the words, spellings and order of
// the general one, or the index files would change.
TEST(WordParse, IndexWordsMatchTheWordList) {
  // The general list, filtered by length, keeps its order, so the index parser must match that
  // sorting and that choice of spelling.
  auto expected = [](const std::string& text, size_t minLength) {
    std::vector<std::string> words;
    for (const std::string& word : Words(text, IndexingSeparators))
      if (word.size() >= minLength) words.push_back(word);
    return words;
  };
  auto actual = [](TIndexWords& parser, const std::string& text, size_t minLength) {
    std::vector<std::string> words;
    for (const TIndexWords::TWord& word : parser.Parse(text, minLength)) {
      // Each index word also carries a key, which must be the lower-case form of its text.
      EXPECT_EQ(word.Key, AnsiLowerCase(word.Text));
      words.emplace_back(word.Text);
    }
    return words;
  };
  TIndexWords parser;
  const char* texts[] = {"",
                         "x",
                         "Report report REPORT rePort",
                         "b a\nB\nA?a",
                         "C:\\Program Files\\Editor\\editor.exe",
                         "ab abc AB ABCD abcd ab?c",
                         "\xC9t\xE9 \xE9T\xC9 \x8A\x9A \xFF\x9F z\x7F"};
  for (const char* text : texts) EXPECT_EQ(actual(parser, text, 2), expected(text, 2)) << text;

  // Random texts from a small alphabet, so that words repeat in other cases.
  const char alphabet[] = "aAbB\xE9\xC9? .\\\t-'";
  // A fixed seed makes every run use the same texts.
  std::mt19937 random(7);
  for (int round = 0; round < 2000; ++round) {
    // Texts are 0 to 39 characters long.
    std::string text(random() % 40, ' ');
    // sizeof counts the closing null, so the minus one keeps it out of the draw.
    for (char& c : text) c = alphabet[random() % (sizeof alphabet - 1)];
    size_t minLength = 1 + random() % 3;
    // ASSERT stops at the first text that differs instead of reporting up to 2000 of them.
    ASSERT_EQ(actual(parser, text, minLength), expected(text, minLength)) << text;
  }
}

TEST(AnsiText, CaseConversionFollowsTheCodePage) {
  EXPECT_EQ(AnsiLowerCase("NotePad.EXE 42"), "notepad.exe 42");
  EXPECT_EQ(AnsiUpperCase("c:\\windows\\"), "C:\\WINDOWS\\");
  EXPECT_LT(CompareTextIgnoreCase("apple", "BANANA"), 0);
  EXPECT_EQ(CompareTextIgnoreCase("Editor", "eDITOR"), 0);
  // With an equal start, the longer text sorts after the shorter one.
  EXPECT_GT(CompareTextIgnoreCase("ab", "A"), 0);
#ifdef _WIN32
  // The checks above are ASCII only and run everywhere; the ones below need the Western code page.
  if (GetACP() != 1252) GTEST_SKIP() << "not a Western code page";
#endif
  // Windows-1252 letters outside ASCII.
  EXPECT_EQ(AnsiLowerCase("\xC9T\xC9 \x8A\x9F"), "\xE9t\xE9 \x9A\xFF");
  // The last two bytes are expected to come back unchanged.
  EXPECT_EQ(AnsiUpperCase("\xE9\xFF\xDF\xF7"), "\xC9\x9F\xDF\xF7");
}

}  // namespace
}  // namespace tarvolin
