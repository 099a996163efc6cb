// The scheduler list window and the properties dialog, driven as a user
// would from inside their modal loops.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <cstring>
#include <fstream>

#include "ScheduleSamples.h"
#include "TempFolder.h"
#include "UserScript.h"
#include "scheduler/SchedProp.h"
#include "scheduler/ScheduleFile.h"
#include "scheduler/Scheduler.h"
#include "tasks/SystemCalls.h"
#include "win/CommonControls.h"
#include "win/resource.h"

namespace tarvolin::test {
namespace {

// Caption of the properties dialog, which steps wait for.
constexpr const char* Properties = "Schedule Properties";

// Each test gets its own temporary folder, where the window writes the schedule file, and its own
// list. The window edits list_ in place, so results are checked after it closes.
class SchedulerWindowTest : public ::testing::Test {
 protected:
  // Registered once for the suite, before any list view or tab control is created.
  static void SetUpTestSuite() { win::InitCommonControls(); }

  // A Monday and Thursday 9:00 weekly schedule; tests keep the returned pointer and read through
  // it after the window closes.
  TSchedule* AddSchedule(const char* name, uint8_t action) {
    TSchedule schedule = Weekly("x..x...", 9, 0);
    schedule.Action = action;
    SetFieldText(schedule.Name, name);
    return list_.Add(schedule);
  }

  // Opens the list window, runs the steps in it, and closes it.
  void WithSchedulerWindow(std::vector<TStep> steps) {
    // The closing step is appended last, so the modal loop ends after the test's steps. It returns
    // true even when the window is already gone.
    steps.push_back([] {
      if (HWND window = FindWindowOfThread("Scheduler")) PostMessageA(window, WM_CLOSE, 0, 0);
      return true;
    });
    // The script is built before ShowSchedulerWindow because that call blocks in the window's
    // modal loop, and the steps run from inside it.
    TUserScript script(std::move(steps));
    ShowSchedulerWindow(nullptr, list_, folder_.Path());
    // False if some step never completed, for example when an awaited window never appeared.
    EXPECT_TRUE(script.Done());
  }

  // Looks up the list view again on each call, since the window exists only while its modal loop
  // runs.
  static HWND ListView() { return GetDlgItem(FindWindowOfThread("Scheduler"), IDC_SCHEDULER_LIST); }

  // Text longer than the 300-character buffer comes back cut short.
  static std::string Cell(int row, int column) {
    char text[300] = "";
    ListView_GetItemText(ListView(), row, column, text, sizeof text);
    return text;
  }

  static void SelectRow(int row) {
    // Sets both selected and focused, as a click does, so the window updates its Delete button.
    ListView_SetItemState(ListView(), row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }

  size_t SavedCount() const {
    // The file holds raw TSchedule records back to back, so its length divided by the record size
    // gives the count.
    return ReadFileBytes(folder_.Path(ScheduleFileName)).size() / sizeof(TSchedule);
  }

  TTempFolder folder_;
  TScheduleList list_;
};

// Waits for a window with the caption and hands it to the action.
TStep OnWindow(const std::string& caption, std::function<void(HWND)> action) {
  // Returns false until a window with the caption exists, so the step is retried; the action runs
  // once, when it is found.
  return [caption, action] {
    HWND window = FindWindowOfThread(caption);
    if (!window) return false;
    action(window);
    return true;
  };
}

TEST_F(SchedulerWindowTest, EmptyListHasDeleteDisabled) {
  WithSchedulerWindow({OnWindow("Scheduler", [](HWND window) {
    EXPECT_EQ(ListView_GetItemCount(ListView()), 0);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, IDC_SCHEDULER_DELETE)));
    RECT bounds;
    GetWindowRect(window, &bounds);
    // These are the window's outer size, frame included.
    EXPECT_EQ(bounds.right - bounds.left, 710);
    EXPECT_EQ(bounds.bottom - bounds.top, 445);
    HWND header = ListView_GetHeader(ListView());
    EXPECT_EQ(Header_GetItemCount(header), 5);
  })});
}

TEST_F(SchedulerWindowTest, AddShowsTheRowAndSavesAtOnce) {
  // Every command is posted, not sent, so the step returns at once instead of blocking inside the
  // dialog's modal loop.
  WithSchedulerWindow({
      OnWindow("Scheduler", [](HWND window) { PostMessageA(window, WM_COMMAND, IDC_SCHEDULER_ADD, 0); }),
      OnWindow(Properties,
               [](HWND dialog) {
                 SetDlgItemTextA(dialog, IDC_SCHEDPROP_PARAMETERS, "Stretch your legs");
                 // The tab index equals the recurrence value, so switching to tab srHourly shows
                 // the hourly page.
                 SendDlgItemMessageA(dialog, IDC_SCHEDPROP_PAGES, TCM_SETCURFOCUS, srHourly, 0);
                 EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, IDC_SCHEDPROP_HOUR)));
                 EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, IDC_SCHEDPROP_DATE)));
                 // The hour box holds the interval; the test expects 3 back in Interval.
                 SetDlgItemTextA(dialog, IDC_SCHEDPROP_HOUR, "3");
                 Screenshot(dialog, "properties-new-hourly");
                 Click(dialog, IDOK);
               }),
      OnWindow("Scheduler",
               [](HWND window) {
                 ASSERT_EQ(ListView_GetItemCount(ListView()), 1);
                 EXPECT_EQ(Cell(0, 0), "Display a message on the screen");
                 // Only the start is compared because the text ends with the anchor time.
                 EXPECT_EQ(Cell(0, 1).rfind("Every 3 hour(s) from ", 0), 0u) << Cell(0, 1);
                 EXPECT_EQ(Cell(0, 3), "Enabled");
                 EXPECT_EQ(Cell(0, 4), "Not available");
                 Screenshot(window, "scheduler-one-row");
               }),
  });
  ASSERT_EQ(list_.Count(), 1u);
  const TSchedule& added = *list_.At(0);
  EXPECT_EQ(added.Action, saMessage);
  EXPECT_EQ(added.ItemType, 0);
  EXPECT_EQ(added.Recurrence, srHourly);
  EXPECT_EQ(added.Interval, 3);
  EXPECT_EQ(FieldText(added.Parameters), "Stretch your legs");
  // The saved file already holds the new record.
  EXPECT_EQ(SavedCount(), 1u);
}

TEST_F(SchedulerWindowTest, DeletingTheSecondOfThreeKeepsRowsAndSchedulesAligned) {
  AddSchedule("First", saMessage);
  AddSchedule("Second", saMessage);
  AddSchedule("Third", saMessage);
  WithSchedulerWindow({
      OnWindow("Scheduler",
               [](HWND window) {
                 EXPECT_EQ(Cell(1, 4), "Not Available");
                 SelectRow(1);
                 EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, IDC_SCHEDULER_DELETE)));
                 // Posted so the step can return and the script can drive the Confirm box that
                 // appears next.
                 PostMessageA(window, WM_COMMAND, IDC_SCHEDULER_DELETE, 0);
               }),
      OnWindow("Confirm",
               [](HWND box) {
                 // The confirmation quotes the selected row's name, which shows it is row 1's
                 // schedule.
                 EXPECT_EQ(StaticTexts(box), "Are you sure you want to delete task 'Second'?");
                 Click(box, IDYES);
               }),
      OnWindow("Scheduler",
               [](HWND window) {
                 ASSERT_EQ(ListView_GetItemCount(ListView()), 2);
                 EXPECT_EQ(Cell(0, 0), "First");
                 EXPECT_EQ(Cell(1, 0), "Third");
                 // After the delete no row is selected, so Delete is disabled again.
                 EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, IDC_SCHEDULER_DELETE)));
               }),
  });
  // The list and the rows both lose the middle entry, so row i still matches schedule i.
  ASSERT_EQ(list_.Count(), 2u);
  EXPECT_EQ(FieldText(list_.At(0)->Name), "First");
  EXPECT_EQ(FieldText(list_.At(1)->Name), "Third");
  EXPECT_EQ(SavedCount(), 2u);
}

TEST_F(SchedulerWindowTest, DeleteAnsweredNoKeepsEverything) {
  AddSchedule("Only", saMessage);
  WithSchedulerWindow({
      OnWindow("Scheduler",
               [](HWND window) {
                 SelectRow(0);
                 // The menu command deletes the same way as the button.
                 PostMessageA(window, WM_COMMAND, IDM_SCHEDULER_DELETE, 0);
               }),
      OnWindow("Confirm", [](HWND box) { Click(box, IDNO); }),
      OnWindow("Scheduler", [](HWND) { EXPECT_EQ(ListView_GetItemCount(ListView()), 1); }),
  });
  // Answering No leaves both the rows and the list untouched.
  EXPECT_EQ(list_.Count(), 1u);
}

TEST_F(SchedulerWindowTest, EditingALockScheduleKeepsItsAction) {
  TSchedule* schedule = AddSchedule("Lock computer", saLock);
  WithSchedulerWindow({
      OnWindow("Scheduler",
               [](HWND window) {
                 SelectRow(0);
                 PostMessageA(window, WM_COMMAND, IDM_SCHEDULER_PROPERTIES, 0);
               }),
      OnWindow(Properties,
               [](HWND dialog) {
                 // A lock schedule cannot change its task and has no parameters to show.
                 EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_SCHEDPROP_TASK)));
                 EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, IDC_SCHEDPROP_PARAMGROUP)));
                 EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, IDC_SCHEDPROP_PARAMETERS)));
                 EXPECT_EQ(SendDlgItemMessageA(dialog, IDC_SCHEDPROP_PAGES, TCM_GETCURSEL, 0, 0), srWeekly);
                 HWND days = GetDlgItem(dialog, IDC_SCHEDPROP_WEEKDAYS);
                 // Check state 0 is Monday, as in the Weekly mask.
                 EXPECT_TRUE(ListView_GetCheckState(days, 0));
                 EXPECT_FALSE(ListView_GetCheckState(days, 1));
                 // Index 6 is Sunday, so the description gains ",Sunday".
                 ListView_SetCheckState(days, 6, TRUE);
                 Screenshot(dialog, "properties-lock-weekly");
                 Click(dialog, IDOK);
               }),
      OnWindow(
          "Scheduler",
          [](HWND) { EXPECT_EQ(Cell(0, 1).rfind("Every Monday,Thursday,Sunday at ", 0), 0u) << Cell(0, 1); }),
  });
  // The action and name survive the edit, even though the task box was disabled.
  EXPECT_EQ(schedule->Action, saLock);
  EXPECT_EQ(FieldText(schedule->Name), "Lock computer");
  EXPECT_EQ(schedule->Days[6], 1);
  EXPECT_EQ(SavedCount(), 1u);
}

// Double-clicking a row and Enter on the list both open its properties.
TEST_F(SchedulerWindowTest, DoubleClickAndEnterEditTheRow) {
  AddSchedule("First", saMessage);
  TSchedule* second = AddSchedule("Second", saMessage);
  // One step is used for both dialogs; each copy in the script runs separately.
  auto confirmWithEnabledCleared = OnWindow(Properties, [](HWND dialog) {
    CheckDlgButton(dialog, IDC_SCHEDPROP_ENABLED, BST_UNCHECKED);
    Click(dialog, IDOK);
  });
  WithSchedulerWindow({
      OnWindow("Scheduler",
               [](HWND) {
                 RECT row{};
                 ListView_GetItemRect(ListView(), 1, &row, LVIR_LABEL);
                 // Aims at row 1's label, 5 pixels in from its left edge and at half its height.
                 const LPARAM at = MAKELPARAM(row.left + 5, (row.top + row.bottom) / 2);
                 PostMessageA(ListView(), WM_LBUTTONDOWN, MK_LBUTTON, at);
                 PostMessageA(ListView(), WM_LBUTTONUP, 0, at);
                 // A real double-click arrives as down, up, double-click and up, so all four are
                 // queued in that order.
                 PostMessageA(ListView(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
                 PostMessageA(ListView(), WM_LBUTTONUP, 0, at);
               }),
      confirmWithEnabledCleared,
      OnWindow("Scheduler",
               [](HWND) {
                 EXPECT_EQ(Cell(1, 3), "Disabled");
                 SelectRow(0);
                 SetFocus(ListView());
                 // Enter on the list with row 0 selected opens that row's properties.
                 PostMessageA(ListView(), WM_KEYDOWN, VK_RETURN, 1);
               }),
      confirmWithEnabledCleared,
      OnWindow("Scheduler", [](HWND) { EXPECT_EQ(Cell(0, 3), "Disabled"); }),
  });
  EXPECT_EQ(list_.At(0)->Enabled, 0);
  // Each path edited its own row: the double-click changed Second and Enter changed First.
  EXPECT_EQ(second->Enabled, 0);
}

// An item schedule keeps its item: the name becomes the seventh entry and
// an applet's parameters cannot change.
TEST_F(SchedulerWindowTest, EditingAnAppletSchedule) {
  TSchedule* applet = AddSchedule("Mouse", saOpenItem);
  applet->ItemType = ItemTypeApplet;
  SetFieldText(applet->Parameters, "main.cpl,@0");
  WithSchedulerWindow({
      OnWindow("Scheduler",
               [](HWND window) {
                 SelectRow(0);
                 PostMessageA(window, WM_COMMAND, IDM_SCHEDULER_PROPERTIES, 0);
               }),
      OnWindow(Properties,
               [](HWND dialog) {
                 // Six fixed tasks plus the item's name as the seventh entry, which is the one
                 // selected.
                 EXPECT_EQ(SendDlgItemMessageA(dialog, IDC_SCHEDPROP_TASK, CB_GETCOUNT, 0, 0), 7);
                 EXPECT_EQ(SendDlgItemMessageA(dialog, IDC_SCHEDPROP_TASK, CB_GETCURSEL, 0, 0), 6);
                 char label[64] = "", parameters[64] = "";
                 GetDlgItemTextA(dialog, IDC_SCHEDPROP_PARAMLABEL, label, sizeof label);
                 EXPECT_STREQ(label, "Startup &parameters (optional):");
                 GetDlgItemTextA(dialog, IDC_SCHEDPROP_PARAMETERS, parameters, sizeof parameters);
                 EXPECT_STREQ(parameters, "main.cpl,@0");
                 // The applet's parameters are shown but cannot be edited.
                 EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_SCHEDPROP_PARAMETERS)));
                 Click(dialog, IDOK);
               }),
  });
  EXPECT_EQ(applet->Action, saOpenItem);
  EXPECT_EQ(applet->ItemType, ItemTypeApplet);
  EXPECT_EQ(FieldText(applet->Name), "Mouse");
}

// A bad interval is refused before anything changes: the record stays as
// it was, byte for byte, and the dialog stays open.
TEST_F(SchedulerWindowTest, EmptyIntervalChangesNothing) {
  TSchedule* schedule = list_.Add(Hourly(2, 2026, 5, 7, 8, 30));
  // Copied before the dialog opens so the record can be compared byte for byte afterwards.
  const TSchedule before = *schedule;
  WithSchedulerWindow({
      OnWindow("Scheduler",
               [](HWND window) {
                 SelectRow(0);
                 PostMessageA(window, WM_COMMAND, IDM_SCHEDULER_PROPERTIES, 0);
               }),
      OnWindow(Properties,
               [](HWND dialog) {
                 // Hourly(2) puts 2 in the hour box.
                 EXPECT_EQ(GetDlgItemInt(dialog, IDC_SCHEDPROP_HOUR, nullptr, FALSE), 2u);
                 SetDlgItemTextA(dialog, IDC_SCHEDPROP_PARAMETERS, "changed");
                 SetDlgItemTextA(dialog, IDC_SCHEDPROP_HOUR, "");
                 // Posted for the same reason as commands above: the step must return before the
                 // error box's modal loop starts.
                 PostMessageA(dialog, WM_COMMAND, IDOK, 0);
               }),
      OnWindow("Error",
               [](HWND box) {
                 EXPECT_EQ(StaticTexts(box), "'' is not a valid integer value.");
                 Click(box, IDOK);
               }),
      OnWindow(Properties, [](HWND dialog) { Click(dialog, IDCANCEL); }),
  });
  // The parameters text was also changed, yet nothing reached the record, so validation happens
  // before any field is written.
  EXPECT_EQ(std::memcmp(schedule, &before, sizeof before), 0);
  // Nothing was accepted, so no schedule file was written.
  EXPECT_FALSE(std::ifstream(folder_.Path(ScheduleFileName)).good());
}

TEST_F(SchedulerWindowTest, IntervalBoxKeepsOnlyDigits) {
  TSchedPropForm dialog;
  TUserScript script({OnWindow(Properties, [](HWND dialog) {
    SendDlgItemMessageA(dialog, IDC_SCHEDPROP_PAGES, TCM_SETCURFOCUS, srMonthly, 0);
    HWND edit = GetDlgItem(dialog, IDC_SCHEDPROP_MONTH);
    SetWindowTextA(edit, "");
    // The 'x' is dropped as it is typed, and the caret stays after the digits at position 2.
    Type(edit, "12x");
    char text[16] = "";
    GetWindowTextA(edit, text, sizeof text);
    EXPECT_STREQ(text, "12");
    DWORD start = 0, end = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 2u);
    EXPECT_EQ(end, 2u);
    Click(dialog, IDOK);
  })});
  // ShowModal runs the script inside its loop; the dialog's fields are read once it returns.
  EXPECT_EQ(dialog.ShowModal(nullptr), IDOK);
  EXPECT_EQ(dialog.Recurrence, srMonthly);
  EXPECT_EQ(dialog.MonthDay, 12);
}

TEST_F(SchedulerWindowTest, RefusedActionSaysSoAndGoesBackToTheMessage) {
  // Saved so it can be restored; major version 4 makes the action next to the message entry
  // unsupported.
  const TWindowsVersion saved = WindowsVersion();
  WindowsVersion().Major = 4;
  TSchedPropForm dialog;
  TUserScript script({
      OnWindow(Properties,
               [](HWND dialog) {
                 HWND combo = GetDlgItem(dialog, IDC_SCHEDPROP_TASK);
                 SetFocus(combo);
                 // Down moves the task selection to the second entry, the one refused on this
                 // version.
                 PostMessageA(combo, WM_KEYDOWN, VK_DOWN, 1);
               }),
      OnWindow("Error",
               [](HWND box) {
                 EXPECT_EQ(StaticTexts(box), "Sorry, the system does not support this feature.");
                 Click(box, IDOK);
               }),
      OnWindow(Properties,
               [](HWND dialog) {
                 // After the refusal the selection returns to entry 0, the message, along with its
                 // label and visible text box.
                 EXPECT_EQ(SendDlgItemMessageA(dialog, IDC_SCHEDPROP_TASK, CB_GETCURSEL, 0, 0), 0);
                 EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, IDC_SCHEDPROP_PARAMETERS)));
                 char label[64] = "";
                 GetDlgItemTextA(dialog, IDC_SCHEDPROP_PARAMLABEL, label, sizeof label);
                 EXPECT_STREQ(label, "Me&ssage:");
                 Click(dialog, IDCANCEL);
               }),
  });
  EXPECT_EQ(dialog.ShowModal(nullptr), IDCANCEL);
  EXPECT_TRUE(script.Done());
  // The checks above are EXPECTs, so this restore is reached even when they fail.
  WindowsVersion() = saved;
}

TEST_F(SchedulerWindowTest, SchedulingATaskResult) {
  TUserScript script({OnWindow(Properties, [](HWND dialog) {
    char entry[300] = "";
    GetDlgItemTextA(dialog, IDC_SCHEDPROP_TASK, entry, sizeof entry);
    EXPECT_STREQ(entry, "Empties the recycle bin");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_SCHEDPROP_TASK)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_SCHEDPROP_PARAMETERS)));
    char label[64] = "";
    GetDlgItemTextA(dialog, IDC_SCHEDPROP_PARAMLABEL, label, sizeof label);
    EXPECT_STREQ(label, "Startup &parameters (optional):");
    Screenshot(dialog, "properties-task-result");
    Click(dialog, IDOK);
  })});
  // The three strings are a name, a description and a target; a task is named by its description,
  // and the target line does not end up in the record.
  EXPECT_TRUE(ScheduleSelectedItem(nullptr, list_, folder_.Path(), ItemTypeTask,
                                   {"Empty Recycle Bin", "Empties the recycle bin", "Function"}, "Action=4"));
  ASSERT_EQ(list_.Count(), 1u);
  const TSchedule& added = *list_.At(0);
  EXPECT_EQ(added.Action, saOpenItem);
  EXPECT_EQ(added.ItemType, ItemTypeTask);
  EXPECT_EQ(FieldText(added.Name), "Empties the recycle bin");
  EXPECT_EQ(FieldText(added.Parameters), "Action=4");
  EXPECT_EQ(added.Recurrence, srOnce);
  EXPECT_EQ(SavedCount(), 1u);
}

TEST_F(SchedulerWindowTest, SchedulingAProgramResult) {
  char notepad[MAX_PATH];
  GetWindowsDirectoryA(notepad, MAX_PATH);
  const std::string path = std::string(notepad) + "\\notepad.exe";
  TUserScript script({OnWindow(Properties, [](HWND dialog) {
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_SCHEDPROP_PARAMETERS)));
    char parameters[16] = "x";
    GetDlgItemTextA(dialog, IDC_SCHEDPROP_PARAMETERS, parameters, sizeof parameters);
    EXPECT_STREQ(parameters, "");
    // A non-zero icon shows the program's icon was loaded from the path.
    EXPECT_NE(SendDlgItemMessageA(dialog, IDC_SCHEDPROP_IMAGE, STM_GETICON, 0, 0), 0);
    SetDlgItemTextA(dialog, IDC_SCHEDPROP_PARAMETERS, "notes.txt");
    Screenshot(dialog, "properties-program-result");
    Click(dialog, IDOK);
  })});
  // For a program result, the third line (the path) becomes the schedule's Name.
  EXPECT_TRUE(ScheduleSelectedItem(nullptr, list_, folder_.Path(), 0, {"Notepad", "Text editor", path}, ""));
  ASSERT_EQ(list_.Count(), 1u);
  EXPECT_EQ(FieldText(list_.At(0)->Name), path);
  EXPECT_EQ(FieldText(list_.At(0)->Parameters), "notes.txt");
  EXPECT_EQ(list_.At(0)->ItemType, 0);
}

TEST_F(SchedulerWindowTest, ResultWithFewerThanThreeLinesSchedulesNothing) {
  // No script is set up, so the call has to return without driving the dialog; it reports false
  // and adds nothing.
  EXPECT_FALSE(ScheduleSelectedItem(nullptr, list_, folder_.Path(), 0, {"Notepad", "Text editor"}, ""));
  EXPECT_EQ(list_.Count(), 0u);
}

}  // namespace
}  // namespace tarvolin::test
