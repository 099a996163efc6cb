// The program's schedules: records owned one by one, in file order followed
// by those added during the run. The lock is recursive because the firing
// step holds it while an action runs, and an action that pumps messages may
// let the same thread come back in.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "Schedule.h"

namespace tarvolin {

class TScheduleList {
 public:
  using TLock = std::unique_lock<std::recursive_mutex>;

  TLock Lock() const { return TLock(mutex_); }

  // Each takes the lock for its own step.
  size_t Count() const;
  TSchedule* At(size_t index) const;  // null past the end
  TSchedule* Add(const TSchedule& schedule);
  void Delete(size_t index);  // releases the record
  bool Contains(const TSchedule* schedule) const;
  // Copies of every record, in list order, for saving.
  std::vector<TSchedule> Snapshot() const;

 private:
  mutable std::recursive_mutex mutex_;
  std::vector<std::unique_ptr<TSchedule>> items_;
};

}  // namespace tarvolin
