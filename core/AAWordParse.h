// Cutting texts into words: entry texts for the index and queries into
// keywords use the same scan with slightly different separator sets.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tarvolin {

// A character separates words when its code is 32 or below or when it is one
// of the set's characters.
class TSeparatorSet {
 public:
  explicit TSeparatorSet(std::string_view characters);
  bool IsSeparator(char c) const noexcept { return table_[static_cast<unsigned char>(c)]; }
  const std::string& Characters() const noexcept { return characters_; }

 private:
  std::string characters_;
  std::array<bool, 256> table_{};
};

// Query keywords: "?" is not a separator, so it stays in a keyword as the
// one-character wildcard.
extern const TSeparatorSet SearchSeparators;
// Indexed texts: the search set and "?".
extern const TSeparatorSet IndexingSeparators;

// A list kept sorted without regard to case, in which a word equal (ignoring
// case) to one already present is not added again; the first spelling stays.
class TWordList {
 public:
  // Returns false when an equal word was already there.
  bool Add(std::string word);
  void Clear() noexcept { words_.clear(); }
  bool Contains(std::string_view word) const;
  int Count() const noexcept { return static_cast<int>(words_.size()); }
  const std::string& operator[](int index) const { return words_[static_cast<size_t>(index)]; }
  const std::vector<std::string>& Items() const noexcept { return words_; }
  void Delete(int index) { words_.erase(words_.begin() + index); }

 private:
  std::vector<std::string> words_;
};

// Clears the list and adds every word of the text.
void ParseWords(std::string_view text, const TSeparatorSet& separators, TWordList& words);

// The words a text is indexed by: the same words, spellings and order as
// ParseWords with IndexingSeparators into a TWordList, without a string per
// word, as the index builder parses a million texts. Words shorter than
// minLength are left out.
class TIndexWords {
 public:
  struct TWord {
    std::string_view Text;  // as spelt first in the text
    std::string_view Key;   // in lower case
  };
  // The words stay valid until the next call.
  const std::vector<TWord>& Parse(std::string_view text, size_t minLength);

 private:
  std::string lower_;
  std::vector<TWord> words_;
};

}  // namespace tarvolin
