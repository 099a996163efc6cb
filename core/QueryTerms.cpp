#include "QueryTerms.h"

#include "AnsiText.h"

namespace tarvolin {
namespace {

void AddPhrasesAndWords(std::string query, TWordList& terms) {
  // Each closing quote also opens the next round, so the text between two
  // phrases is tried as a phrase too; it is blank or gets dropped later.
  for (size_t open = query.find('"'); open != std::string::npos; open = query.find('"')) {
    size_t close = query.find('"', open + 1);
    if (close == std::string::npos) {
      query.erase(open, 1);
      continue;
    }
    terms.Add(std::string(TrimBlanks(std::string_view(query).substr(open + 1, close - open - 1))));
    query.erase(open, close - open);
  }
  for (size_t space = query.find(' '); space != std::string::npos; space = query.find(' ')) {
    terms.Add(query.substr(0, space));
    query.erase(0, space + 1);
  }
  terms.Add(query);
}

void AddLines(const std::string& query, TWordList& terms) {
  size_t start = 0;
  for (size_t i = 0; i <= query.size(); ++i) {
    if (i == query.size() || query[i] == ' ' || query[i] == '\r' || query[i] == '\n') {
      terms.Add(query.substr(start, i - start));
      start = i + 1;
    }
  }
}

}  // namespace

void ParseTerms(std::string_view query, TWordList& terms) {
  terms.Clear();
  std::string upper = AnsiUpperCase(query);
  if (upper.find('"') != std::string::npos)
    AddPhrasesAndWords(std::move(upper), terms);
  else
    AddLines(upper, terms);
  // Sorted and unique, so an empty term can only be the first one.
  if (terms.Count() > 0 && terms[0].empty()) terms.Delete(0);
}

int FindTerm(std::string_view term, std::string_view text, bool caseSensitive) {
  if (!caseSensitive) {
    std::string upperTerm = AnsiUpperCase(term), upperText = AnsiUpperCase(text);
    return FindTerm(upperTerm, upperText, true);
  }
  if (term.empty() || term.size() > text.size()) return 0;
  for (size_t p = 0; p + term.size() <= text.size(); ++p) {
    size_t i = 0;
    while (i < term.size() && (term[i] == '?' || term[i] == text[p + i])) ++i;
    if (i == term.size()) return static_cast<int>(p) + 1;
  }
  return 0;
}

}  // namespace tarvolin
