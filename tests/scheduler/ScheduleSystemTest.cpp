// Firing on Windows: the system actions through the test seam, item
// schedules through the opener, and message schedules opening their windows.
#include <gtest/gtest.h>
#include <windows.h>

#include "../tasks/TaskTestSupport.h"
#include "ScheduleSamples.h"
#include "UserScript.h"
#include "scheduler/MessageForm.h"
#include "scheduler/ScheduleSystem.h"
#include "win/CommonControls.h"
#include "win/resource.h"

namespace tarvolin::test {
namespace {

// Records each call in order. Launch always reports failure, so a program schedule ends lrFailed,
// while an applet, whose call returns nothing, counts as succeeded.
class TRecordingOpener : public TItemOpener {
 public:
  std::vector<std::string> Calls;
  void OpenApplet(const std::string& applet) override { Calls.push_back("applet " + applet); }
  bool Launch(const std::string& fileName, const std::string& parameters) override {
    Calls.push_back("launch " + fileName + "|" + parameters);
    return false;
  }
};

// Every sample is due once at 2026-05-07 10:00, and a once schedule counts as due within its own
// minute, so firing at exactly that minute runs it.
TSchedule Due(uint8_t action, uint8_t itemType, const char* name, const char* parameters) {
  TSchedule schedule = OnceAt(2026, 5, 7, 10, 0);
  schedule.Action = action;
  schedule.ItemType = itemType;
  SetFieldText(schedule.Name, name);
  SetFieldText(schedule.Parameters, parameters);
  return schedule;
}

// Matches visible thread windows captioned "Tarvolin" that also contain the message memo, so other
// windows with that caption are not counted. The lambda captures nothing, so it can be passed as
// the callback, and the vector travels through the LPARAM.
std::vector<HWND> MessageWindows() {
  std::vector<HWND> windows;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM data) -> BOOL {
        char caption[32] = "";
        GetWindowTextA(window, caption, sizeof caption);
        if (IsWindowVisible(window) && std::string(caption) == "Tarvolin" &&
            GetDlgItem(window, IDC_MESSAGEBOX_MEMO))
          reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
        // TRUE keeps the enumeration going, so every window of the thread is checked.
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&windows));
  return windows;
}

TEST(ScheduleSystemTest, ActionsGoThroughTheSystemSeam) {
  struct {
    TSchedule Schedule;
    const char* Call;
  } const cases[] = {
      {Due(saLock, 0, "Lock computer", ""), "LockWorkStation"},
      {Due(saRestart, 0, "Restart computer", ""), "ExitWindowsEx 6 0 privilege=1"},
      {Due(saShutdown, 0, "Shutdown computer", ""), "ExitWindowsEx 13 0 privilege=1"},
      {Due(saStandByComputer, 0, "Stand by computer", ""), "SetSystemPowerState 1 1 privilege=1"},
  };
  for (const auto& c : cases) {
    // A fresh fake for each case, so the call log holds that case's single call and nothing from
    // earlier cases.
    TFakeSystem fake;
    WindowsVersion().Major = 6;
    TScheduleList list;
    TSchedule* schedule = list.Add(c.Schedule);
    TRecordingOpener opener;
    TSystemScheduleActions actions(opener);
    RunDueSchedules(list, At(2026, 5, 7, 10, 0), actions);
    // The strings are the fake's log format, one entry per system call.
    EXPECT_EQ(FakeCallLog(), std::vector<std::string>{c.Call});
    EXPECT_EQ(schedule->LastResult, lrSucceeded);
  }
}

TEST(ScheduleSystemTest, ItemSchedulesOpenThroughTheMainWindow) {
  TFakeSystem fake;
  TScheduleList list;
  TSchedule* applet = list.Add(Due(saOpenItem, ItemTypeApplet, "Mouse", "main.cpl,@0"));
  TSchedule* program = list.Add(Due(saOpenItem, 0, "C:\\Tools\\app.exe", "-x"));
  TRecordingOpener opener;
  TSystemScheduleActions actions(opener);
  RunDueSchedules(list, At(2026, 5, 7, 10, 0), actions);
  // Calls follow list order: the applet goes through OpenApplet with its parameters, and the
  // program goes to Launch as file and parameters joined by '|'.
  EXPECT_EQ(opener.Calls, (std::vector<std::string>{"applet main.cpl,@0", "launch C:\\Tools\\app.exe|-x"}));
  EXPECT_EQ(applet->LastResult, lrSucceeded);
  // Failed because TRecordingOpener::Launch returns false.
  EXPECT_EQ(program->LastResult, lrFailed);
}

TEST(ScheduleSystemTest, DueMessagesOpenTheirWindowsWithoutWaiting) {
  // The message window uses common controls, so they are registered before any firing.
  win::InitCommonControls();
  TFakeSystem fake;
  TScheduleList list;
  list.Add(Due(saMessage, 0, "Display a message on the screen", "Time for tea\nand biscuits"));
  list.Add(Due(saMessage, 0, "Display a message on the screen", ""));
  TRecordingOpener opener;
  TSystemScheduleActions actions(opener);
  // The windows are still open when RunDueSchedules returns, which shows that firing does not wait
  // on them.
  RunDueSchedules(list, At(2026, 5, 7, 10, 0), actions);
  std::vector<HWND> windows = MessageWindows();
  // The message with empty parameters opens a window as well.
  ASSERT_EQ(windows.size(), 2u);
  for (HWND window : windows) {
    EXPECT_TRUE(GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 320);
    EXPECT_EQ(client.bottom, 192);
    EXPECT_EQ(GetWindow(window, GW_OWNER), fake.Owner());
  }
  char text[64] = "";
  GetDlgItemTextA(windows.back(), IDC_MESSAGEBOX_MEMO, text, sizeof text);
  // The '\n' in the parameters shows in the memo as "\r\n".
  EXPECT_STREQ(text, "Time for tea\r\nand biscuits");
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(windows.back(), IDC_MESSAGEBOX_MEMO)));
  Screenshot(windows.back(), "message-window");
  // Each closes on its own.
  PostMessageA(windows[0], WM_CLOSE, 0, 0);
  // PostMessage only queues the close, so messages are pumped until exactly one window is left.
  ASSERT_TRUE(PumpUntil([] { return MessageWindows().size() == 1; }));
  // The window list is read again because windows[0] is gone and the enumeration order can change.
  PostMessageA(MessageWindows()[0], WM_CLOSE, 0, 0);
  ASSERT_TRUE(PumpUntil([] { return MessageWindows().empty(); }));
}

TEST(ScheduleSystemTest, LocaleTextsAndTheClock) {
  const TLocaleDateTexts texts;
  const TMinute moment = At(2026, 5, 7, 14, 5);
  // The time and date formats come from the user's locale, so only fragments that any format
  // contains are checked.
  EXPECT_NE(texts.TimeText(moment).find("05"), std::string::npos);
  EXPECT_NE(texts.DateText(moment).find("2026"), std::string::npos);
  EXPECT_EQ(texts.DateTimeText(moment), texts.DateText(moment) + " " + texts.TimeText(moment));
  // A year this large still gets a date text, in the fixed year-month-day form.
  EXPECT_EQ(texts.DateText(At(40000, 1, 1, 0, 0)), "40000-01-01");
  SYSTEMTIME now;
  GetLocalTime(&now);
  const TMinute current = CurrentMinute();
  // CurrentMinute is read after GetLocalTime, so it can be at most one minute later if a minute
  // boundary falls between the two calls.
  EXPECT_LE(current - At(now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute), 1);
  TScheduleDescription never = DescribeSchedule(OnceAt(2000, 1, 1, 10, 0));
  // A once schedule in 2000 is already past, so its next run reads "Never".
  EXPECT_EQ(NextRunText(never), "Never");
}

}  // namespace
}  // namespace tarvolin::test
