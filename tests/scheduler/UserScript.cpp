/*
 * Runs a test's list of steps from a thread timer, so that each step acts inside whatever modal
 * loop the code under test is running, and adds helpers that find windows, read static texts,
 * click, type, pump messages and save screenshots. The constructor publishes the script in a
 * file-level pointer and starts a 15 ms timer. Each Tick tries the next step and moves on only
 * when the step returns true. The destructor stops the timer and clears the pointer.
 */
#include "UserScript.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "Screenshot.h"

namespace tarvolin::test {
namespace {

// The script Tick serves, since a timer callback gets no pointer of its own; constructing a second
// script replaces the first.
TUserScript* running = nullptr;
// Counted from construction, not per step: the whole script must end within this time.
constexpr DWORD ScriptTimeoutMs = 20000;

// Closes every window of the thread, modal ones first, so that a script
// that lost its way fails instead of waiting for ever.
void CloseThreadWindows() {
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM) -> BOOL {
        char className[16] = "";
        GetClassNameA(window, className, sizeof className);
        // Hidden windows are left alone, so only what the user could see gets closed.
        if (!IsWindowVisible(window)) return TRUE;
        // Dialog boxes, message boxes among them, are ended with IDCANCEL so their modal loops
        // return; other windows get WM_CLOSE posted.
        if (std::string(className) == "#32770")
          EndDialog(window, IDCANCEL);
        else
          PostMessageA(window, WM_CLOSE, 0, 0);
        return TRUE;
      },
      0);
}

}  // namespace

TUserScript::TUserScript(std::vector<TStep> steps) : steps_(std::move(steps)) {
  running = this;
  start_ = GetTickCount();
  // With no window, SetTimer makes a thread timer whose WM_TIMER any message loop of this thread
  // dispatches, including modal ones.
  timer_ = SetTimer(nullptr, 0, 15, Tick);
}

TUserScript::~TUserScript() {
  KillTimer(nullptr, timer_);
  running = nullptr;
}

void CALLBACK TUserScript::Tick(HWND, UINT, UINT_PTR, DWORD) {
  TUserScript* self = running;
  // A step that opens a modal window runs its loop inside this call.
  if (!self || self->running_ || self->Done()) return;
  if (GetTickCount() - self->start_ > ScriptTimeoutMs) {
    ADD_FAILURE() << "step " << self->next_ << " of the script never found its window";
    // Marking every step done makes Done true, so later ticks do nothing and a caller waiting on
    // Done stops waiting.
    self->next_ = self->steps_.size();
    CloseThreadWindows();
    return;
  }
  self->running_ = true;
  const size_t step = self->next_;
  // A step returning false is tried again on a later tick, about 15 ms on.
  if (self->steps_[step]()) self->next_ = step + 1;
  self->running_ = false;
}

HWND FindWindowOfThread(const std::string& caption) {
  struct TSearch {
    const std::string& Caption;
    HWND Found;
  } search{caption, nullptr};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM data) -> BOOL {
        // The search state comes through LPARAM because a capture-less lambda is needed as the
        // callback.
        auto* s = reinterpret_cast<TSearch*>(data);
        char text[256] = "";
        GetWindowTextA(window, text, sizeof text);
        // The caption must match exactly and case-sensitively; texts longer than 255 characters
        // are cut before comparing.
        if (IsWindowVisible(window) && s->Caption == text) {
          s->Found = window;
          // FALSE stops the enumeration at the first match.
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.Found;
}

std::string StaticTexts(HWND window) {
  std::string texts;
  // Only direct children are walked, and their texts are joined with no separator.
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    char className[32] = "", text[512] = "";
    GetClassNameA(child, className, sizeof className);
    if (lstrcmpiA(className, "Static") != 0) continue;
    GetWindowTextA(child, text, sizeof text);
    texts += text;
  }
  return texts;
}

void Click(HWND dialog, int id) {
  SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > timeoutMs) return false;
    // Waits up to 20 ms for input, then drains the queue; a condition already true returns at once
    // without pumping.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
  return true;
}

void Type(HWND control, const std::string& text) {
  // The cast keeps bytes above 127 from turning into negative wParam values; lParam 1 is a repeat
  // count of one.
  for (char c : text) SendMessageA(control, WM_CHAR, static_cast<unsigned char>(c), 1);
}

void Screenshot(HWND window, const std::string& name) {
  const char* folder = std::getenv("TARVOLIN_SHOTS");
  // An unset or empty variable turns screenshots off.
  if (!folder || !*folder) return;
  RedrawWindow(window, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  SavePng(CaptureWindow(window, false), std::string(folder) + "\\" + name + ".png");
}

}  // namespace tarvolin::test
