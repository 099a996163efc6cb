/*
 * Checks how the task table is filled. With no tasks.ini, or one without sections, the table holds
 * the 53 default tasks; otherwise it holds the user's sections, with names and keys matched
 * without regard to case. Most tests use LoadTasks, GetTask and FreeTasks on the shared table,
 * each loading from its own temporary folder and freeing afterwards. Others use a local TTaskTable
 * with LoadFromText and Value, for text that need not go through a file.
 */
#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#endif

#include <cstdio>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "tasks/TaskCommand.h"
#include "tasks/TaskTable.h"

namespace tarvolin {
namespace {

using test::TTempFolder;
using test::WriteFileBytes;

struct TTask {
  std::string Name, Description, Command;
};

// Loads the folder's tasks, copies every entry and frees the shared table, so each call starts and
// ends with the table empty. An entry GetTask refuses is still copied, and a failure is reported
// with its index.
std::vector<TTask> LoadedTasks(const std::string& folder) {
  std::vector<TTask> tasks;
  int count = LoadTasks(folder);
  for (int i = 0; i < count; ++i) {
    TTask task;
    EXPECT_TRUE(GetTask(i, task.Name, task.Description, task.Command)) << i;
    tasks.push_back(task);
  }
  FreeTasks();
  return tasks;
}

// Turns the text into bytes for WriteFileBytes, so the string itself decides line endings and any
// byte order mark.
void WriteText(const std::string& fileName, const std::string& text) {
  WriteFileBytes(fileName, std::vector<uint8_t>(text.begin(), text.end()));
}

TEST(TaskTable, MissingFileGivesTheDefaultTasksInOrder) {
  TTempFolder folder;
  std::vector<TTask> tasks = LoadedTasks(folder.Path());
  ASSERT_EQ(tasks.size(), 53u);
  // Numbers are one-based positions in the default order.
  struct {
    size_t Number;
    const char* Name;
    const char* Description;
    const char* Command;
  } const expected[] = {
      {1, "Control Panel", "Launch Control Panel", "1(rundll32.exe;shell32.dll,Control_RunDLL)"},
      {3, "Copy Floppy Disk", "Copy Floppy Disk", "1(rundll32.exe;diskcopy.dll,DiskCopyRunDll)"},
      {4, "Task Manager", "Launch Task Manager", "1(taskmgr.exe;)"},
      {7, "Empty Recycle Bin", "Empty Recycle Bin Folder", "4"},
      {8, "Desktop Folder", "Open Desktop Folder", "5(0)"},
      {9, "Internet Folder", "Launch Internet Explorer", "5(1)"},
      {14, "Favorites Folder", "Open favorites Folder", "5(6)"},
      {20, "Desktop Directory Folder", "Open Desktop Directory Folder", "5(16)"},
      {32, "Common Favorites Folder", "Open Common Favorites Folder", "5(31)"},
      {35, "History Folder", "Open History Folder", "5(34)"},
      {36, "Screen Saver", "Activate Screen Saver", "6"},
      {37, "Browse Network", "Browse Network", "7"},
      {49, "Arrange Desktop", "Arrange Desktop Icons", "19"},
      {53, "Smiling Window", "Make a Window Smile under the Mouse Cursor", "23"},
  };
  for (const auto& e : expected) {
    const TTask& task = tasks[e.Number - 1];
    EXPECT_EQ(task.Name, e.Name) << e.Number;
    EXPECT_EQ(task.Description, e.Description) << e.Number;
    EXPECT_EQ(task.Command, e.Command) << e.Number;
  }
  // Every default command names an action from 1 to 23; 36 to 53 run 6 to 23.
  for (size_t i = 0; i < tasks.size(); ++i) {
    int action = ParseTaskCommand(tasks[i].Command).Action;
    EXPECT_GE(action, 1) << tasks[i].Name;
    EXPECT_LE(action, 23) << tasks[i].Name;
    // Index 35 is task 36, so 35 - 29 gives action 6; index 52 (task 53) gives 23.
    if (i >= 35) {
      EXPECT_EQ(action, static_cast<int>(i) - 29) << tasks[i].Name;
    }
  }
}

TEST(TaskTable, OneSectionReplacesTheDefaultsAndDeletingTheFileBringsThemBack) {
  TTempFolder folder;
  WriteText(folder.Path("tasks.ini"),
            "[Notes]\r\nDescription=Open my notes\r\nTask=1(notepad.exe;notes.txt)\r\n");
  std::vector<TTask> tasks = LoadedTasks(folder.Path());
  ASSERT_EQ(tasks.size(), 1u);
  EXPECT_EQ(tasks[0].Name, "Notes");
  EXPECT_EQ(tasks[0].Description, "Open my notes");
  EXPECT_EQ(tasks[0].Command, "1(notepad.exe;notes.txt)");

  // Removing the file brings back the defaults on the next load; none of the user's tasks is kept.
  ASSERT_EQ(std::remove(folder.Path("tasks.ini").c_str()), 0);
  EXPECT_EQ(LoadedTasks(folder.Path()).size(), 53u);
}

#ifdef _WIN32
// An editor holds the file open for writing: it is still the user's file,
// not a missing one.
TEST(TaskTable, AFileOpenInAnEditorIsStillRead) {
  TTempFolder folder;
  WriteText(folder.Path("tasks.ini"),
            "[Notes]\r\nDescription=Open my notes\r\nTask=1(notepad.exe;notes.txt)\r\n");
  // This handle shares read and write, so another reader that itself allows writing can still open
  // the file while the handle is held.
  HANDLE editor = CreateFileA(folder.Path("tasks.ini").c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(editor, INVALID_HANDLE_VALUE);
  EXPECT_EQ(LoadedTasks(folder.Path()).size(), 1u);
  CloseHandle(editor);
}
#endif

TEST(TaskTable, FilesWithoutSectionsGiveTheDefaults) {
  for (const char* text :
       {"", "; only a comment\n", "Task=4\nDescription=outside any section\n", "\xEF\xBB\xBF"}) {
    TTempFolder folder;
    WriteText(folder.Path("tasks.ini"), text);
    EXPECT_EQ(LoadTasks(folder.Path()), 53) << text;
    FreeTasks();
  }
}

TEST(TaskTable, SectionWithoutCommandIsReportedInvalid) {
  TTempFolder folder;
  WriteText(folder.Path("tasks.ini"),
            "\xEF\xBB\xBF[First]\nTask=4\n"
            "[No Command]\nDescription=nothing to run\n"
            "[Empty Command]\nTask=\n"
            "[]\nTask=5(0)\n"
            "  [ Spaced ]  \n  task = 1( x.exe ; y )  \n DESCRIPTION = \"quoted\" \n"
            "[first]\nTask=3\nDescription=merged\n");
  // Six section headers give five tasks because [first] merges into [First].
  ASSERT_EQ(LoadTasks(folder.Path()), 5);
  std::string name, description, command;
  EXPECT_TRUE(GetTask(0, name, description, command));
  // A repeated section joins the first; its first value of a key stays.
  EXPECT_EQ(name, "First");
  EXPECT_EQ(command, "4");
  // The description comes from the repeated section because the first one had none.
  EXPECT_EQ(description, "merged");
  // GetTask refuses a section without a command, one with an empty command and one with an empty
  // name, yet it still fills the outputs for each.
  EXPECT_FALSE(GetTask(1, name, description, command));
  EXPECT_EQ(name, "No Command");
  EXPECT_EQ(description, "nothing to run");
  EXPECT_EQ(command, "");
  EXPECT_FALSE(GetTask(2, name, description, command));
  EXPECT_EQ(name, "Empty Command");
  EXPECT_FALSE(GetTask(3, name, description, command));
  EXPECT_EQ(name, "");
  EXPECT_EQ(command, "5(0)");
  EXPECT_TRUE(GetTask(4, name, description, command));
  // Blanks around headers, keys and values are trimmed, keys match in any case, and the quotes
  // around the description are removed; blanks inside the command stay.
  EXPECT_EQ(name, "Spaced");
  EXPECT_EQ(description, "quoted");
  EXPECT_EQ(command, "1( x.exe ; y )");
  FreeTasks();
}

// No line is too long to read: neither a long command nor a long bare line
// in between loses what follows.
TEST(TaskTable, LongLinesAreReadWhole) {
  const std::string command = "1(notepad.exe;" + std::string(100000, 'x') + ")";
  TTaskTable table;
  table.LoadFromText("[Long]\nTask=" + command + "\n" + std::string(100000, 'k') + "\nDescription=after\n");
  EXPECT_EQ(table.Value("long", "task"), command);
  EXPECT_EQ(table.Value("long", "description"), "after");
}

TEST(TaskTable, OutOfRangeLeavesTheOutputsAlone) {
  TTempFolder folder;
  LoadTasks(folder.Path());
  std::string name = "n", description = "d", command = "c";
  // An index below 0 or at Count fails without writing to the outputs, and so does any index once
  // the table is freed.
  EXPECT_FALSE(GetTask(-1, name, description, command));
  EXPECT_FALSE(GetTask(53, name, description, command));
  EXPECT_EQ(name + description + command, "ndc");
  FreeTasks();
  EXPECT_FALSE(GetTask(0, name, description, command));
  EXPECT_EQ(name + description + command, "ndc");
}

TEST(TaskTable, ValuesAreFoundWithoutRegardToCase) {
  TTaskTable table;
  table.LoadDefaults();
  EXPECT_EQ(table.Value("task MANAGER", "task"), "1(taskmgr.exe;)");
  EXPECT_EQ(table.Value("no such task", "Task"), "");
  // Binary junk is only lines that mean nothing.
  std::string junk(1000, '\0');
  for (size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>(i * 37);
  table.LoadFromText(junk);
  // Only that loading completes with a non-negative count is checked.
  EXPECT_GE(table.Count(), 0);
}

}  // namespace
}  // namespace tarvolin
