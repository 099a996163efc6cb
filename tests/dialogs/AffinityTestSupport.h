// What the affinity tests share: the affinity dialog's parts seen from
// outside, and a real program to launch and restrict.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "win/Handles.h"

namespace tarvolin::test {

// A step acts on the dialog the test opened; it answers false while what it
// waits for (a window opening above the dialog) is not there yet, and is
// then tried again shortly.
using TStep = std::function<bool(HWND dialog)>;
using TSteps = std::vector<TStep>;
// A step that always acts at once.
TStep Do(std::function<void(HWND dialog)> action);
// Clicks a control of the dialog (or of the window it opened above itself)
// until `done` holds for the dialog: a click can be lost while a window is
// still being mapped on the X server. The dialog closing ends the steps.
TStep ClickUntil(int id, std::function<bool(HWND dialog)> done, bool onWindowAbove = false);
TStep ClickToClose(int id);
// Runs the steps once the calling thread's next modal dialog shows, on a
// thread timer, so that they also run while a message box or a nested
// dialog holds its own loop. A step that waits too long, or a dialog left
// open after the last step, fails the test and ends the dialog.
void RunSteps(TSteps steps);

// The processors the system reports, as the dialog offers them.
int ProcessorCount();
// Input left for the dialog's loop (see the .cpp): a click on a control's
// centre, the pointer at a screen position.
void ClickControl(HWND dialog, int id);
void PointAt(int x, int y);
// Clicks the check box of a row of the affinity dialog's list.
void ClickRowBox(HWND affinityDialog, int row);
// Moves the pointer over the middle of a row of that list.
void PointAtRow(HWND affinityDialog, int row);
// The window a dialog opened above itself (a message box, a nested dialog).
HWND OpenedAbove(HWND dialog);

// Starts the test program beside this one through the shell, as the
// launcher does; the handle is kept open.
win::THandle LaunchChild();
void EndChild(HANDLE process);
DWORD_PTR ProcessMask(HANDLE process);

}  // namespace tarvolin::test
