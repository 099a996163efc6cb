#include "DialogScript.h"

#include <utility>

#include "controls/ControlTestSupport.h"

namespace tarvolin::test {
namespace {

struct TScript {
  std::vector<std::function<void(HWND)>> steps;
  size_t next = 0;
  HWND dialog = nullptr;
};

TScript& Script() {
  static TScript script;
  return script;
}

// The first tick is the thread's; the others belong to the dialog and end
// with it, so none reaches the next test's dialog.
void CALLBACK RunStep(HWND window, UINT, UINT_PTR timer, DWORD) {
  KillTimer(window, timer);
  TScript& script = Script();
  if (!window) {
    // The first window of a process takes a while to reach the screen; the
    // steps start once it is there.
    script.dialog = GetActiveWindow();
    if (!script.dialog || !IsWindowVisible(script.dialog)) {
      SetTimer(nullptr, 0, 100, RunStep);
      return;
    }
    SetForegroundWindow(script.dialog);
    Pump();
  }
  if (script.next < script.steps.size()) {
    script.steps[script.next++](script.dialog);
    if (IsWindow(script.dialog)) SetTimer(script.dialog, 1, 150, RunStep);
  } else if (IsWindow(script.dialog)) {
    // Steps that fail to close the dialog would leave the test waiting for ever.
    EndDialog(script.dialog, IDABORT);
  }
}

}  // namespace

void RunWhenDialogShows(std::vector<std::function<void(HWND dialog)>> steps) {
  Script() = TScript{std::move(steps), 0, nullptr};
  SetTimer(nullptr, 0, 150, RunStep);
}

void ClickItem(HWND dialog, int id) {
  RECT r;
  GetWindowRect(GetDlgItem(dialog, id), &r);
  MoveMouse((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  MouseButton(true);
  MouseButton(false);
}

void SendKey(WORD key, bool down) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  SendInput(1, &input, sizeof input);
}

}  // namespace tarvolin::test
