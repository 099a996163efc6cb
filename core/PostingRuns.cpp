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

void TKeywordPostings::Rewind() noexcept {
  std::fill(cursors_.begin(), cursors_.end(), 0);
}

bool TKeywordPostings::Contains(uint32_t recordId, uint64_t& next) {
  // A short prefix matches many keys; once searching each of their runs has
  // cost more than sorting them into one, they are sorted into one.
  if (runs_.size() > 1) {
    work_ += runs_.size();
    if (work_ > total_) Merge();
  }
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

void TKeywordPostings::Merge() {
  std::vector<uint32_t> ids;
  ids.reserve(total_);
  for (const TPostingRun& run : runs_)
    for (size_t i = 0; i < run.Count; ++i) ids.push_back(run.Id(i));
  std::sort(ids.begin(), ids.end(), [](uint32_t a, uint32_t b) {
    return PostingOffset(a) != PostingOffset(b) ? PostingOffset(a) < PostingOffset(b) : a < b;
  });
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  merged_.resize(ids.size() * 4);
  for (size_t i = 0; i < ids.size(); ++i) WriteLE32(merged_.data() + 4 * i, ids[i]);
  runs_.assign(1, {merged_.data(), ids.size()});
  cursors_.assign(1, 0);
  total_ = ids.size();
}

}  // namespace tarvolin
