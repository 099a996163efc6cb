// The runs of record ids that index.ix holds per key, and the keyword-wide
// view over all runs of the keys one keyword matches. The builder sorts every
// run by the ids' offset part, so membership and the next candidate are found
// by galloping forward rather than by reading and sorting whole runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ByteOrder.h"

namespace tarvolin {

// Count little-endian 32-bit record ids, in ascending order of their offset
// part; Ids points into a mapped file or a buffer that outlives the run.
struct TPostingRun {
  const unsigned char* Ids = nullptr;
  size_t Count = 0;

  uint32_t Id(size_t index) const noexcept { return ReadLE32(Ids + 4 * index); }
  // The first index from `from` on whose offset part is at least offset.
  size_t Gallop(size_t from, uint32_t offset) const noexcept;
};

constexpr uint32_t PostingOffset(uint32_t recordId) noexcept {
  return recordId & 0x1FFFFFFF;
}

// All ids of one keyword: the runs of every key that begins with it. Asked
// about ids of ascending offset (from Rewind to Rewind), it answers whether
// an id is among them and where the next possible one lies.
class TKeywordPostings {
 public:
  static constexpr uint64_t Exhausted = uint64_t(1) << 32;

  void Add(const TPostingRun& run);
  size_t Total() const noexcept { return total_; }
  // Every id of every run, in no particular order.
  std::vector<uint32_t> Ids() const;
  void Rewind();
  // True when recordId is among the ids. Else next is the smallest offset
  // part of an id at or after recordId's, or Exhausted when there is none.
  bool Contains(uint32_t recordId, uint64_t& next);

 private:
  // The largest runs stay apart; all others become one run once searching
  // them apart has cost more than merging them.
  static constexpr size_t LargestApart = 3;
  static constexpr size_t RunSearchCost = 4;  // in ids merged
  void CountWork();
  void MergeSmallRuns();

  std::vector<TPostingRun> runs_;
  std::vector<size_t> cursors_;
  size_t total_ = 0;
  size_t work_ = 0;      // cost of the searches so far, in ids merged
  size_t smallIds_ = 0;  // ids outside the largest runs, once known
  bool sorted_ = false;  // runs_ in descending size, smallIds_ known
  std::vector<unsigned char> merged_;
};

}  // namespace tarvolin
