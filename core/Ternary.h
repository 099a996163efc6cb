// The keyword dictionary: a ternary search tree of byte strings with ordered
// and prefix walks ("?" matching any one character) and a paged search that
// intersects the keywords' postings read from index.ix.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "FileStream.h"
#include "PostingRuns.h"

namespace tarvolin {

class TWordList;

// Where a keyword's run of record ids lies in index.ix.
struct TPostingRef {
  uint32_t Offset;
  uint32_t Length;  // bytes: 4 per record id
};

// Search categories select record ids by item type (the id's top 3 bits).
enum TSearchCategory : int { ccExecutables = 0, ccFiles = 1, ccTasks = 2, ccAll = 4 };
bool CategoryAccepts(int category, uint32_t recordId) noexcept;

class TTernaryTree {
 public:
  // A key's data. Keys loaded from index.dat carry the number of their
  // TPostingRef, which the tree itself owns: their rank in key order, so that
  // the keys with a prefix are one range of numbers. Keys inserted by other
  // users carry whatever number those choose.
  using TKeyData = uint32_t;
  using TKeyVisitor = std::function<void(const std::string& key, TKeyData data)>;
  using TDataVisitor = std::function<void(TKeyData data)>;
  // Called for each id offered for the page; adds 1 to delivered for an id
  // it accepts, sets it to the page size or more to end the search early.
  using TOnMatch = std::function<void(const std::string& query, uint32_t recordId, int& delivered)>;

  static constexpr int FirstPage = 0, NextPage = 1, PreviousPage = -1;

  TTernaryTree();
  ~TTernaryTree();
  TTernaryTree(const TTernaryTree&) = delete;
  TTernaryTree& operator=(const TTernaryTree&) = delete;

  bool IgnoreCase() const noexcept { return ignoreCase_; }
  void SetIgnoreCase(bool value);
  int Count() const noexcept { return count_; }

  void Insert(std::string_view key, TKeyData data);
  bool Find(std::string_view key, TKeyData* data = nullptr) const;
  void ForEachKey(const TKeyVisitor& visit) const;
  // Visits the data of every key that begins with pattern from position
  // start on, below node, in ascending order, until stop is set.
  void MatchPrefix(std::string_view pattern, size_t start, uint32_t node, const bool& stop,
                   const TDataVisitor& visit) const;
  uint32_t Root() const noexcept { return root_; }

  // Fills an empty tree from index.dat and keeps index.ix open for
  // searching. A missing dictionary leaves the tree empty.
  void LoadIndex(const std::string& dictionaryFileName, const std::string& postingsFileName);
  const TPostingRef& PostingRef(TKeyData data) const { return postingRefs_.at(data); }

  void SearchPage(const std::string& query, int direction, int category, int pageSize,
                  const TOnMatch& onMatch);

  // Paging state, carried from one SearchPage to the next.
  int MatchCounter() const noexcept { return matchCounter_; }
  const std::vector<int>& History() const noexcept { return history_; }

  static constexpr size_t NodeSize = 16;
  size_t NodeCount() const noexcept { return nodeCount_; }
  size_t MemoryUsed() const noexcept;

 private:
  struct TNode {
    uint32_t Lo, Eq, Hi;  // pool indices, 0 for none; Eq of an end node is the key's data
    uint8_t Split;        // 0 on the node that ends a key
    uint8_t End;          // 1 when a key ends here
    uint16_t Unused;
  };
  static_assert(sizeof(TNode) == NodeSize, "the whole dictionary lives in memory");

  static constexpr int ChunkBits = 16;
  static constexpr uint32_t ChunkMask = (1u << ChunkBits) - 1;

  TNode& Node(uint32_t index) { return chunks_[index >> ChunkBits][index & ChunkMask]; }
  const TNode& Node(uint32_t index) const { return chunks_[index >> ChunkBits][index & ChunkMask]; }
  uint32_t NewNode(uint8_t split);
  std::string CaseKey(std::string_view key) const;
  // The data of the first (side Lo) or the last (side Hi) key below a node,
  // in key order.
  TKeyData OuterKey(uint32_t node, uint32_t TNode::*side) const;
  // Numbers the loaded keys by their rank in key order and reads each one's
  // posting reference from the dictionary, where its data points.
  void RankKeys(const std::vector<unsigned char>& dictionary);
  // The key's run in index.ix: in the mapped file, else read into buffer.
  TPostingRun Run(TKeyData data, std::vector<unsigned char>& buffer);
  void Offer(const TWordList& words);
  // Every run of the keys that begin with word; runs read into memory keep
  // their buffers in buffers.
  void Collect(const std::string& word, TKeywordPostings& postings,
               std::vector<std::vector<unsigned char>>& buffers);
  size_t CountQualifying(std::vector<TKeywordPostings>& others, TKeywordPostings& last) const;
  static constexpr size_t KeysBeforeCounting = 64, LookupsPerKey = 2, FewIds = 256;
  // False for an id that an earlier key of this walk counted already.
  bool FirstTime(uint32_t id);
  void BeginKey();
  void OfferSingle(const TPostingRun& run, bool& stop);
  void OfferQualifying(const TPostingRun& run, std::vector<TKeywordPostings>& others, bool& stop);

  // Nodes live in fixed chunks, so growing the pool never moves them and 32-bit
  // indices keep a node at 16 bytes on 64-bit systems too.
  std::vector<std::unique_ptr<TNode[]>> chunks_;
  uint32_t nodeCount_ = 1;  // index 0 is "no node"
  uint32_t root_ = 0;
  int count_ = 0;
  bool ignoreCase_ = false;

  std::vector<TPostingRef> postingRefs_;
  bool ranked_ = false;  // every key's data is its rank
  std::unique_ptr<TFileStream> postings_;
  int64_t postingsSize_ = 0;

  // SearchPage state.
  int matchCounter_ = 1, pageStart_ = 1, pageSize_ = 0, keywordCount_ = 0, keywordIndex_ = 0;
  int delivered_ = 0, category_ = ccAll;
  std::vector<int> history_;
  // Ids counted by this walk: a keyword's keys share entries (gadget and
  // gadget01 both hold gadget01.txt), and an entry counted twice would
  // come again on a later page. A run holds each id once, so the first key's
  // ids are only listed, and hashed when a second key follows.
  int keysOffered_ = 0;
  std::vector<uint32_t> firstKeyIds_;
  std::unordered_set<uint32_t> counted_;
  std::string query_;
  const TOnMatch* onMatch_ = nullptr;
  size_t lookups_ = 0;  // ids the walk has looked up under the other keywords
};

}  // namespace tarvolin
