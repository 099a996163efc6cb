/*
 * Drives RunTask with command strings and checks three things: its result, the calls the fake
 * system logs and the window messages the recording windows receive. The first test works through
 * a table of well-formed and malformed commands, with a fresh TFakeSystem for each case. The
 * second loads the default task table and runs every task against fakes for the system calls, the
 * shell windows, a window under the cursor and a dialog answerer. It then tallies what was logged
 * and recorded.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <mmsystem.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "TaskTestSupport.h"
#include "tasks/TaskActions.h"
#include "tasks/TaskCommand.h"
#include "tasks/Tasks.h"

namespace tarvolin {
namespace {

using test::FakeCallLog;
using test::TFakeSystem;

TEST(RunTask, DispatchesByActionNumber) {
  // Action 1 opens a program through ShellExecute, and action 5 opens a special folder through
  // ShellExecuteEx by item list (mask 4). Action numbers outside the defined ones fail and log
  // nothing, as do an empty program, a bad folder number or a folder the shell does not know.
  // Actions 2 and 15 succeed without any logged call.
  struct {
    const char* Command;
    bool Result;
    const char* Call;  // what the fakes saw, "" for nothing
  } const cases[] = {
      {"1(taskmgr.exe;)", true, "ShellExecute open|taskmgr.exe|||1"},
      {"1(rundll32.exe;shell32.dll,Control_RunDLL)", true,
       "ShellExecute open|rundll32.exe|shell32.dll,Control_RunDLL||1"},
      {"1(notepad.exe", true, "ShellExecute open|notepad.exe|||1"},
      {"1( a.exe ; b;c )", true, "ShellExecute open|a.exe|b;c||1"},
      {"1(", false, ""},
      {"1()", false, ""},
      {"1(;parameters only)", false, ""},
      {"5(10)", true, "ShellExecuteEx 1|4|||1"},
      {"5(-1)", false, ""},
      {"5(x)", false, ""},
      {"5( 3 )", false, ""},
      {"5", false, ""},
      {"5(126)", false, ""},
      {"0", false, ""},
      {"24", false, ""},
      {"-1", false, ""},
      {"abc", false, ""},
      {"", false, ""},
      {" 2 ", true, ""},
      {"2(whatever;else)", true, ""},
      {" 15 ", true, ""},
  };
  for (const auto& c : cases) {
    // A new fake for each case clears the call log and the recorded messages, so each case sees
    // only its own calls.
    TFakeSystem fake;
    EXPECT_EQ(RunTask(c.Command), c.Result) << '"' << c.Command << '"';
    std::vector<std::string> expected;
    if (*c.Call) expected.push_back(c.Call);
    EXPECT_EQ(FakeCallLog(), expected) << '"' << c.Command << '"';
    EXPECT_TRUE(test::RecordedMessages().empty()) << '"' << c.Command << '"';
  }
}

// Asks the shell for the folder's item list directly and frees it with CoTaskMemFree, giving the
// result action 5 must report for the same folder number.
bool SpecialFolderKnown(int folder) {
  LPITEMIDLIST items = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, folder, &items)) || items == nullptr) return false;
  CoTaskMemFree(items);
  return true;
}

// Tells whether mixer device 0 opens, which decides whether the volume actions 16 and 17 are
// expected to succeed.
bool MixerPresent() {
  HMIXER mixer = nullptr;
  if (mixerOpen(&mixer, 0, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) return false;
  mixerClose(mixer);
  return true;
}

// Every default task runs or reports failure as its action does; the only
// message box is the power status, the browse dialogs are answered by the
// test, and the calls that would start programs or folders are recorded.
TEST(RunTask, EveryDefaultTaskRunsOrReportsFailure) {
  TFakeSystem fake;
  test::TFakeShell shell;
  test::TWindowUnderCursor window;
  ASSERT_EQ(RootWindowUnderCursor(), window.Get());
  test::TDialogAnswerer answerer(IDCANCEL);
  // Keeps critical-error and open-file error boxes from showing while tasks touch drives and
  // folders.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);

  TTaskTable table;
  table.LoadDefaults();
  ASSERT_EQ(table.Count(), 53);
  for (int i = 0; i < table.Count(); ++i) {
    std::string name, description, command;
    ASSERT_TRUE(table.GetTask(i, name, description, command));
    TTaskCommand parsed = ParseTaskCommand(command);
    bool result = RunTask(command);
    switch (parsed.Action) {
      case 4: break;  // the recycle bin's own answer
      case 5: EXPECT_EQ(result, SpecialFolderKnown(TaskIntegerValue(parsed.Program))) << name; break;
      case 16:
      case 17: EXPECT_EQ(result, MixerPresent()) << name; break;
      case 22:
        EXPECT_TRUE(result) << name;
        // Action 22 hides the root window under the cursor, so the first run must leave it hidden.
        EXPECT_FALSE(IsWindowVisible(window.Get()));
        // Show it again, so that the next task finds it under the cursor.
        EXPECT_TRUE(RunTask(command));
        EXPECT_TRUE(IsWindowVisible(window.Get()));
        break;
      default: EXPECT_TRUE(result) << name; break;
    }
  }

  // Counts by log prefix: a message box logs its caption first, and a program launch logs the verb
  // open first.
  int messageBoxes = 0, programs = 0;
  for (const std::string& call : FakeCallLog()) {
    if (call.rfind("MessageBox Info|", 0) == 0) ++messageBoxes;
    if (call.rfind("ShellExecute open|", 0) == 0) ++programs;
  }
  EXPECT_EQ(messageBoxes, 1);
  EXPECT_EQ(programs, 4);
  EXPECT_EQ(answerer.Answered(), 2);
  bool screenSaver = false, arranged = false;
  // The screen saver request goes to the owner window and the arrange request to the desktop list,
  // and both are recording windows, so they appear as messages rather than as calls.
  for (const test::TRecordedMessage& message : test::RecordedMessages()) {
    screenSaver |= message.Message == WM_SYSCOMMAND && message.WParam == SC_SCREENSAVE;
    arranged |= message.Message == LVM_ARRANGE && message.Window == shell.DesktopList();
  }
  EXPECT_TRUE(screenSaver);
  EXPECT_TRUE(arranged);
  // The transparency and smile tasks leave their marks on the window under the cursor: a layered
  // style and a complex region.
  EXPECT_NE(GetWindowLongA(window.Get(), GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(window.Get(), region), COMPLEXREGION);
  DeleteObject(region);
}

}  // namespace
}  // namespace tarvolin
