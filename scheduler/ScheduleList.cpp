/*
 * Every member takes the recursive lock for its own step. Records are allocated one by one, so a
 * pointer from At or Add stays valid while other records are added or deleted. It becomes invalid
 * only when its own record is deleted, and Contains lets a caller check that a pointer is still in
 * the list.
 */
#include "ScheduleList.h"

namespace tarvolin {

size_t TScheduleList::Count() const {
  TLock lock = Lock();
  return items_.size();
}

TSchedule* TScheduleList::At(size_t index) const {
  TLock lock = Lock();
  return index < items_.size() ? items_[index].get() : nullptr;
}

TSchedule* TScheduleList::Add(const TSchedule& schedule) {
  // The copy is made before the lock is taken, which keeps the locked step short.
  auto record = std::make_unique<TSchedule>(schedule);
  TLock lock = Lock();
  items_.push_back(std::move(record));
  return items_.back().get();
}

void TScheduleList::Delete(size_t index) {
  TLock lock = Lock();
  // An index past the end is ignored.
  if (index < items_.size()) items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
}

bool TScheduleList::Contains(const TSchedule* schedule) const {
  TLock lock = Lock();
  for (const auto& item : items_)
    if (item.get() == schedule) return true;
  return false;
}

std::vector<TSchedule> TScheduleList::Snapshot() const {
  TLock lock = Lock();
  std::vector<TSchedule> records;
  records.reserve(items_.size());
  for (const auto& item : items_) records.push_back(*item);
  return records;
}

}  // namespace tarvolin
