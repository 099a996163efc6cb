// The tree's paged search against a plain reference of the paging algorithm:
// every earlier keyword's ids read whole, sorted and bisected, the last
// keyword's keys offering theirs in key order. On a catalog the real builder
// made, random queries must give the same calls in the same order, the same
// counters and so the same status lines and paging buttons, and no page may
// show an entry that another page of the query showed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "CatalogFixture.h"
#include "core/AAWordParse.h"
#include "core/AnsiText.h"
#include "core/ByteOrder.h"
#include "core/Ternary.h"

namespace tarvolin {
namespace {

using namespace catalog_files;

// Keys and their runs as index.dat and index.ix hold them.
using TKeys = std::map<std::string, std::vector<uint32_t>>;

TKeys ReadKeys(const std::string& folder) {
  const auto dictionary = test::ReadFileBytes(folder + NewDictionary);
  const auto postings = test::ReadFileBytes(folder + NewPostings);
  TKeys keys;
  for (size_t at = 0; at < dictionary.size();) {
    size_t length = dictionary[at] | dictionary[at + 1] << 8;
    std::string key(dictionary.begin() + static_cast<ptrdiff_t>(at + 2),
                    dictionary.begin() + static_cast<ptrdiff_t>(at + 2 + length));
    uint32_t offset = ReadLE32(&dictionary[at + 2 + length]), bytes = ReadLE32(&dictionary[at + 6 + length]);
    auto& ids = keys[key];
    for (uint32_t i = 0; i < bytes; i += 4) ids.push_back(ReadLE32(&postings[offset + i]));
    at += 2 + length + 8;
  }
  return keys;
}

bool Matches(const std::string& key, const std::string& pattern) {
  if (key.size() < pattern.size()) return false;
  for (size_t i = 0; i < pattern.size(); ++i)
    if (pattern[i] != '?' && pattern[i] != key[i]) return false;
  return true;
}

using TOnMatch = TTernaryTree::TOnMatch;

// The paging state and algorithm at their plainest.
class TReferencePager {
 public:
  explicit TReferencePager(const TKeys& keys) : keys_(keys) {}

  void SearchPage(const std::string& query, int direction, int category, int pageSize,
                  const TOnMatch& onMatch) {
    if (direction == TTernaryTree::NextPage) {
      pageStart_ = matchCounter_;
      history_.push_back(pageStart_);
    } else if (direction == TTernaryTree::PreviousPage) {
      pageStart_ = history_.size() >= 2 ? history_[history_.size() - 2] : 1;
      if (history_.size() >= 2) history_.pop_back();
    } else {
      pageStart_ = 1;
      history_.assign(1, 1);
    }
    matchCounter_ = 1;
    TWordList words;
    ParseWords(AnsiLowerCase(query), SearchSeparators, words);
    std::vector<std::vector<uint32_t>> earlier;
    std::unordered_set<uint32_t> counted;
    int delivered = 0;
    for (int k = 0; k < words.Count(); ++k) {
      bool last = k == words.Count() - 1;
      std::vector<uint32_t> all;
      for (const auto& [key, ids] : keys_) {
        if (!Matches(key, words[k])) continue;
        if (!last) {
          all.insert(all.end(), ids.begin(), ids.end());
          continue;
        }
        for (uint32_t id : ids) {
          if (!CategoryAccepts(category, id)) continue;
          bool qualifies = true;
          for (const auto& other : earlier)
            qualifies = qualifies && std::binary_search(other.begin(), other.end(), id);
          if (!qualifies) continue;
          if (delivered >= pageSize) break;
          if (!counted.insert(id).second) continue;  // an earlier key had it
          if (matchCounter_ >= pageStart_) onMatch(query, id, delivered);
          ++matchCounter_;
        }
        if (delivered >= pageSize) return;
      }
      std::sort(all.begin(), all.end());
      all.erase(std::unique(all.begin(), all.end()), all.end());
      if (!last && all.empty()) return;
      earlier.push_back(std::move(all));
    }
  }

  int MatchCounter() const { return matchCounter_; }
  const std::vector<int>& History() const { return history_; }

 private:
  const TKeys& keys_;
  int matchCounter_ = 1, pageStart_ = 1;
  std::vector<int> history_;
};

// What a search reports, kept the way the engine keeps it: each entry once,
// some entries refused (as the terms or the shortcut rule refuse them), and
// the status line and paging buttons from the engine's bookkeeping.
struct TOutcome {
  std::vector<uint32_t> offered;
  std::vector<uint32_t> shown;  // the accepted ones, numbered from firstShown + 1
  int firstShown = 0;
  int matchCounter = 0;
  std::vector<int> history;
  std::string status;
  bool hasNext = false, hasPrevious = false;

  bool operator==(const TOutcome&) const = default;
};

class TEngineBookkeeping {
 public:
  template <typename TPager>
  TOutcome Search(TPager& pager, const std::string& query, int direction, int category, int pageSize) {
    TOutcome outcome;
    const int previous = lastDirection_;
    lastDirection_ = direction;
    int treeDirection = TTernaryTree::FirstPage;
    if (direction == sdNext) {
      if (previous == sdPrevious) firstIndex_ += pageSize;
      treeDirection = TTernaryTree::NextPage;
    } else if (direction == sdPrevious) {
      firstIndex_ = std::max(0, firstIndex_ - pageSize - (previous != sdPrevious ? pageCount_ : 0));
      treeDirection = TTernaryTree::PreviousPage;
    } else {
      firstIndex_ = 0;
    }
    pageCount_ = 0;
    std::unordered_set<uint32_t> seen;
    pager.SearchPage(query, treeDirection, category, pageSize,
                     [&](const std::string&, uint32_t id, int& delivered) {
                       outcome.offered.push_back(id);
                       if (!seen.insert(id & RecordOffsetMask).second || (id >> 4) % 7 == 3) return;
                       ++delivered;
                       ++pageCount_;
                       outcome.shown.push_back(id);
                     });
    outcome.firstShown = firstIndex_;
    outcome.matchCounter = pager.MatchCounter();
    outcome.history = pager.History();
    outcome.status = pageCount_ == 0 ? "0 matches found"
                                     : "Results " + std::to_string(firstIndex_ + 1) + " - " +
                                           std::to_string(firstIndex_ + pageCount_);
    outcome.hasNext = pageCount_ > 0 && pageCount_ >= pageSize;
    outcome.hasPrevious = firstIndex_ >= 1;
    if (direction != sdPrevious) firstIndex_ += pageCount_;
    return outcome;
  }

 private:
  int firstIndex_ = 0, pageCount_ = 0, lastDirection_ = sdNew;
};

// Words that share beginnings, so that prefixes and "?" match several keys.
std::vector<std::string> MakeWords(size_t count, std::mt19937& random) {
  static const char* const syllables[] = {"no", "te", "pa", "d", "ra", "ri",
                                          "so", "lo", "ma", "a", "b",  "ka"};
  std::vector<std::string> words;
  while (words.size() < count) {
    std::string word;
    for (int n = 1 + static_cast<int>(random() % 3); n > 0; --n)
      word += syllables[random() % std::size(syllables)];
    if (word.size() >= 2 && std::find(words.begin(), words.end(), word) == words.end()) words.push_back(word);
  }
  return words;
}

// Common words early in the list: a few occur often, most rarely. With a
// share of rare words, every word of a long list is used now and then.
std::vector<test::TTestEntry> MakeEntries(const std::vector<std::string>& words, int count, double rareShare,
                                          std::mt19937& random) {
  static const int types[] = {itProgram, itConsoleProgram, itApplet, itFile, itFile, itFile, itTask};
  std::geometric_distribution<size_t> rank(0.08);
  std::bernoulli_distribution rare(rareShare);
  auto word = [&] {
    return words[rare(random) ? random() % words.size() : std::min(rank(random), words.size() - 1)];
  };
  std::vector<test::TTestEntry> entries;
  for (int i = 0; i < count; ++i) {
    test::TTestEntry entry;
    entry.type = types[random() % std::size(types)];
    entry.path = "C:\\" + word() + "\\" + word() + " " + word() + ".txt";
    entry.description = word() + " " + word();
    if (entry.type == itTask) entry.name = word();
    entries.push_back(entry);
  }
  return entries;
}

std::string MakeQuery(const std::vector<std::string>& words, std::mt19937& random) {
  std::string query;
  for (int n = 1 + static_cast<int>(random() % 3); n > 0; --n) {
    std::string keyword = words[std::min<size_t>(random() % words.size(), random() % words.size())];
    keyword.resize(1 + random() % keyword.size());  // a prefix, or the whole word
    if (random() % 5 == 0) keyword[random() % keyword.size()] = '?';
    if (random() % 6 == 0) keyword = AnsiUpperCase(keyword);
    query += (query.empty() ? "" : " ") + keyword;
  }
  if (random() % 6 == 0) query = "\"" + query + "\"";  // a phrase: the same keywords
  return query;
}

struct TCatalogShape {
  size_t words;
  int entries;
  double rareShare;
};

void CompareWithTheReference(const TCatalogShape& shape) {
  std::mt19937 random(20261212);
  const std::vector<std::string> words = MakeWords(shape.words, random);
  test::TTempFolder folder;
  test::BuildCatalog(folder.Path(), MakeEntries(words, shape.entries, shape.rareShare, random));
  const TKeys keys = ReadKeys(folder.Path());

  TTernaryTree tree;
  tree.SetIgnoreCase(true);
  tree.LoadIndex(folder.Path(NewDictionary), folder.Path(NewPostings));
  TReferencePager reference(keys);
  TEngineBookkeeping ours, theirs;
  static const int categories[] = {ccExecutables, ccFiles, ccTasks, ccAll, ccAll, 3};
  size_t offered = 0;
  for (int q = 0; q < 1500; ++q) {
    const std::string query = MakeQuery(words, random);
    const int category = categories[random() % std::size(categories)];
    const int pageSize = 1 + static_cast<int>(random() % 10);
    int direction = sdNew;
    // Each entry keeps its result number on every page the window can turn
    // to: it turns only where the status line allows.
    std::map<uint32_t, int> numbers;
    bool reachable = true;
    for (int step = 0; step < 6; ++step) {
      TOutcome expected = theirs.Search(reference, query, direction, category, pageSize);
      TOutcome got = ours.Search(tree, query, direction, category, pageSize);
      ASSERT_EQ(got, expected) << "query \"" << query << "\", category " << category << ", page size "
                               << pageSize << ", step " << step << ", status " << expected.status;
      offered += got.offered.size();
      for (size_t i = 0; reachable && i < got.shown.size(); ++i) {
        const int number = got.firstShown + static_cast<int>(i) + 1;
        ASSERT_EQ(numbers.emplace(got.shown[i], number).first->second, number)
            << "query \"" << query << "\" shows an entry twice, step " << step;
      }
      direction = random() % 3 == 0 ? sdPrevious : sdNext;
      reachable = reachable && (direction == sdNext ? got.hasNext : got.hasPrevious);
    }
  }
  EXPECT_GT(offered, 10000u);  // the queries found something to compare
}

TEST(PagingDifferential, RandomQueriesMatchTheReference) {
  CompareWithTheReference({70, 2000, 0.0});
}

// Prefixes that begin a hundred keys and more, beside words that occur a few
// times: the walks that end once every qualifying id is counted.
TEST(PagingDifferential, ManyKeysAndRareWordsMatchTheReference) {
  CompareWithTheReference({900, 4000, 0.3});
}

}  // namespace
}  // namespace tarvolin
