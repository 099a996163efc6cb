#include "Ternary.h"

#include <algorithm>
#include <cstring>

#include "AAWordParse.h"
#include "AnsiText.h"
#include "ByteOrder.h"
#include "Errors.h"

namespace tarvolin {

bool CategoryAccepts(int category, uint32_t recordId) noexcept {
  uint32_t itemType = recordId >> 29;
  switch (category) {
    case ccExecutables: return itemType <= 3;
    case ccFiles: return itemType == 4;
    case ccTasks: return itemType == 5;
    case ccAll: return true;
    default: return false;
  }
}

TTernaryTree::TTernaryTree() = default;
TTernaryTree::~TTernaryTree() = default;

void TTernaryTree::SetIgnoreCase(bool value) {
  if (count_ > 0) throw ECoreError("TTernaryTree.IgnoreCase can only be changed when empty");
  ignoreCase_ = value;
}

uint32_t TTernaryTree::NewNode(uint8_t split) {
  if (nodeCount_ == UINT32_MAX) throw ECoreError("Out of memory");
  if ((nodeCount_ >> ChunkBits) == chunks_.size()) chunks_.emplace_back(new TNode[ChunkMask + 1]());
  uint32_t index = nodeCount_++;
  Node(index).Split = split;
  return index;
}

size_t TTernaryTree::MemoryUsed() const noexcept {
  return chunks_.size() * (ChunkMask + 1) * sizeof(TNode) + postingRefs_.capacity() * sizeof(TPostingRef);
}

// A key ends at its first zero byte, as the zero is its end marker.
std::string TTernaryTree::CaseKey(std::string_view key) const {
  key = key.substr(0, key.find('\0'));
  return ignoreCase_ ? AnsiLowerCase(key) : std::string(key);
}

void TTernaryTree::Insert(std::string_view key, TKeyData data) {
  const std::string k = CaseKey(key);
  ranked_ = false;          // the new key's data is no rank
  uint32_t* link = &root_;  // chunks never move, so links stay valid while nodes are added
  for (size_t i = 0;;) {
    uint8_t c = i < k.size() ? static_cast<uint8_t>(k[i]) : 0;
    bool created = false;
    if (*link == 0) {
      uint32_t fresh = NewNode(c);
      *link = fresh;
      created = true;
    }
    TNode& node = Node(*link);
    if (c < node.Split) {
      link = &node.Lo;
    } else if (c > node.Split) {
      link = &node.Hi;
    } else if (c != 0) {
      link = &node.Eq;
      ++i;
    } else {
      if (!created && node.End) throw ECoreError("Insert: duplicate string");
      node.Eq = data;
      node.End = 1;
      ++count_;
      return;
    }
  }
}

bool TTernaryTree::Find(std::string_view key, TKeyData* data) const {
  const std::string k = CaseKey(key);
  uint32_t at = root_;
  size_t i = 0;
  while (at != 0) {
    const TNode& node = Node(at);
    uint8_t c = i < k.size() ? static_cast<uint8_t>(k[i]) : 0;
    if (c < node.Split) {
      at = node.Lo;
    } else if (c > node.Split) {
      at = node.Hi;
    } else if (c != 0) {
      at = node.Eq;
      ++i;
    } else {
      if (node.End && data) *data = node.Eq;
      return node.End != 0;
    }
  }
  return false;
}

// The walks keep their own stack: keys from a damaged dictionary can be long
// enough to overflow a thread's stack through recursion.
void TTernaryTree::ForEachKey(const TKeyVisitor& visit) const {
  struct TFrame {
    uint32_t node;
    uint32_t depth;
    bool middle;  // the node's own character: its Eq subtree or its key
  };
  std::vector<TFrame> stack{{root_, 0, false}};
  std::string key;
  while (!stack.empty()) {
    TFrame f = stack.back();
    stack.pop_back();
    if (f.node == 0) continue;
    const TNode& node = Node(f.node);
    if (!f.middle) {
      stack.push_back({node.Hi, f.depth, false});
      stack.push_back({f.node, f.depth, true});
      stack.push_back({node.Lo, f.depth, false});
    } else if (node.Split != 0) {
      key.resize(f.depth);
      key.push_back(static_cast<char>(node.Split));
      stack.push_back({node.Eq, f.depth + 1, false});
    } else if (node.End) {
      key.resize(f.depth);
      visit(key, node.Eq);
    }
  }
}

void TTernaryTree::MatchPrefix(std::string_view pattern, size_t start, uint32_t node, const bool& stop,
                               const TDataVisitor& visit) const {
  struct TFrame {
    uint32_t node;
    uint32_t pos;
  };
  std::vector<TFrame> stack;
  stack.reserve(64);
  auto walk = [&](uint32_t child, size_t pos) {
    if (child != 0) stack.push_back({child, static_cast<uint32_t>(pos)});
  };
  walk(node, start);
  while (!stack.empty() && !stop) {
    TFrame f = stack.back();
    stack.pop_back();
    if (ranked_ && f.pos >= pattern.size()) {
      // Every key below begins with the pattern: one range of ranks.
      const TKeyData last = OuterKey(f.node, &TNode::Hi);
      for (TKeyData d = OuterKey(f.node, &TNode::Lo); d <= last && !stop; ++d) visit(d);
      continue;
    }
    const TNode& n = Node(f.node);
    uint8_t c = f.pos < pattern.size() ? static_cast<uint8_t>(pattern[f.pos]) : 0;
    bool any = c == '?' || c == 0;
    if (n.Split == 0) {
      // A key's end sorts before every character, so nothing lies below
      // its Lo: its data comes next, then its Hi.
      if (n.End && c == 0) visit(n.Eq);
      walk(n.Hi, f.pos);
      continue;
    }
    // Pushed in reverse, so Lo is walked first, then Eq, then Hi.
    if (any || c > n.Split) walk(n.Hi, f.pos);
    if (any || c == n.Split) walk(n.Eq, c == 0 ? f.pos : f.pos + 1);
    if (any || c < n.Split) walk(n.Lo, f.pos);
  }
}

// In key order: what lies below Lo, then the node's own key or Eq subtree,
// then what lies below Hi. The first key keeps to the Lo side, the last to
// the Hi side.
TTernaryTree::TKeyData TTernaryTree::OuterKey(uint32_t at, uint32_t TNode::*side) const {
  for (;;) {
    const TNode& n = Node(at);
    if (n.*side != 0)
      at = n.*side;
    else if (n.Split == 0)
      return n.Eq;
    else
      at = n.Eq;
  }
}

void TTernaryTree::RankKeys(const std::vector<unsigned char>& dictionary) {
  postingRefs_.clear();
  postingRefs_.reserve(static_cast<size_t>(count_));
  // An end node has nothing below its Lo, so reaching it in a walk that goes
  // Lo, Eq, Hi is reaching its key in key order.
  std::vector<uint32_t> stack;
  if (root_ != 0) stack.push_back(root_);
  while (!stack.empty()) {
    uint32_t at = stack.back();
    stack.pop_back();
    TNode& n = Node(at);
    if (n.Hi != 0) stack.push_back(n.Hi);
    if (n.Split == 0) {
      const unsigned char* ref = dictionary.data() + n.Eq;
      postingRefs_.push_back({ReadLE32(ref), ReadLE32(ref + 4)});
      n.Eq = static_cast<TKeyData>(postingRefs_.size() - 1);
    } else if (n.Eq != 0) {
      stack.push_back(n.Eq);
    }
    if (n.Lo != 0) stack.push_back(n.Lo);
  }
  ranked_ = true;
}

void TTernaryTree::LoadIndex(const std::string& dictionaryFileName, const std::string& postingsFileName) {
  if (count_ > 0) throw ECoreError("LoadIndex: the tree already holds keys");
  if (!FileExists(dictionaryFileName)) return;
  std::vector<unsigned char> data;
  {
    TFileStream dictionary(dictionaryFileName, TFileMode::OpenRead);
    data.resize(static_cast<size_t>(dictionary.Size()));
    dictionary.ReadBuffer(data.data(), static_cast<int64_t>(data.size()));
  }
  if (data.size() > UINT32_MAX) throw EStreamError("Stream read error");
  auto take = [&](size_t& at, size_t n) {
    if (data.size() - at < n) throw EStreamError("Stream read error");
    size_t from = at;
    at += n;
    return data.data() + from;
  };
  for (size_t at = 0; at < data.size();) {
    const unsigned char* p = take(at, 2);
    size_t length = p[0] | p[1] << 8;
    std::string_view key(reinterpret_cast<const char*>(take(at, length)), length);
    // Until the keys are ranked, a key's data is where its posting
    // reference lies in the dictionary.
    p = take(at, 8);
    Insert(key, static_cast<TKeyData>(p - data.data()));
  }
  RankKeys(data);
  if (count_ > 0) {
    postings_ = std::make_unique<TFileStream>(postingsFileName, TFileMode::OpenRead);
    postingsSize_ = postings_->Size();  // others may not write it while it is open
    postings_->MapView();               // else runs are read as they are needed
  }
}

TPostingRun TTernaryTree::Run(TKeyData data, std::vector<unsigned char>& buffer) {
  const TPostingRef& ref = PostingRef(data);
  // A length that is no multiple of 4 or a run beyond the file's end can
  // only come from a damaged index; never read past the list.
  size_t count = ref.Length / 4;
  if (static_cast<int64_t>(ref.Offset) + static_cast<int64_t>(count) * 4 > postingsSize_)
    throw EStreamError("Stream read error");
  if (const unsigned char* view = postings_->View(); view && postingsSize_ <= postings_->ViewSize())
    return {view + ref.Offset, count};
  buffer.resize(count * 4);
  postings_->Seek(ref.Offset);
  postings_->ReadBuffer(buffer.data(), static_cast<int64_t>(buffer.size()));
  return {buffer.data(), count};
}

bool TTernaryTree::FirstTime(uint32_t id) {
  if (keysOffered_ > 1) return counted_.insert(id).second;
  firstKeyIds_.push_back(id);
  return true;
}

void TTernaryTree::BeginKey() {
  if (++keysOffered_ == 2) counted_.insert(firstKeyIds_.begin(), firstKeyIds_.end());
}

void TTernaryTree::OfferSingle(const TPostingRun& run, bool& stop) {
  for (size_t i = 0; i < run.Count; ++i) {
    uint32_t id = run.Id(i);
    if (!CategoryAccepts(category_, id) || !FirstTime(id)) continue;
    if (matchCounter_ >= pageStart_ && delivered_ < pageSize_) (*onMatch_)(query_, id, delivered_);
    ++matchCounter_;
    if (delivered_ >= pageSize_) break;
  }
  if (delivered_ >= pageSize_) stop = true;
}

// The ids of the run found under every other keyword, in the run's order.
// Both sides ascend by offset, so each failed look-up tells how far the run
// may skip ahead.
void TTernaryTree::OfferQualifying(const TPostingRun& run, std::vector<TKeywordPostings>& others,
                                   bool& stop) {
  for (TKeywordPostings& other : others) other.Rewind();
  for (size_t i = 0; i < run.Count;) {
    uint32_t id = run.Id(i);
    ++lookups_;
    uint64_t next = 0;
    bool qualifies = true;
    for (TKeywordPostings& other : others) {
      if (!other.Contains(id, next)) {
        qualifies = false;
        break;
      }
    }
    if (!qualifies) {
      if (next == TKeywordPostings::Exhausted) break;
      i = next == PostingOffset(id) ? i + 1 : run.Gallop(i + 1, static_cast<uint32_t>(next));
      continue;
    }
    ++i;
    if (!CategoryAccepts(category_, id)) continue;
    if (delivered_ >= pageSize_) break;
    if (!FirstTime(id)) continue;
    if (matchCounter_ >= pageStart_) (*onMatch_)(query_, id, delivered_);
    ++matchCounter_;
    if (delivered_ >= pageSize_) break;
  }
  if (delivered_ >= pageSize_) stop = true;
}

void TTernaryTree::SearchPage(const std::string& query, int direction, int category, int pageSize,
                              const TOnMatch& onMatch) {
  delivered_ = 0;
  category_ = category;
  if (direction == NextPage) {
    pageStart_ = matchCounter_;
    history_.push_back(pageStart_);
  } else if (direction == PreviousPage) {
    if (history_.size() >= 2) {
      pageStart_ = history_[history_.size() - 2];
      history_.pop_back();
    } else {
      pageStart_ = 1;
    }
  } else {
    pageStart_ = 1;
    history_.assign(1, 1);
  }
  matchCounter_ = 1;
  pageSize_ = pageSize;
  onMatch_ = &onMatch;
  query_ = query;

  TWordList words;
  ParseWords(ignoreCase_ ? AnsiLowerCase(query) : query, SearchSeparators, words);
  keywordCount_ = words.Count();
  keysOffered_ = 0;
  if (keywordCount_ > 0 && postings_) Offer(words);
  onMatch_ = nullptr;
  // A long walk must not keep its memory.
  firstKeyIds_ = {};
  counted_ = {};
}

void TTernaryTree::Collect(const std::string& word, TKeywordPostings& postings,
                           std::vector<std::vector<unsigned char>>& buffers) {
  bool never = false;
  MatchPrefix(word, 0, root_, never, [&](TKeyData data) {
    std::vector<unsigned char> buffer;
    postings.Add(Run(data, buffer));
    if (!buffer.empty()) buffers.push_back(std::move(buffer));  // the run points into it
  });
}

// The ids of the category under every keyword: the fewest-id filter's ids,
// looked up under the others in ascending order of offset.
size_t TTernaryTree::CountQualifying(std::vector<TKeywordPostings>& others, TKeywordPostings& last) const {
  std::vector<uint32_t> ids = others.front().Ids();
  std::sort(ids.begin(), ids.end(), [](uint32_t a, uint32_t b) {
    return PostingOffset(a) != PostingOffset(b) ? PostingOffset(a) < PostingOffset(b) : a < b;
  });
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  last.Rewind();
  for (size_t k = 1; k < others.size(); ++k) others[k].Rewind();
  size_t count = 0;
  for (uint32_t id : ids) {
    uint64_t next = 0;
    bool everywhere = last.Contains(id, next);
    for (size_t k = 1; everywhere && k < others.size(); ++k) everywhere = others[k].Contains(id, next);
    if (everywhere && CategoryAccepts(category_, id)) ++count;
  }
  return count;
}

// The last keyword's keys offer their ids in key order; every earlier
// keyword only filters them, so its runs are searched, never read whole.
void TTernaryTree::Offer(const TWordList& words) {
  std::vector<TKeywordPostings> others(static_cast<size_t>(keywordCount_ - 1));
  std::vector<std::vector<unsigned char>> buffers;
  for (int k = 0; k < keywordCount_ - 1; ++k) {
    keywordIndex_ = k;
    Collect(words[k], others[static_cast<size_t>(k)], buffers);
    if (others[static_cast<size_t>(k)].Total() == 0) return;  // no id can qualify
  }
  // An id must be under every other keyword: the one with the fewest ids
  // turns most of them away first.
  std::sort(others.begin(), others.end(),
            [](const TKeywordPostings& a, const TKeywordPostings& b) { return a.Total() < b.Total(); });
  keywordIndex_ = keywordCount_ - 1;
  const std::string& last = words[keywordIndex_];
  // A walk that has not filled the page after a few keys may have thousands
  // more to go (a rare word beside a common one). When a filter has few ids
  // and each key has cost several look-ups, the ids that qualify at all are
  // counted then: once the walk has counted them all it ends, and with none
  // it ends at once. Counting them costs about as much as merging the last
  // keyword's small runs.
  size_t keysWalked = 0, qualifying = SIZE_MAX;
  lookups_ = 0;
  bool stop = false;
  std::vector<unsigned char> buffer;
  MatchPrefix(last, 0, root_, stop, [&](TKeyData data) {
    if (++keysWalked == KeysBeforeCounting && lookups_ > LookupsPerKey * keysWalked && !others.empty() &&
        others.front().Total() <= FewIds) {
      TKeywordPostings lastPostings;
      Collect(last, lastPostings, buffers);
      qualifying = CountQualifying(others, lastPostings);
    }
    if (static_cast<size_t>(matchCounter_ - 1) >= qualifying) {
      stop = true;
      return;
    }
    TPostingRun run = Run(data, buffer);
    BeginKey();
    if (others.empty())
      OfferSingle(run, stop);
    else
      OfferQualifying(run, others, stop);
  });
}

}  // namespace tarvolin
