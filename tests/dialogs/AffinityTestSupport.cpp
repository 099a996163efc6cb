/*
 * Drives the affinity dialog from outside, as a user would. RunSteps puts a list of steps into one
 * static TScript and starts a 150 ms thread timer; RunStep, called on each tick, first adopts the
 * active visible window as the dialog and then runs the current step until it answers true.
 * Because it is a thread timer, the steps also run inside a message box's or a nested dialog's own
 * loop. The pointer helpers move the real cursor and send clicks through SendInput, which the
 * dialog's loop handles later. LaunchChild starts affinity_child.exe from this test's folder, and
 * its process handle serves ProcessMask and EndChild.
 */
#include "AffinityTestSupport.h"

#include <gtest/gtest.h>
#include <shellapi.h>

#include "PointerInput.h"
#include "controls/ControlTestSupport.h"
#include "dialogs/AffinityMasks.h"
#include "win/resource.h"

namespace tarvolin::test {
namespace {

// Input for the dialog's own loop to handle once the step returns: the
// shared helpers pump messages, and a click that opens a nested dialog would
// then run that dialog inside the step.
void MovePointer(int x, int y) {
  SetCursorPos(x, y);
  SendPointerMove(x, y);
}

void ClickAt(int x, int y) {
  MovePointer(x, y);
  INPUT buttons[2]{};
  buttons[0].type = buttons[1].type = INPUT_MOUSE;
  buttons[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  buttons[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  // Press and release go out as one batch of two inputs.
  SendInput(2, buttons, sizeof buttons[0]);
}

RECT RowOnScreen(HWND dialog, int row) {
  HWND list = GetDlgItem(dialog, IDC_AFFINITY_LIST);
  RECT r{};
  // LB_GETITEMRECT gives the row in the list's client coordinates; MapWindowPoints turns both
  // corners of the RECT, read as two POINTs, into screen coordinates.
  SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
  MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// next is the index of the step to run, and tries counts the ticks spent on that step or, after
// the last step, waiting for the dialog to close.
struct TScript {
  TSteps steps;
  size_t next = 0;
  HWND dialog = nullptr;
  int tries = 0;
  UINT_PTR timer = 0;
  bool running = false;  // the input helpers pump messages, timers included
};

// A function-local static, because the timer callback receives no pointer to the test's data.
TScript& Script() {
  static TScript script;
  return script;
}

// 70 ticks at 150 ms give about 10.5 seconds.
constexpr int MaxTries = 70;  // ticks of 150 ms

void EndScript() {
  KillTimer(nullptr, Script().timer);
  // Resets every field, dialog and running included, so the next RunSteps starts from the first
  // step.
  Script() = TScript{};
}

void CALLBACK RunStep(HWND, UINT, UINT_PTR, DWORD) {
  TScript& script = Script();
  // A step that pumps messages lets this timer fire again while the step is still running; such
  // nested ticks do nothing.
  if (script.running) return;
  if (!script.dialog) {
    // Input reaches the dialog only once the X server shows it.
    HWND active = GetActiveWindow();
    if (!active || !IsWindowVisible(active)) return;
    script.dialog = active;
    SetForegroundWindow(active);
    return;
  }
  // Once the dialog is gone the script ends and any steps left are not run.
  if (!IsWindow(script.dialog)) return EndScript();
  if (script.next == script.steps.size()) {
    // After the last step the dialog has MaxTries ticks to close by itself.
    if (++script.tries <= MaxTries) return;
    ADD_FAILURE() << "the steps left the dialog open";
    // IDABORT ends the modal loop, so ShowModal returns and the test goes on.
    EndDialog(script.dialog, IDABORT);
    return EndScript();
  }
  script.running = true;
  const bool done = script.steps[script.next](script.dialog);
  script.running = false;
  if (done) {
    ++script.next;
    script.tries = 0;
  } else if (++script.tries > MaxTries) {
    ADD_FAILURE() << "step " << script.next << " waited in vain";
    ++script.next;
    script.tries = 0;
  }
}

}  // namespace

TStep Do(std::function<void(HWND dialog)> action) {
  return [action = std::move(action)](HWND dialog) {
    action(dialog);
    return true;
  };
}

TStep ClickUntil(int id, std::function<bool(HWND)> done, bool onWindowAbove) {
  // The mutable tries lives inside each step, so the first tick clicks and then only every fifth,
  // about every 750 ms; with no window above yet there is no click and the count does not advance.
  return [id, done = std::move(done), onWindowAbove, tries = 0](HWND dialog) mutable {
    if (done(dialog)) return true;
    HWND target = onWindowAbove ? OpenedAbove(dialog) : dialog;
    if (target && tries++ % 5 == 0) ClickControl(target, id);
    return false;
  };
}

TStep ClickToClose(int id) {
  // done never holds, so clicking goes on until the dialog closes, which RunStep sees through
  // IsWindow.
  return ClickUntil(id, [](HWND) { return false; });
}

void RunSteps(TSteps steps) {
  EndScript();
  Script().steps = std::move(steps);
  // With no window and an id of 0, SetTimer makes a thread timer and returns its id.
  Script().timer = SetTimer(nullptr, 0, 150, RunStep);
}

int ProcessorCount() {
  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  return OfferedProcessors(info.dwNumberOfProcessors);
}

void ClickControl(HWND dialog, int id) {
  RECT r;
  GetWindowRect(GetDlgItem(dialog, id), &r);
  ClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

void PointAt(int x, int y) {
  MovePointer(x, y);
}

void ClickRowBox(HWND dialog, int row) {
  const RECT r = RowOnScreen(dialog, row);
  // The click lands 8 pixels inside the row's left edge, where its check box is.
  ClickAt(r.left + 8, (r.top + r.bottom) / 2);
}

void PointAtRow(HWND dialog, int row) {
  const RECT r = RowOnScreen(dialog, row);
  MovePointer((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

HWND OpenedAbove(HWND dialog) {
  struct TSearch {
    HWND owner, found = nullptr;
  } search{dialog};
  // EnumThreadWindows lists this thread's top-level windows; the first one owned by the dialog
  // that is visible and enabled is returned.
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM data) -> BOOL {
        auto& search = *reinterpret_cast<TSearch*>(data);
        if (GetWindow(window, GW_OWNER) != search.owner || !IsWindowVisible(window) ||
            !IsWindowEnabled(window))
          return TRUE;
        search.found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

win::THandle LaunchChild() {
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string program = self;
  // If the path has no backslash, find_last_of gives npos, npos + 1 wraps to 0, and only the bare
  // file name is used.
  program = program.substr(0, program.find_last_of('\\') + 1) + "affinity_child.exe";
  SHELLEXECUTEINFOA info{};
  info.cbSize = sizeof info;
  // NOCLOSEPROCESS makes the shell return the process handle; FLAG_NO_UI keeps it from showing
  // error boxes.
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
  info.lpFile = program.c_str();
  info.nShow = SW_SHOWNORMAL;
  if (!ShellExecuteExA(&info)) return {};
  return win::THandle(info.hProcess);
}

void EndChild(HANDLE process) {
  TerminateProcess(process, 0);
  // Waits up to 10 seconds for the child to exit.
  WaitForSingleObject(process, 10000);
}

DWORD_PTR ProcessMask(HANDLE process) {
  DWORD_PTR processMask = 0, systemMask = 0;
  // The call's result is not checked; processMask starts at 0 and stays 0 if the call fails.
  GetProcessAffinityMask(process, &processMask, &systemMask);
  return processMask;
}

}  // namespace tarvolin::test
