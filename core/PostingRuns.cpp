#include "PostingRuns.h"

#include <algorithm>

namespace tarvolin {

size_t TPostingRun::Gallop(size_t from, uint32_t offset) const noexcept {
  // Steps that double find a bound close to from, then bisection inside it.
  size_t lo = from, hi = from, step = 1;
  while (hi < Count && PostingOffset(Id(hi)) < offset) {
    lo = hi + 1;
    hi += step;
    step *= 2;
  }
  hi = std::min(hi, Count);
  while (lo < hi) {
    size_t middle = lo + (hi - lo) / 2;
    if (PostingOffset(Id(middle)) < offset)
      lo = middle + 1;
    else
      hi = middle;
  }
  return lo;
}

void TKeywordPostings::Add(const TPostingRun& run) {
  if (run.Count == 0) return;
  runs_.push_back(run);
  cursors_.push_back(0);
  total_ += run.Count;
}

std::vector<uint32_t> TKeywordPostings::Ids() const {
  std::vector<uint32_t> ids;
  ids.reserve(total_);
  for (const TPostingRun& run : runs_)
    for (size_t i = 0; i < run.Count; ++i) ids.push_back(run.Id(i));
  return ids;
}

void TKeywordPostings::Rewind() {
  CountWork();
  std::fill(cursors_.begin(), cursors_.end(), 0);
}

// A short prefix matches thousands of keys, most of them with a few ids:
// searching each of their runs for every id soon costs more than merging
// them once. Merging them at once would cost more than a page often needs.
// Searching a run costs about as much as merging four ids.
void TKeywordPostings::CountWork() {
  if (runs_.size() <= LargestApart + 1) return;
  if (!sorted_) {
    std::nth_element(runs_.begin(), runs_.begin() + LargestApart, runs_.end(),
                     [](const TPostingRun& a, const TPostingRun& b) { return a.Count > b.Count; });
    std::fill(cursors_.begin(), cursors_.end(), 0);
    smallIds_ = 0;
    for (size_t r = LargestApart; r < runs_.size(); ++r) smallIds_ += runs_[r].Count;
    sorted_ = true;
  }
  work_ += RunSearchCost * runs_.size();
  if (work_ > smallIds_) MergeSmallRuns();
}

bool TKeywordPostings::Contains(uint32_t recordId, uint64_t& next) {
  CountWork();
  const uint32_t offset = PostingOffset(recordId);
  next = Exhausted;
  for (size_t r = 0; r < runs_.size(); ++r) {
    const TPostingRun& run = runs_[r];
    size_t& at = cursors_[r];
    at = run.Gallop(at, offset);
    for (size_t i = at; i < run.Count; ++i) {
      uint32_t id = run.Id(i);
      if (id == recordId) return true;
      next = std::min<uint64_t>(next, PostingOffset(id));
      if (PostingOffset(id) != offset) break;
    }
  }
  return false;
}

// Ids as numbers that sort by offset first, then by item type.
static uint32_t SortKey(uint32_t id) noexcept {
  return PostingOffset(id) << 3 | id >> 29;
}

void TKeywordPostings::MergeSmallRuns() {
  std::vector<uint32_t> keys, spare;
  keys.reserve(smallIds_);
  for (size_t r = LargestApart; r < runs_.size(); ++r)
    for (size_t i = 0; i < runs_[r].Count; ++i) keys.push_back(SortKey(runs_[r].Id(i)));
  // Three stable passes of 11 bits each: linear, where sorting would
  // compare each id a dozen times.
  spare.resize(keys.size());
  for (int shift = 0; shift < 32; shift += 11) {
    size_t counts[2049] = {};
    for (uint32_t key : keys) ++counts[(key >> shift & 2047) + 1];
    for (size_t b = 1; b < 2049; ++b) counts[b] += counts[b - 1];
    for (uint32_t key : keys) spare[counts[key >> shift & 2047]++] = key;
    keys.swap(spare);
  }
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  merged_.resize(keys.size() * 4);
  for (size_t i = 0; i < keys.size(); ++i) WriteLE32(merged_.data() + 4 * i, keys[i] >> 3 | keys[i] << 29);
  runs_.resize(LargestApart);
  runs_.push_back({merged_.data(), keys.size()});
  cursors_.assign(runs_.size(), 0);
}

}  // namespace tarvolin
