/*
 * Builds separator lookup tables and splits text into words in two ways. ParseWords reuses one
 * character queue and adds each word to a TWordList kept sorted without regard to case.
 * TIndexWords scans the text once and lower-cases a copy of it. It then sorts and deduplicates
 * views into the text and that copy instead of building a string per word.
 */
#include "AAWordParse.h"

#include <algorithm>

#include "AACharQ.h"
#include "AnsiText.h"

namespace tarvolin {

TSeparatorSet::TSeparatorSet(std::string_view characters) : characters_(characters) {
  // Codes 0 to 32 separate words whatever the set holds, so blanks, tabs, line breaks and the
  // terminating zero end a word.
  for (int c = 0; c <= 32; ++c) table_[static_cast<size_t>(c)] = true;
  for (char c : characters_) table_[static_cast<unsigned char>(c)] = true;
}

const TSeparatorSet SearchSeparators("~`!@#$%^&*()_+-={}[]\\|;:\",./<>");
const TSeparatorSet IndexingSeparators("~`!@#$%^&*()_+-={}[]\\|;:\",./<>?");

namespace {
bool LessIgnoreCase(const std::string& a, std::string_view b) {
  return CompareTextIgnoreCase(a, b) < 0;
}
}  // namespace

bool TWordList::Add(std::string word) {
  // Binary search for the first entry not below the word; the list stays sorted only because every
  // insertion goes through here.
  auto at = std::lower_bound(words_.begin(), words_.end(), std::string_view(word), LessIgnoreCase);
  // An equal entry there is a case variant already present, so adding "Word" and then "WORD" keeps
  // "Word".
  if (at != words_.end() && CompareTextIgnoreCase(*at, word) == 0) return false;
  words_.insert(at, std::move(word));
  return true;
}

bool TWordList::Contains(std::string_view word) const {
  auto at = std::lower_bound(words_.begin(), words_.end(), word, LessIgnoreCase);
  return at != words_.end() && CompareTextIgnoreCase(*at, word) == 0;
}

void ParseWords(std::string_view text, const TSeparatorSet& separators, TWordList& words) {
  words.Clear();
  TaaCharQueue queue;
  bool inWord = false;
  // The scan runs over one terminating zero too, which ends the last word.
  for (size_t i = 0; i <= text.size(); ++i) {
    char c = i < text.size() ? text[i] : '\0';
    bool separator = separators.IsSeparator(c);
    if (!inWord) {
      if (!separator) {
        queue.Clear();
        queue.Append(c);
        inWord = true;
      }
    } else if (!separator) {
      queue.Append(c);
    } else {
      words.Add(queue.AsString());
      inWord = false;
    }
  }
}

const std::vector<TIndexWords::TWord>& TIndexWords::Parse(std::string_view text, size_t minLength) {
  words_.clear();
  // The keys are views into lower_, so they last only until the next Parse resizes and rewrites
  // it.
  lower_.resize(text.size());
  AnsiLowerCaseTo(text, lower_.data());
  for (size_t i = 0; i < text.size();) {
    if (IndexingSeparators.IsSeparator(text[i])) {
      ++i;
      continue;
    }
    // end walks to the next separator or the end of the text, so with minLength 4 a 3-letter word
    // is skipped.
    size_t end = i + 1;
    while (end < text.size() && !IndexingSeparators.IsSeparator(text[end])) ++end;
    if (end - i >= minLength)
      words_.push_back({text.substr(i, end - i), std::string_view(lower_).substr(i, end - i)});
    i = end;
  }
  // Comparing lower-case bytes is CompareTextIgnoreCase's order; among equal
  // words the one spelt first in the text stays, as in a TWordList.
  std::sort(words_.begin(), words_.end(), [](const TWord& a, const TWord& b) {
    int order = a.Key.compare(b.Key);
    return order != 0 ? order < 0 : a.Text.data() < b.Text.data();
  });
  // std::unique keeps the first of each run of equal keys, which the sort put first as the
  // earliest spelling: "Tree tree" keeps "Tree".
  words_.erase(std::unique(words_.begin(), words_.end(),
                           [](const TWord& a, const TWord& b) { return a.Key == b.Key; }),
               words_.end());
  return words_;
}

}  // namespace tarvolin
