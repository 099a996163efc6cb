// The housekeeping timer: the notification-area icon, the working set, the
// register of launched processes, the scheduled indexing run and the
// schedules; and the commands that start and stop indexing runs.
#include <windows.h>

#include "shell/engineunit.h"
#include "tasks/SystemCalls.h"

namespace tarvolin {

void TMainForm::StartTimer() {
  NextIndexRun = Engine->NextIndexTime(Settings.Interval);
  SetTimer(Handle(), HousekeepingTimerId, TimerInterval, nullptr);
}

TDateTime TMainForm::Now() const {
  if (seams_.Clock) return seams_.Clock();
  SYSTEMTIME t;
  GetLocalTime(&t);
  return EncodeDateTime(t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds);
}

// A step that fails skips the rest of this tick only; the next starts afresh.
void TMainForm::TimerTimer() {
  try {
    if (!TrayIconAdded) TrayIconAdded = AddTrayIcon();
    const TDateTime now = Now();
    if (TrimDue(SecondsOf(now))) TrimWorkingSet();
    if (pruneGate_.Due(now)) PruneLaunchedProcesses(LaunchedProcesses);
    if (IndexRunDue(now, NextIndexRun)) {
      NextIndexRun = NextIndexRunAfter(now, Settings.Interval);
      Engine->StartIndexing(imScheduled);
      EnableIndexingMenus(true);
    }
    RunDueSchedules(schedules_, *this);
  } catch (...) {
  }
}

// Gives back as many pages as the system will take; the program sleeps in
// the notification area most of its life.
void TMainForm::TrimWorkingSet() {
  if (!WindowsVersion().Nt) return;
  using TSetSize = BOOL(WINAPI*)(HANDLE, SIZE_T, SIZE_T);
  if (auto setSize = LookUpFunction<TSetSize>("kernel32.dll", "SetProcessWorkingSetSize"))
    setSize(GetCurrentProcess(), static_cast<SIZE_T>(-1), static_cast<SIZE_T>(-1));
}

// A run asked for now moves the scheduled one a whole interval on, also when
// a run exists already and this request does nothing.
void TMainForm::IndexNowMenuClick(int mode) {
  Engine->StartIndexing(mode);
  NextIndexRun = NextIndexRunAfter(Now(), Settings.Interval);
  EnableIndexingMenus(true);
}

void TMainForm::StopIndexingMenuClick() {
  EnableMenuItem(PopupMenu.Get(), idStopIndexingMenu, MF_BYCOMMAND | MF_GRAYED);
  NextIndexRun = NextIndexRunAfter(Now(), Settings.Interval);
  Engine->StopIndexing();
  EnableIndexingMenus(false);
}

// Also on 11056 and 11057, which the indexing thread sends at a run's start
// and end.
void TMainForm::EnableIndexingMenus(bool running) {
  const UINT startable = MF_BYCOMMAND | (running ? MF_GRAYED : MF_ENABLED);
  EnableMenuItem(PopupMenu.Get(), idIndexNow1Menu, startable);
  EnableMenuItem(PopupMenu.Get(), idIndexNow2Menu, startable);
  EnableMenuItem(PopupMenu.Get(), idStopIndexingMenu, MF_BYCOMMAND | (running ? MF_ENABLED : MF_GRAYED));
}

// Item schedules open their items as the results list does.
void TMainForm::OpenApplet(const std::string& applet) {
  OpenItem(-1, applet, itApplet);
}

bool TMainForm::Launch(const std::string& fileName, const std::string& parameters) {
  return ExecuteFile(fileName, parameters, "", "", false, false);
}

}  // namespace tarvolin
