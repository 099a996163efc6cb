#include <gtest/gtest.h>

#include <vector>

#include "shell/TimerRules.h"

namespace tarvolin {
namespace {

TDateTime At(int hour, int minute, int second, int millisecond = 0) {
  return EncodeDateTime(2026, 12, 12, hour, minute, second, millisecond);
}

TEST(TimerRules, SecondsOfAMoment) {
  EXPECT_EQ(SecondsOf(At(12, 0, 0)), 0);
  EXPECT_EQ(SecondsOf(At(12, 0, 30)), 30);
  EXPECT_EQ(SecondsOf(At(12, 0, 59, 999)), 59);
  EXPECT_EQ(SecondsOf(At(23, 59, 4, 500)), 4);
}

TEST(TimerRules, TrimsOnTheFirstFiveSecondsOfAMinute) {
  EXPECT_TRUE(TrimDue(0));
  EXPECT_TRUE(TrimDue(4));
  EXPECT_FALSE(TrimDue(5));
  EXPECT_FALSE(TrimDue(59));
}

// Ticks every five seconds from a phase: which of them prune, over three
// minutes. Every phase prunes once a minute, on its first tick at :30 or after.
TEST(TimerRules, PrunesOnceAMinuteWhateverThePhase) {
  for (int phaseMs : {0, 1000, 2000, 3500, 4999}) {
    TPruneGate gate;
    std::vector<int> pruned;  // seconds of the pruning ticks
    for (int tick = 0; tick < 36; ++tick) {
      const int ms = phaseMs + tick * 5000;
      const TDateTime now = At(12, ms / 60000, ms / 1000 % 60, ms % 1000);
      if (gate.Due(now)) pruned.push_back(SecondsOf(now));
    }
    ASSERT_EQ(pruned.size(), 3u) << phaseMs;
    for (int seconds : pruned) {
      EXPECT_GE(seconds, 30) << phaseMs;
      EXPECT_LT(seconds, 35) << phaseMs;
    }
  }
}

TEST(TimerRules, PrunesAgainAfterAMissedMinute) {
  TPruneGate gate;
  EXPECT_TRUE(gate.Due(At(12, 0, 31)));
  EXPECT_FALSE(gate.Due(At(12, 0, 36)));
  EXPECT_FALSE(gate.Due(At(12, 1, 29)));
  EXPECT_TRUE(gate.Due(At(12, 3, 58)));  // the machine slept in between
  EXPECT_TRUE(gate.Due(At(12, 4, 30)));
}

// With an interval of 5 hours: due on the first tick at or after the time,
// the next one 5 hours after that tick.
TEST(TimerRules, ScheduledIndexingRun) {
  const TDateTime next = At(12, 0, 0);
  EXPECT_FALSE(IndexRunDue(At(11, 59, 58), next));
  EXPECT_TRUE(IndexRunDue(next, next));
  const TDateTime tick = At(12, 0, 3);
  EXPECT_TRUE(IndexRunDue(tick, next));
  EXPECT_DOUBLE_EQ(NextIndexRunAfter(tick, 5), At(17, 0, 3));
  EXPECT_FALSE(IndexRunDue(At(17, 0, 2), NextIndexRunAfter(tick, 5)));
}

}  // namespace
}  // namespace tarvolin
