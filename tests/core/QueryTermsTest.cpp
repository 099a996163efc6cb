/*
 * Tests query splitting and term search. ParseTerms upper-cases the query and keeps quoted phrases
 * whole, trimmed at their ends with inner blanks kept. Other runs between blanks become words, and
 * the result is sorted without repeats. FindTerm gives the term's 1-based position in the text, or
 * 0 when absent; ? matches any one character.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/QueryTerms.h"

namespace tarvolin {
namespace {

std::vector<std::string> Terms(const std::string& query) {
  TWordList list;
  ParseTerms(query, list);
  return list.Items();
}

TEST(QueryTerms, PhrasesAndWords) {
  struct Case {
    const char* query;
    std::vector<std::string> terms;
  };
  const Case cases[] = {
      {"\"a b\" \"c d\"", {"A B", "C D"}},
      {"\"a b\"\"c d\"", {"A B", "C D"}},
      {"note \"my  doc \" pad", {"MY  DOC", "NOTE", "PAD"}},
      {"\"unmatched quote here", {"HERE", "QUOTE", "UNMATCHED"}},
      {"one\"two three", {"ONETWO", "THREE"}},
      {"alpha  beta", {"ALPHA", "BETA"}},
      {" lead trail ", {"LEAD", "TRAIL"}},
      {"Beta beta BETA", {"BETA"}},
      {".jpg building", {".JPG", "BUILDING"}},
      {"\"\"", {}},
      {"", {}},
      {"   ", {}},
      {"\"  \" x", {"X"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Terms(c.query), c.terms) << c.query;
}

TEST(QueryTerms, FindTerm) {
  struct Case {
    const char* term;
    const char* text;
    bool caseSensitive;
    int position;
  };
  const Case cases[] = {
      {"NOTEPAD", "C:\\NOTE", true, 0},  {"AAB", "AAAB", true, 2},
      {"N?TE", "NOTE", true, 1},         {"NOTE", "NOTE", true, 1},
      {"EXE", "NOTEPAD.EXE", true, 9},   {"?", "", true, 0},
      {"", "ANYTHING", true, 0},         {"note", "C:\\NOTEPAD", true, 0},
      {"note", "C:\\NOTEPAD", false, 4}, {"P?D.E", "c:\\notepad.exe", false, 8},
  };
  // Case-sensitive search misses lower-case note in NOTEPAD but finds it at 4 when case is
  // ignored; an empty term always gives 0.
  for (const Case& c : cases)
    EXPECT_EQ(FindTerm(c.term, c.text, c.caseSensitive), c.position) << c.term << " in " << c.text;
}

}  // namespace
}  // namespace tarvolin
