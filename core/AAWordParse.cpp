#include "AAWordParse.h"

#include <algorithm>

#include "AACharQ.h"
#include "AnsiText.h"

namespace tarvolin {

TSeparatorSet::TSeparatorSet(std::string_view characters) : characters_(characters) {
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
  auto at = std::lower_bound(words_.begin(), words_.end(), std::string_view(word), LessIgnoreCase);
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

}  // namespace tarvolin
