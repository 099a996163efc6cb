// The calendar of the main window's housekeeping timer: which ticks trim the
// working set, prune the register of launched processes and start the
// scheduled indexing run. The ticks fall every few seconds at whatever phase
// the timer started with, so no rule may wait for one exact second.
#pragma once

#include "core/DateTime.h"

namespace tarvolin {

inline constexpr unsigned TimerInterval = 5000;  // milliseconds

// The seconds of a moment's minute, 0 to 59.
int SecondsOf(TDateTime moment) noexcept;

// On the ticks of a minute's first five seconds: about once a minute.
inline bool TrimDue(int seconds) noexcept {
  return seconds <= 4;
}

// Once a minute, on the first tick in the minute's second half. A rule of
// "exactly :30" would never fire for a timer whose ticks fall on odd seconds.
class TPruneGate {
 public:
  bool Due(TDateTime now) noexcept;

 private:
  long long lastMinute_ = -1;
};

// The scheduled run is due on the first tick at or after its time; the next
// one falls an interval after that tick, however long the run takes.
inline bool IndexRunDue(TDateTime now, TDateTime next) noexcept {
  return now >= next;
}
inline TDateTime NextIndexRunAfter(TDateTime now, int intervalHours) noexcept {
  return now + intervalHours / 24.0;
}

}  // namespace tarvolin
