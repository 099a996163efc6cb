/*
 * Connects the portable schedule logic to Windows. It converts minute counts to SYSTEMTIME for the
 * locale formatting calls, falling back to the fixed forms when conversion or formatting fails. It
 * also reads the local clock and routes each schedule action to the system actions, the message
 * window or the item opener. The noexcept RunDueSchedules wraps the portable firing step with the
 * current minute, so a timer tick never lets an exception escape.
 */
#include "ScheduleSystem.h"

#include <windows.h>

#include <mmsystem.h>

#include "MessageForm.h"
#include "tasks/SystemActions.h"
#include "tasks/Tasks.h"

namespace tarvolin {
namespace {

// Format returns the length written, or zero on failure. Either that or a moment outside
// SYSTEMTIME's years sends the text to the same-named method of the fixed forms, so a caller gets
// some text in every case.
template <typename Format>
std::string LocaleText(TMinute moment, Format format,
                       std::string (TFixedDateTexts::*fallback)(TMinute) const) {
  SYSTEMTIME time;
  char text[128];
  if (ToSystemTime(moment, time) && format(&time, text, sizeof text) > 0) return text;
  return (TFixedDateTexts().*fallback)(moment);
}

}  // namespace

bool ToSystemTime(TMinute moment, SYSTEMTIME& time) noexcept {
  const TCivilDate date = DateOfDay(moment);
  if (date.Year < 1601 || date.Year > 30827) return false;
  const int minute = static_cast<int>(moment - DayStart(moment));
  // WeekdayOf counts Monday 1 to Sunday 7 while SYSTEMTIME counts Sunday as 0, so % 7 maps 7 to 0
  // and leaves 1 to 6 unchanged; seconds and milliseconds stay 0.
  time = SYSTEMTIME{static_cast<WORD>(date.Year),
                    static_cast<WORD>(date.Month),
                    static_cast<WORD>(WeekdayOf(moment) % 7),
                    static_cast<WORD>(date.Day),
                    static_cast<WORD>(minute / 60),
                    static_cast<WORD>(minute % 60),
                    0,
                    0};
  return true;
}

void CentreWithClientSize(HWND window, int width, int height, HWND insertAfter) noexcept {
  RECT frame{0, 0, width, height};
  // AdjustWindowRectEx grows the wanted client rectangle by the borders and caption of the
  // window's current styles, with no menu, so the result is the outer size SetWindowPos needs.
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrA(window, GWL_EXSTYLE)));
  width = frame.right - frame.left;
  height = frame.bottom - frame.top;
  // With no insertAfter the z-order is left alone; otherwise the window is placed after that one.
  SetWindowPos(window, insertAfter, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height,
               insertAfter ? SWP_NOACTIVATE : SWP_NOZORDER | SWP_NOACTIVATE);
}

TMinute CurrentMinute() noexcept {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return MinuteOfDate(now.wYear, now.wMonth, now.wDay) + now.wHour * 60 + now.wMinute;
}

std::string TLocaleDateTexts::TimeText(TMinute moment) const {
  return LocaleText(
      moment,
      [](const SYSTEMTIME* time, char* text, int size) {
        return GetTimeFormatA(LOCALE_USER_DEFAULT, 0, time, nullptr, text, size);
      },
      &TFixedDateTexts::TimeText);
}

std::string TLocaleDateTexts::DateText(TMinute moment) const {
  return LocaleText(
      moment,
      [](const SYSTEMTIME* time, char* text, int size) {
        return GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, time, nullptr, text, size);
      },
      &TFixedDateTexts::DateText);
}

std::string TLocaleDateTexts::DateTimeText(TMinute moment) const {
  return DateText(moment) + " " + TimeText(moment);
}

TScheduleDescription DescribeSchedule(const TSchedule& schedule) {
  return DescribeSchedule(schedule, CurrentMinute(), TLocaleDateTexts());
}

std::string NextRunText(const TScheduleDescription& description) {
  return description.NextRun ? TLocaleDateTexts().DateTimeText(*description.NextRun) : "Never";
}

void TSystemScheduleActions::ShowMessage(const std::string& message) {
  // Asynchronous and without waiting for a busy device, so the sound does not hold up the timer
  // tick that fires the message.
  PlaySoundA("notify", nullptr, SND_ALIAS | SND_ASYNC | SND_NOWAIT);
  OpenMessageWindow(message);
}

bool TSystemScheduleActions::LockComputer() {
  return tarvolin::LockComputer();
}

bool TSystemScheduleActions::Restart() {
  return ExitWindowsAction(EWX_REBOOT, true);
}

bool TSystemScheduleActions::ShutDown() {
  return ExitWindowsAction(EWX_SHUTDOWN | EWX_POWEROFF, true);
}

bool TSystemScheduleActions::StandByComputer() {
  return tarvolin::StandByComputer();
}

bool TSystemScheduleActions::StandByMonitor() {
  return tarvolin::StandByMonitor();
}

bool TSystemScheduleActions::RunTask(const std::string& command) {
  return tarvolin::RunTask(command);
}

void RunDueSchedules(TScheduleList& list, TItemOpener& opener) noexcept {
  try {
    TSystemScheduleActions actions(opener);
    RunDueSchedules(list, CurrentMinute(), actions);
  } catch (...) {
    // A timer tick has no one to tell; the next tick tries again.
  }
}

}  // namespace tarvolin
