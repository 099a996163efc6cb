/*
 * RunTask parses a command string into a TTaskCommand with ParseTaskCommand, and Perform switches
 * on its numeric Action to make one call. Actions that return a status pass it through. Toggles,
 * clearing and the two browse dialogs report true once called. Any exception from parsing or
 * acting ends as false.
 */
#include "tasks/Tasks.h"

#include "tasks/Browse.h"
#include "tasks/SystemActions.h"
#include "tasks/TaskActions.h"
#include "tasks/TaskCommand.h"

namespace tarvolin {

namespace {

// The same step size serves actions 16 and 17, which differ only in the flag passed to
// ChangeVolume.
constexpr int VolumeStep = 5;

// Numbers outside 1..23 reach default and give false, as does action 1 with an empty Program.
bool Perform(const TTaskCommand& task) {
  switch (task.Action) {
    case 1: return !task.Program.empty() && RunProgram(task.Program, task.Parameters);
    case 2: return OpenCDDoor();
    case 3: return CloseCDDoor();
    case 4: return EmptyRecycleBin();
    case 5: {
      // Here Program carries the folder number as text; a negative result is refused before
      // OpenSpecialFolder sees it.
      int folder = TaskIntegerValue(task.Program);
      return folder >= 0 && OpenSpecialFolder(folder);
    }
    case 6: return StartScreenSaver();
    case 7: {
      std::string computer;
      // The chosen computer or folder is discarded, so however the dialog closes, the task reports
      // success.
      BrowseNetwork({}, computer);
      return true;
    }
    case 8: {
      std::string folder;
      BrowseForFolder({}, {}, folder);
      return true;
    }
    case 9: ToggleDesktopIcons(); return true;
    case 10: ToggleTaskbar(); return true;
    case 11: ToggleStartButton(); return true;
    case 12: ToggleDesktopIconsEnabled(); return true;
    case 13: ToggleTaskbarEnabled(); return true;
    case 14: ToggleStartButtonEnabled(); return true;
    case 15: ClearClipboard(); return true;
    case 16: return ChangeVolume(VolumeStep, true);
    case 17: return ChangeVolume(VolumeStep, false);
    case 18: DeleteInternetCache(); return true;
    case 19: ArrangeDesktopIcons(); return true;
    case 20: ShowPowerStatus(); return true;
    case 21: MakeWindowTransparent(); return true;
    case 22: ToggleWindowUnderCursor(); return true;
    case 23: MakeWindowSmile(); return true;
    default: return false;
  }
}

}  // namespace

bool RunTask(const std::string& command) noexcept {
  // Called from window procedures and the schedule timer: nothing may
  // escape, not even a failed allocation.
  try {
    return Perform(ParseTaskCommand(command));
  } catch (...) {
    return false;
  }
}

}  // namespace tarvolin
