#include "TimerRules.h"

#include <cmath>

namespace tarvolin {
namespace {

// Whole milliseconds since the epoch of date-times: rounding first keeps
// 12:00:29.9999999 (a moment built from 12:00:30) in its second.
long long Milliseconds(TDateTime moment) noexcept {
  return std::llround(moment * 86400000.0);
}

}  // namespace

int SecondsOf(TDateTime moment) noexcept {
  return static_cast<int>(Milliseconds(moment) / 1000 % 60);
}

bool TPruneGate::Due(TDateTime now) noexcept {
  if (SecondsOf(now) < 30) return false;
  const long long minute = Milliseconds(now) / 60000;
  if (minute == lastMinute_) return false;
  lastMinute_ = minute;
  return true;
}

}  // namespace tarvolin
