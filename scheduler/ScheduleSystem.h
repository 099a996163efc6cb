// The schedules on Windows: the clock, the user's date and time formats, and
// the firing step carrying out its actions through the system actions, the
// task catalog, the message window and the main window's launching.
#pragma once

#include <windows.h>

#include <string>

#include "ScheduleRun.h"
#include "ScheduleTime.h"

namespace tarvolin {

// The local time to the minute.
TMinute CurrentMinute() noexcept;

// A moment as the system's date and time calls take it; false for years a
// SYSTEMTIME cannot hold (before 1601 or after 30827).
bool ToSystemTime(TMinute moment, SYSTEMTIME& time) noexcept;

// Sizes a top-level window so that its client area has the size, and
// centres it on the screen.
void CentreWithClientSize(HWND window, int width, int height, HWND insertAfter = nullptr) noexcept;

// The user's long time format, short date format, and both.
class TLocaleDateTexts : public TDateTexts {
 public:
  std::string TimeText(TMinute moment) const override;
  std::string DateText(TMinute moment) const override;
  std::string DateTimeText(TMinute moment) const override;
};

// DescribeSchedule at the current minute with the user's formats.
TScheduleDescription DescribeSchedule(const TSchedule& schedule);
// The next-run column's text: the date and time, or "Never".
std::string NextRunText(const TScheduleDescription& description);

// How the main window opens catalog items, which item schedules use.
class TItemOpener {
 public:
  virtual ~TItemOpener() = default;
  virtual void OpenApplet(const std::string& applet) = 0;
  virtual bool Launch(const std::string& fileName, const std::string& parameters) = 0;
};

class TSystemScheduleActions : public TScheduleActions {
 public:
  explicit TSystemScheduleActions(TItemOpener& opener) : opener_(opener) {}
  void ShowMessage(const std::string& message) override;
  bool LockComputer() override;
  bool Restart() override;
  bool ShutDown() override;
  bool StandByComputer() override;
  bool StandByMonitor() override;
  bool RunTask(const std::string& command) override;
  void OpenApplet(const std::string& applet) override { opener_.OpenApplet(applet); }
  bool Launch(const std::string& fileName, const std::string& parameters) override {
    return opener_.Launch(fileName, parameters);
  }

 private:
  TItemOpener& opener_;
};

// The timer's step: fires what is due now. Never raises.
void RunDueSchedules(TScheduleList& list, TItemOpener& opener) noexcept;

}  // namespace tarvolin
