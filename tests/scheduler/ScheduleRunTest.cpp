/*
 * Tests RunDueSchedules with actions that only record their calls. The tests check which action a
 * record calls, what LastResult it keeps, and how Fired stops a record from acting twice in its
 * minute. Fired still lets the record act again once the minute has passed or the clock goes back.
 * Each minute is ticked twelve times, so a second firing in the same minute would show up as an
 * extra call. The last test deletes a record from inside its own action.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScheduleSamples.h"
#include "scheduler/ScheduleRun.h"

namespace tarvolin::test {
namespace {

// Records each action as one line and answers with the set outcome.
class TRecordingActions : public TScheduleActions {
 public:
  std::vector<std::string> Calls;
  // The return value of every bool action; ShowMessage and OpenApplet return nothing.
  bool Outcome = true;

  void ShowMessage(const std::string& message) override { Calls.push_back("message " + message); }
  bool LockComputer() override { return Record("lock"); }
  bool Restart() override { return Record("restart"); }
  bool ShutDown() override { return Record("shutdown"); }
  bool StandByComputer() override { return Record("standby"); }
  bool StandByMonitor() override { return Record("monitor"); }
  bool RunTask(const std::string& command) override { return Record("task " + command); }
  void OpenApplet(const std::string& applet) override { Calls.push_back("applet " + applet); }
  bool Launch(const std::string& fileName, const std::string& parameters) override {
    return Record("launch " + fileName + "|" + parameters);
  }

 private:
  bool Record(const std::string& call) {
    Calls.push_back(call);
    return Outcome;
  }
};

TSchedule ItemSchedule(uint8_t action, uint8_t itemType, const char* name, const char* parameters) {
  // Due once at 10:00 on 7 May 2026, the minute the tests tick.
  TSchedule schedule = OnceAt(2026, 5, 7, 10, 0);
  schedule.Action = action;
  schedule.ItemType = itemType;
  SetFieldText(schedule.Name, name);
  SetFieldText(schedule.Parameters, parameters);
  return schedule;
}

// Twelve ticks of one minute, as the 5-second timer gives them.
void TickMinute(TScheduleList& list, TMinute minute, TScheduleActions& actions) {
  // All twelve calls use the same minute, and a due schedule must act once in them.
  for (int tick = 0; tick < 12; ++tick) RunDueSchedules(list, minute, actions);
}

TEST(RunDueSchedulesTest, EveryActionAndItsResult) {
  struct TCase {
    TSchedule Schedule;
    bool Outcome;
    const char* Call;
    uint8_t Result;
  };
  // Message and applet cases succeed even with Outcome false, because those actions report
  // nothing; item type 5 runs a task, 3 opens an applet, and 0 and 4 launch the name with its
  // parameters.
  const TCase cases[] = {
      {ItemSchedule(saMessage, 0, "Display a message on the screen", "Tea"), false, "message Tea",
       lrSucceeded},
      {ItemSchedule(saLock, 0, "Lock computer", ""), true, "lock", lrSucceeded},
      {ItemSchedule(saLock, 0, "Lock computer", ""), false, "lock", lrFailed},
      {ItemSchedule(saRestart, 0, "Restart computer", ""), true, "restart", lrSucceeded},
      {ItemSchedule(saShutdown, 0, "Shutdown computer", ""), false, "shutdown", lrFailed},
      {ItemSchedule(saStandByComputer, 0, "Stand by computer", ""), true, "standby", lrSucceeded},
      {ItemSchedule(saStandByMonitor, 0, "Stand by monitor", ""), true, "monitor", lrSucceeded},
      {ItemSchedule(saOpenItem, 5, "Empty the recycle bin", "EmptyBin"), false, "task EmptyBin", lrFailed},
      {ItemSchedule(saOpenItem, 3, "Mouse", "main.cpl,@0"), false, "applet main.cpl,@0", lrSucceeded},
      {ItemSchedule(saOpenItem, 0, "C:\\Tools\\app.exe", "-x"), false, "launch C:\\Tools\\app.exe|-x",
       lrFailed},
      {ItemSchedule(saOpenItem, 4, "C:\\notes.txt", ""), true, "launch C:\\notes.txt|", lrSucceeded},
  };
  for (const TCase& c : cases) {
    TScheduleList list;
    // Add returns the stored record, whose Fired and LastResult the run updates.
    TSchedule* schedule = list.Add(c.Schedule);
    TRecordingActions actions;
    actions.Outcome = c.Outcome;
    TickMinute(list, At(2026, 5, 7, 10, 0), actions);
    EXPECT_EQ(actions.Calls, std::vector<std::string>{c.Call});
    EXPECT_EQ(schedule->LastResult, c.Result) << c.Call;
    EXPECT_EQ(schedule->Fired, 1);
  }
}

TEST(RunDueSchedulesTest, UnknownActionFiresWithoutResult) {
  TScheduleList list;
  // Action 9 matches no known action: Fired is set, but nothing runs and LastResult stays as it
  // was.
  TSchedule* schedule = list.Add(ItemSchedule(9, 0, "?", ""));
  schedule->LastResult = lrFailed;
  TRecordingActions actions;
  TickMinute(list, At(2026, 5, 7, 10, 0), actions);
  EXPECT_TRUE(actions.Calls.empty());
  EXPECT_EQ(schedule->LastResult, lrFailed);
  EXPECT_EQ(schedule->Fired, 1);
}

TEST(RunDueSchedulesTest, HourlyFiresOnceInItsMinuteAndAgainTwoHoursLater) {
  TScheduleList list;
  // Due every two hours from 8:30, so not at 9:00 but at 10:30; 10:31 clears Fired, so 12:30 can
  // fire.
  TSchedule* schedule = list.Add(Hourly(2, 2026, 5, 7, 8, 30));
  TRecordingActions actions;
  TickMinute(list, At(2026, 5, 7, 9, 0), actions);
  EXPECT_TRUE(actions.Calls.empty());
  TickMinute(list, At(2026, 5, 7, 10, 30), actions);
  EXPECT_EQ(actions.Calls.size(), 1u);
  TickMinute(list, At(2026, 5, 7, 10, 31), actions);
  EXPECT_EQ(schedule->Fired, 0);
  TickMinute(list, At(2026, 5, 7, 12, 30), actions);
  EXPECT_EQ(actions.Calls.size(), 2u);
}

TEST(RunDueSchedulesTest, DisabledThenEnabledInTheSameMinute) {
  TScheduleList list;
  TSchedule* schedule = list.Add(ItemSchedule(saLock, 0, "Lock computer", ""));
  schedule->Enabled = 0;
  schedule->LastResult = lrFailed;
  TRecordingActions actions;
  const TMinute due = At(2026, 5, 7, 10, 0);
  // A disabled record neither acts nor sets Fired, so enabling it in the same minute still fires
  // it.
  TickMinute(list, due, actions);
  EXPECT_TRUE(actions.Calls.empty());
  EXPECT_EQ(schedule->LastResult, lrFailed);
  EXPECT_EQ(schedule->Fired, 0);
  schedule->Enabled = 1;
  TickMinute(list, due, actions);
  EXPECT_EQ(actions.Calls, std::vector<std::string>{"lock"});
  EXPECT_EQ(schedule->LastResult, lrSucceeded);
}

TEST(RunDueSchedulesTest, ClockSetBackFiresTheMinuteAgain) {
  TScheduleList list;
  list.Add(Daily(1, 2026, 5, 1, 10, 0));
  TRecordingActions actions;
  TickMinute(list, At(2026, 5, 7, 10, 0), actions);
  // 10:05 clears Fired, so going back to 10:00 fires the daily schedule a second time.
  TickMinute(list, At(2026, 5, 7, 10, 5), actions);
  TickMinute(list, At(2026, 5, 7, 10, 0), actions);
  EXPECT_EQ(actions.Calls.size(), 2u);
}

TEST(RunDueSchedulesTest, IntervalZeroNeverFires) {
  TScheduleList list;
  // An interval of 0 is never due, hourly or daily.
  list.Add(Hourly(0, 2026, 5, 7, 8, 30));
  list.Add(Daily(0, 2026, 5, 7, 8, 30));
  TRecordingActions actions;
  TickMinute(list, At(2026, 5, 7, 8, 30), actions);
  TickMinute(list, At(2026, 5, 8, 8, 30), actions);
  EXPECT_TRUE(actions.Calls.empty());
}

// An action that lets the user delete schedules (a message loop inside it)
// must not leave the step writing into a released record.
class TDeletingActions : public TRecordingActions {
 public:
  explicit TDeletingActions(TScheduleList& list) : list_(list) {}
  bool LockComputer() override {
    // Removes the record being run before its action returns.
    list_.Delete(0);
    return TRecordingActions::LockComputer();
  }

 private:
  TScheduleList& list_;
};

TEST(RunDueSchedulesTest, ScheduleDeletedDuringItsAction) {
  TScheduleList list;
  list.Add(ItemSchedule(saLock, 0, "Lock computer", ""));
  list.Add(ItemSchedule(saMessage, 0, "Display a message on the screen", "after"));
  TDeletingActions actions(list);
  // The run must not write into the deleted record, and one record remains.
  RunDueSchedules(list, At(2026, 5, 7, 10, 0), actions);
  ASSERT_EQ(list.Count(), 1u);
  EXPECT_EQ(actions.Calls.front(), "lock");
}

}  // namespace
}  // namespace tarvolin::test
