#include "ScheduleRun.h"

#include <optional>

namespace tarvolin {
namespace {

// The action's outcome, or none for an action value no schedule should hold.
std::optional<bool> Perform(const TSchedule& schedule, TScheduleActions& actions) {
  const std::string parameters = FieldText(schedule.Parameters);
  switch (schedule.Action) {
    case saMessage: actions.ShowMessage(parameters); return true;
    case saLock: return actions.LockComputer();
    case saRestart: return actions.Restart();
    case saShutdown: return actions.ShutDown();
    case saStandByComputer: return actions.StandByComputer();
    case saStandByMonitor: return actions.StandByMonitor();
    case saOpenItem:
      if (schedule.ItemType == ItemTypeTask) return actions.RunTask(parameters);
      if (schedule.ItemType == ItemTypeApplet) {
        actions.OpenApplet(parameters);
        return true;
      }
      return actions.Launch(FieldText(schedule.Name), parameters);
    default: return std::nullopt;
  }
}

}  // namespace

bool RunDueSchedules(TScheduleList& list, TMinute current, TScheduleActions& actions) {
  TScheduleList::TLock lock = list.Lock();
  bool fired = false;
  // By index, and the record looked up again after its action: an action
  // that pumps messages may let the user delete schedules meanwhile.
  for (size_t i = 0; i < list.Count(); ++i) {
    TSchedule* schedule = list.At(i);
    const std::optional<TMinute> next = NextRun(*schedule, current);
    if (next != current) {
      schedule->Fired = 0;
      continue;
    }
    if (schedule->Fired || !schedule->Enabled) continue;
    schedule->Fired = 1;
    fired = true;
    const TSchedule copy = *schedule;
    const std::optional<bool> succeeded = Perform(copy, actions);
    if (succeeded && list.Contains(schedule)) schedule->LastResult = *succeeded ? lrSucceeded : lrFailed;
  }
  return fired;
}

}  // namespace tarvolin
