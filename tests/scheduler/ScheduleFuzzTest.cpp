// Random and cut files through loading and describing: every record is used
// as read, so nothing a file holds may crash or read past a field.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "TempFolder.h"
#include "scheduler/ScheduleFile.h"
#include "scheduler/ScheduleRun.h"

namespace tarvolin::test {
namespace {

// Answers every action without doing anything, so running the fuzzed records changes nothing
// outside the list.
class TSilentActions : public TScheduleActions {
 public:
  void ShowMessage(const std::string&) override {}
  bool LockComputer() override { return true; }
  bool Restart() override { return true; }
  bool ShutDown() override { return true; }
  bool StandByComputer() override { return true; }
  bool StandByMonitor() override { return true; }
  bool RunTask(const std::string&) override { return false; }
  void OpenApplet(const std::string&) override {}
  bool Launch(const std::string&, const std::string&) override { return false; }
};

// Random bytes, with the small fields often made plausible so that the
// arithmetic behind each recurrence is reached.
std::vector<uint8_t> RandomFile(std::mt19937& random) {
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<size_t> records(0, 4);
  // Up to four whole records plus a random tail of 0 to 510 bytes.
  std::vector<uint8_t> bytes(records(random) * sizeof(TSchedule) + byte(random) % 3 * byte(random));
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(byte(random));
  for (size_t at = 0; at + sizeof(TSchedule) <= bytes.size(); at += sizeof(TSchedule)) {
    // About half of the whole records keep only random bytes, and the rest get their key fields
    // set in small ranges.
    if (byte(random) % 2 == 0) continue;
    TSchedule schedule;
    std::memcpy(&schedule, &bytes[at], sizeof schedule);
    schedule.Recurrence = static_cast<uint8_t>(byte(random) % 6);
    schedule.Action = static_cast<uint8_t>(byte(random) % 8);
    schedule.Anchor = 46000 + byte(random) * 3.7;
    schedule.RunDate = 46000 + byte(random);
    schedule.TimeOfDay = byte(random) / 256.0;
    // Interval runs from -20 to 235, so zero and negative intervals are reached.
    schedule.Interval = byte(random) - 20;
    std::memcpy(&bytes[at], &schedule, sizeof schedule);
  }
  return bytes;
}

TEST(ScheduleFuzzTest, RandomAndCutFiles) {
  // A fixed seed makes every run see the same files.
  std::mt19937 random(20261212);
  TTempFolder folder;
  const TFixedDateTexts texts;
  TSilentActions actions;
  for (int round = 0; round < 300; ++round) {
    std::vector<uint8_t> bytes = RandomFile(random);
    // Every third file is cut to a random shorter length, which may end inside a record.
    if (round % 3 == 0 && !bytes.empty()) bytes.resize(random() % bytes.size());
    WriteFileBytes(folder.Path(ScheduleFileName), bytes);
    TScheduleList list;
    LoadSchedules(list, folder.Path());
    ASSERT_EQ(list.Count(), bytes.size() / sizeof(TSchedule));
    // now is a random minute within the 400 days from the start of 2026.
    const TMinute now = MinuteOfDate(2026, 1, 1) + static_cast<TMinute>(random() % (400 * MinutesPerDay));
    for (size_t i = 0; i < list.Count(); ++i) {
      TScheduleDescription d = DescribeSchedule(*list.At(i), now, texts);
      // A description may not pass 120 characters, and a next run, when there is one, may not lie
      // before now.
      EXPECT_LE(d.Description.size(), 120u);
      if (d.NextRun) {
        EXPECT_GE(*d.NextRun, now);
      }
    }
    RunDueSchedules(list, now, actions);
  }
}

}  // namespace
}  // namespace tarvolin::test
