/*
 * Tests the ternary search tree and the paged keyword search built on it. Keys are either inserted
 * with data or loaded from index.dat: each entry is a length-prefixed key with the offset and byte
 * length of its ids in index.ix, whose 32-bit ids carry an item type in the top three bits.
 * MatchPrefix walks, in ascending byte order, the keys that start with a pattern, where ? matches
 * any one byte. SearchPage splits a query into keywords, intersects their ids and offers them to a
 * callback page by page, keeping each page's start for paging back.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "TempFolder.h"
#include "core/Errors.h"
#include "core/Ternary.h"

namespace tarvolin {
namespace {

using test::TTempFolder;
using TKeys = std::vector<std::pair<std::string, std::vector<uint32_t>>>;

// Ids hold the item type in bits 29 to 31; the category tests count these two types as files and
// tasks.
constexpr uint32_t FileType = 4u << 29, TaskType = 5u << 29;

// Appends v as four little-endian bytes.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Writes index.dat and index.ix for the keys, in the given order.
void WriteIndex(const TTempFolder& folder, const TKeys& keys) {
  // Each dictionary entry holds a two-byte key length, the key, then its ids' byte offset and byte
  // length in the postings; e.g. alpha with ids 1 and 2 first gives 5 0 alpha 0 0 0 0 8 0 0 0.
  std::vector<uint8_t> dictionary, postings;
  for (const auto& [key, ids] : keys) {
    dictionary.push_back(static_cast<uint8_t>(key.size()));
    dictionary.push_back(static_cast<uint8_t>(key.size() >> 8));
    dictionary.insert(dictionary.end(), key.begin(), key.end());
    Put32(dictionary, static_cast<uint32_t>(postings.size()));
    Put32(dictionary, static_cast<uint32_t>(ids.size() * 4));
    for (uint32_t id : ids) Put32(postings, id);
  }
  test::WriteFileBytes(folder.Path("index.dat"), dictionary);
  test::WriteFileBytes(folder.Path("index.ix"), postings);
}

// Loads an index ignoring case and records every id SearchPage offers; only ids accept_ takes
// raise delivered, which is what fills a page.
class TreeSearch : public ::testing::Test {
 protected:
  void Load(const TKeys& keys) {
    WriteIndex(folder_, keys);
    tree_.SetIgnoreCase(true);
    tree_.LoadIndex(folder_.Path("index.dat"), folder_.Path("index.ix"));
  }
  std::vector<uint32_t> Page(const std::string& query, int direction, int category = ccAll,
                             int pageSize = 3) {
    std::vector<uint32_t> got;
    tree_.SearchPage(query, direction, category, pageSize,
                     [&](const std::string& q, uint32_t id, int& delivered) {
                       EXPECT_EQ(q, query);
                       got.push_back(id);
                       if (accept_(id)) ++delivered;
                     });
    return got;
  }

  TTempFolder folder_;
  TTernaryTree tree_;
  std::function<bool(uint32_t)> accept_ = [](uint32_t) { return true; };
};

// Keys in the order ForEachKey visits them.
std::vector<std::string> Keys(const TTernaryTree& tree) {
  std::vector<std::string> keys;
  tree.ForEachKey([&](const std::string& key, TTernaryTree::TKeyData) { keys.push_back(key); });
  return keys;
}

TEST(Ternary, InsertFindAndOrderedWalk) {
  TTernaryTree tree;
  const std::vector<std::string> keys = {"notepad", "note", "b", "zeta", "\xE9t\xE9", "a", "noted"};
  for (size_t i = 0; i < keys.size(); ++i) tree.Insert(keys[i], static_cast<uint32_t>(i * 10));
  EXPECT_EQ(tree.Count(), 7);

  // A hit fills data; prefixes, extensions and the empty key miss, and case counts when
  // ignore-case is off.
  TTernaryTree::TKeyData data = 0;
  ASSERT_TRUE(tree.Find("note", &data));
  EXPECT_EQ(data, 10u);
  EXPECT_TRUE(tree.Find("notepad"));
  EXPECT_FALSE(tree.Find("not"));
  EXPECT_FALSE(tree.Find("notepads"));
  EXPECT_FALSE(tree.Find(""));
  EXPECT_FALSE(tree.Find("NOTE"));

  // Ascending unsigned byte order: 0xE9 sorts after every ASCII letter.
  EXPECT_EQ(Keys(tree),
            (std::vector<std::string>{"a", "b", "note", "noted", "notepad", "zeta", "\xE9t\xE9"}));

  // A duplicate raises and leaves the count unchanged.
  try {
    tree.Insert("note", 1);
    FAIL() << "duplicate accepted";
  } catch (const ECoreError& e) {
    EXPECT_STREQ(e.what(), "Insert: duplicate string");
  }
  EXPECT_EQ(tree.Count(), 7);
}

TEST(Ternary, IgnoreCaseLowersKeysAndOnlyChangesWhenEmpty) {
  TTernaryTree tree;
  // Keys are stored lower-cased, so a differently cased duplicate still raises; changing the
  // setting once keys exist raises too.
  tree.SetIgnoreCase(true);
  tree.Insert("NotePad", 1);
  EXPECT_TRUE(tree.Find("NOTEPAD"));
  EXPECT_EQ(Keys(tree), std::vector<std::string>{"notepad"});
  EXPECT_THROW(tree.Insert("notepad", 2), ECoreError);
  try {
    tree.SetIgnoreCase(false);
    FAIL() << "changed while filled";
  } catch (const ECoreError& e) {
    EXPECT_STREQ(e.what(), "TTernaryTree.IgnoreCase can only be changed when empty");
  }
}

TEST(Ternary, LongKeysDoNotExhaustTheStack) {
  TTernaryTree tree;
  // Each byte of a key is one level down the tree, so these keys are 60000 levels deep; walking
  // them must not exhaust the stack.
  std::string longKey(60000, 'k');
  tree.Insert(longKey, 1);
  tree.Insert(longKey + "x", 2);
  EXPECT_EQ(Keys(tree).size(), 2u);
  std::vector<uint32_t> seen;
  bool stop = false;
  tree.MatchPrefix(std::string(100, 'k'), 0, tree.Root(), stop, [&](uint32_t d) { seen.push_back(d); });
  EXPECT_EQ(seen, (std::vector<uint32_t>{1, 2}));
}

TEST(Ternary, MatchPrefixWithWildcards) {
  TTernaryTree tree;
  const std::vector<std::string> keys = {"note", "notepad", "nut", "a", "zz"};
  for (size_t i = 0; i < keys.size(); ++i) tree.Insert(keys[i], static_cast<uint32_t>(i));
  struct Case {
    const char* pattern;
    std::vector<uint32_t> visited;  // data in visiting order
  };
  const Case cases[] = {
      {"note", {0, 1}},     {"notepad", {1}},
      {"no?e", {0, 1}},     {"notepads", {}},
      {"n", {0, 1, 2}},     {"?", {3, 0, 1, 2, 4}},
      {"??", {0, 1, 2, 4}}, {"", {3, 0, 1, 2, 4}},
      {"n?t", {0, 1, 2}},   {"q", {}},
      {"????????", {}},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> seen;
    bool stop = false;
    tree.MatchPrefix(c.pattern, 0, tree.Root(), stop, [&](uint32_t d) { seen.push_back(d); });
    EXPECT_EQ(seen, c.visited) << c.pattern;
  }
  // The stop flag ends the walk at once.
  std::vector<uint32_t> seen;
  bool stop = false;
  tree.MatchPrefix("?", 0, tree.Root(), stop, [&](uint32_t d) {
    seen.push_back(d);
    // Stopping after the second datum keeps every later key unvisited.
    stop = seen.size() == 2;
  });
  EXPECT_EQ(seen, (std::vector<uint32_t>{3, 0}));
}

// Loaded keys are numbered by rank, so that a prefix's keys are one range of
// numbers; the walks must still visit the keys an inserted tree visits, in
// the same order.
TEST(Ternary, LoadedKeysAreVisitedAsInsertedOnes) {
  // Upper-case keys such as NOTES are lowered in both trees, since both ignore case.
  const std::vector<std::string> keys = {"note",  "notepad", "nut",  "a", "zz",
                                         "NOTES", "no",      "nota", "b", "zebra"};
  TKeys index;
  TTernaryTree inserted;
  inserted.SetIgnoreCase(true);
  for (size_t i = 0; i < keys.size(); ++i) {
    index.push_back({keys[i], {static_cast<uint32_t>(i)}});
    inserted.Insert(keys[i], static_cast<uint32_t>(i));
  }
  TTempFolder folder;
  WriteIndex(folder, index);
  TTernaryTree loaded;
  loaded.SetIgnoreCase(true);
  loaded.LoadIndex(folder.Path("index.dat"), folder.Path("index.ix"));
  // Loaded keys are numbered anew, which other keys would not survive.
  EXPECT_THROW(inserted.LoadIndex(folder.Path("index.dat"), folder.Path("index.ix")), ECoreError);

  // Every prefix of every key, each also with its last byte turned into ?, plus a few patterns of
  // wildcards only.
  std::vector<std::string> patterns = {"", "?", "??", "???", "?o", "n?t", "z?b"};
  for (const std::string& key : keys)
    for (size_t n = 1; n <= key.size(); ++n) {
      std::string prefix = key.substr(0, n);
      patterns.push_back(prefix);
      prefix.back() = '?';
      patterns.push_back(prefix);
    }
  // With stopAfter 0 the walk never stops, since sizes start at 1; with 2, both trees must stop at
  // the same key.
  for (size_t stopAfter : {size_t(0), size_t(2)})
    for (const std::string& pattern : patterns) {
      std::vector<uint32_t> expected, seen;
      bool stop = false;
      inserted.MatchPrefix(pattern, 0, inserted.Root(), stop, [&](uint32_t d) {
        expected.push_back(d);
        stop = expected.size() == stopAfter;
      });
      stop = false;
      loaded.MatchPrefix(pattern, 0, loaded.Root(), stop, [&](uint32_t d) {
        // A loaded key's datum is its number; PostingRef gives back its run, and with one id per
        // key the offset over 4 is the key's place in index.dat, the datum the inserted tree
        // holds.
        seen.push_back(loaded.PostingRef(d).Offset / 4);  // the key's place in index.dat
        stop = seen.size() == stopAfter;
      });
      EXPECT_EQ(seen, expected) << pattern << " stopping after " << stopAfter;
    }
}

TEST_F(TreeSearch, OneKeywordPagesForwardAndBack) {
  Load(
      {{"alpha",
        {FileType | 1, FileType | 2, FileType | 3, FileType | 4, FileType | 5, FileType | 6, FileType | 7}}});
  using V = std::vector<uint32_t>;
  EXPECT_EQ(Page("alpha", TTernaryTree::FirstPage), (V{FileType | 1, FileType | 2, FileType | 3}));
  // MatchCounter holds the next match to offer, counting from 1: three offered, so 4.
  EXPECT_EQ(tree_.MatchCounter(), 4);
  EXPECT_EQ(Page("alpha", TTernaryTree::NextPage), (V{FileType | 4, FileType | 5, FileType | 6}));
  EXPECT_EQ(Page("alpha", TTernaryTree::NextPage), V{FileType | 7});
  // History keeps the first match number of each page shown.
  EXPECT_EQ(tree_.History(), (std::vector<int>{1, 4, 7}));
  EXPECT_EQ(Page("alpha", TTernaryTree::PreviousPage), (V{FileType | 4, FileType | 5, FileType | 6}));
  EXPECT_EQ(Page("alpha", TTernaryTree::PreviousPage), (V{FileType | 1, FileType | 2, FileType | 3}));
  // Going back from the first page shows it again.
  EXPECT_EQ(Page("alpha", TTernaryTree::PreviousPage), (V{FileType | 1, FileType | 2, FileType | 3}));
  EXPECT_EQ(Page("alpha", TTernaryTree::NextPage), (V{FileType | 4, FileType | 5, FileType | 6}));
  // Upper case in the query finds the lower-cased keys.
  EXPECT_EQ(Page("ALPHA", TTernaryTree::FirstPage).size(), 3u);
  // FirstPage resets the history to the first page alone.
  EXPECT_EQ(tree_.History(), std::vector<int>{1});
}

TEST_F(TreeSearch, PrefixKeysAreReadInKeyOrderEachIdOnce) {
  // The same id under two keys that both begin with the keyword is offered
  // and counted once, where the first key has it: counted twice, it would
  // come again on a later page.
  Load({{"notepad", {FileType | 20, FileType | 30}},
        {"note", {FileType | 10, FileType | 20}},
        {"other", {FileType | 1}}});
  // note sorts before notepad, so 10 and 20 come from note and only 30 is new under notepad; three
  // ids make 4 the next match number.
  EXPECT_EQ(Page("note", TTernaryTree::FirstPage, ccAll, 10),
            (std::vector<uint32_t>{FileType | 10, FileType | 20, FileType | 30}));
  EXPECT_EQ(tree_.MatchCounter(), 4);
  EXPECT_EQ(Page("no?e", TTernaryTree::FirstPage, ccAll, 10).size(), 3u);
  EXPECT_EQ(Page("note", TTernaryTree::FirstPage, ccAll, 2),
            (std::vector<uint32_t>{FileType | 10, FileType | 20}));
  EXPECT_EQ(Page("note", TTernaryTree::NextPage, ccAll, 2), (std::vector<uint32_t>{FileType | 30}));
  // Queries that no key begins with offer nothing, the empty one included.
  EXPECT_TRUE(Page("notes", TTernaryTree::FirstPage, ccAll, 10).empty());
  EXPECT_TRUE(Page("", TTernaryTree::FirstPage, ccAll, 10).empty());
  EXPECT_TRUE(Page(" ... ", TTernaryTree::FirstPage, ccAll, 10).empty());
}

TEST_F(TreeSearch, RejectedIdsStillCountForPaging) {
  Load({{"k", {1, 2, 3, 4, 5, 6}}});
  accept_ = [](uint32_t id) { return id % 2 == 0; };  // odd ids rejected by the receiver
  // All four offered ids count toward the next match number, but only 2 and 4 were accepted to
  // fill the page of two.
  EXPECT_EQ(Page("k", TTernaryTree::FirstPage, ccAll, 2), (std::vector<uint32_t>{1, 2, 3, 4}));
  EXPECT_EQ(tree_.MatchCounter(), 5);
  EXPECT_EQ(Page("k", TTernaryTree::NextPage, ccAll, 2), (std::vector<uint32_t>{5, 6}));
}

TEST_F(TreeSearch, SeveralKeywordsIntersect) {
  Load({{"red", {FileType | 1, FileType | 2, FileType | 3, FileType | 5}},
        {"apple", {FileType | 2, FileType | 3, FileType | 4}},
        {"apricot", {FileType | 5, FileType | 9}},
        {"blue", {FileType | 3}}});
  using V = std::vector<uint32_t>;
  // Keywords are walked in sorted order; the last one (red) offers the ids.
  EXPECT_EQ(Page("red ap", TTernaryTree::FirstPage, ccAll, 10),
            (V{FileType | 2, FileType | 3, FileType | 5}));
  // Word order does not matter: ap matches apple and apricot, whose ids 2, 3, 4, 5, 9 meet red's
  // at 2, 3, 5, here paged by two.
  EXPECT_EQ(Page("ap red", TTernaryTree::FirstPage, ccAll, 2), (V{FileType | 2, FileType | 3}));
  EXPECT_EQ(Page("ap red", TTernaryTree::NextPage, ccAll, 2), V{FileType | 5});
  EXPECT_EQ(Page("red apple blue", TTernaryTree::FirstPage, ccAll, 10), V{FileType | 3});
  EXPECT_TRUE(Page("red missing", TTernaryTree::FirstPage, ccAll, 10).empty());
  // blue has only 3 and apricot has 5 and 9, so no id is common.
  EXPECT_TRUE(Page("blue apricot", TTernaryTree::FirstPage, ccAll, 10).empty());
  // Repeated keywords count once.
  EXPECT_EQ(Page("red RED", TTernaryTree::FirstPage, ccAll, 10).size(), 4u);
}

TEST_F(TreeSearch, CategoriesSelectItemTypes) {
  // Types 0, 1 and 3 count as executables, 4 as files and 5 as tasks; type 7 shows only under
  // ccAll, and categories 3 and -1 select nothing.
  Load({{"mixed", {0u << 29 | 1, 1u << 29 | 2, 3u << 29 | 3, FileType | 4, TaskType | 5, 7u << 29 | 6}},
        {"more", {FileType | 4, TaskType | 5}}});
  struct Case {
    int category;
    size_t single, both;
  };
  const Case cases[] = {{ccExecutables, 3, 0}, {ccFiles, 1, 1}, {ccTasks, 1, 1},
                        {ccAll, 6, 2},         {3, 0, 0},       {-1, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(Page("mixed", TTernaryTree::FirstPage, c.category, 10).size(), c.single) << c.category;
    EXPECT_EQ(Page("mixed more", TTernaryTree::FirstPage, c.category, 10).size(), c.both) << c.category;
  }
}

TEST_F(TreeSearch, ExactPageFullOfMatches) {
  std::vector<uint32_t> ids;
  for (uint32_t i = 1; i <= 20; ++i) ids.push_back(FileType | i);
  Load({{"twenty", ids}});
  // Twenty matches fill two pages exactly; the next request finds no more and offers nothing.
  EXPECT_EQ(Page("twenty", TTernaryTree::FirstPage, ccAll, 10).size(), 10u);
  EXPECT_EQ(Page("twenty", TTernaryTree::NextPage, ccAll, 10).size(), 10u);
  EXPECT_EQ(tree_.MatchCounter(), 21);
  EXPECT_TRUE(Page("twenty", TTernaryTree::NextPage, ccAll, 10).empty());
}

TEST(TernaryLoad, MissingDictionaryLeavesTheTreeEmpty) {
  TTempFolder folder;
  TTernaryTree tree;
  // With no dictionary file the load raises nothing and leaves the tree empty, so searches never
  // call back.
  tree.LoadIndex(folder.Path("index.dat"), folder.Path("index.ix"));
  EXPECT_EQ(tree.Count(), 0);
  bool called = false;
  tree.SearchPage("x", TTernaryTree::FirstPage, ccAll, 10,
                  [&](const std::string&, uint32_t, int&) { called = true; });
  EXPECT_FALSE(called);
}

TEST(TernaryLoad, DamagedFilesRaiseErrors) {
  TTempFolder folder;
  WriteIndex(folder, {{"alpha", {1, 2}}, {"beta", {3}}});
  const auto dictionary = test::ReadFileBytes(folder.Path("index.dat"));
  // Every cut of the dictionary either loads whole entries or raises.
  for (size_t cut = 0; cut < dictionary.size(); ++cut) {
    test::WriteFileBytes(folder.Path("index.dat"),
                         std::vector<uint8_t>(dictionary.begin(), dictionary.begin() + cut));
    TTernaryTree tree;
    try {
      tree.LoadIndex(folder.Path("index.dat"), folder.Path("index.ix"));
      // alpha's entry is 15 bytes (2 + 5 + 8); only a cut at 0 or just after alpha ends on an
      // entry boundary, and every other cut raises.
      EXPECT_TRUE(cut == 0 || cut == 15) << cut;
    } catch (const EStreamError& e) {
      EXPECT_STREQ(e.what(), "Stream read error");
    }
  }

  // A run that points past the postings raises when it is read; a length that
  // is no multiple of 4 reads whole ids only.
  std::vector<uint8_t> bad = {5, 0, 'a', 'l', 'p', 'h', 'a', 0, 0, 0, 0, 7, 0, 0, 0,
                              4, 0, 'b', 'e', 't', 'a', 8,   0, 0, 0, 8, 0, 0, 0};
  // alpha's run is 7 bytes at offset 0 and yields one whole id; beta's 8 bytes at offset 8 end at
  // byte 16 of the 12-byte index.ix left by the earlier write.
  test::WriteFileBytes(folder.Path("index.dat"), bad);
  {
    TTernaryTree tree;  // holds index.ix open, so no one may write it meanwhile
    tree.LoadIndex(folder.Path("index.dat"), folder.Path("index.ix"));
    std::vector<uint32_t> got;
    auto collect = [&](const std::string&, uint32_t id, int& delivered) {
      got.push_back(id);
      ++delivered;
    };
    tree.SearchPage("alpha", TTernaryTree::FirstPage, ccAll, 10, collect);
    EXPECT_EQ(got, std::vector<uint32_t>{1});
    EXPECT_THROW(tree.SearchPage("beta", TTernaryTree::FirstPage, ccAll, 10, collect), EStreamError);
  }

  // A dictionary naming one key twice.
  WriteIndex(folder, {{"same", {1}}, {"SAME", {2}}});
  // Ignore-case folds SAME onto same, so loading raises a duplicate error.
  TTernaryTree twice;
  twice.SetIgnoreCase(true);
  EXPECT_THROW(twice.LoadIndex(folder.Path("index.dat"), folder.Path("index.ix")), ECoreError);
}

}  // namespace
}  // namespace tarvolin
