// Test doubles for the calls that would end the session, start programs or
// wait for the user, and real windows that record the messages the actions
// send them.
#pragma once

#include <windows.h>

#include <shlobj.h>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tasks/SystemCalls.h"

namespace tarvolin::test {

// True only under Wine in the project's own prefix, which scripts/wine-env.sh
// marks with C:\tarvolin-test-prefix.
bool InProjectWinePrefix();

// What the fake calls were asked to do, one line per call, for example
// "ExitWindowsEx 18 privilege=1" or "ShellExecute open|taskmgr.exe||1".
std::vector<std::string>& FakeCallLog();
// The item list the fake ShellExecuteEx was last given (a copy), or null.
LPITEMIDLIST LastExecutedItems();

// Installs the fakes and an owner window for as long as it lives; restores
// the real calls, the measured Windows version and no owner afterwards.
class TFakeSystem {
 public:
  TFakeSystem();
  ~TFakeSystem();
  TFakeSystem(const TFakeSystem&) = delete;
  TFakeSystem& operator=(const TFakeSystem&) = delete;
  HWND Owner() const { return owner_; }

 private:
  TSystemCalls savedCalls_;
  TWindowsVersion savedVersion_;
  HWND owner_;
};

struct TRecordedMessage {
  HWND Window;
  UINT Message;
  WPARAM WParam;
  LPARAM LParam;
};

// WM_SYSCOMMAND and LVM_ARRANGE received by recording windows.
std::vector<TRecordedMessage>& RecordedMessages();

// A window of its own class (registered on first use) whose procedure
// records and swallows system commands and list-view arrangements.
HWND CreateRecordingWindow(const char* className, HWND parent, DWORD style, DWORD exStyle, int x, int y,
                           int width, int height);

// Windows of the shell's classes, as the toggle actions look for them: a
// "Progman" window whose child "SHELLDLL_DefView" holds a list, a
// "Shell_TrayWnd" holding a "Button", and a top-level "Button".
class TFakeShell {
 public:
  TFakeShell();
  ~TFakeShell();
  TFakeShell(const TFakeShell&) = delete;
  TFakeShell& operator=(const TFakeShell&) = delete;
  HWND DesktopList() const { return list_; }

 private:
  std::vector<HWND> windows_;  // top-level ones
  HWND list_ = nullptr;
};

// A visible, topmost window placed under the mouse cursor.
class TWindowUnderCursor {
 public:
  TWindowUnderCursor();
  ~TWindowUnderCursor();
  TWindowUnderCursor(const TWindowUnderCursor&) = delete;
  TWindowUnderCursor& operator=(const TWindowUnderCursor&) = delete;
  HWND Get() const { return window_; }
  // Destroys the window now, as a user closing it would.
  void Destroy();

 private:
  HWND window_;
};

// Answers every shell dialog that this thread shows with the command (IDOK
// or IDCANCEL) as soon as it is visible and ready() holds for it, so that
// tests of the browse dialogs never wait for a user.
class TDialogAnswerer {
 public:
  explicit TDialogAnswerer(int command, std::function<bool(HWND dialog)> ready = {});
  ~TDialogAnswerer();
  TDialogAnswerer(const TDialogAnswerer&) = delete;
  TDialogAnswerer& operator=(const TDialogAnswerer&) = delete;
  int Answered() const { return answered_; }

 private:
  void Run();
  int command_;
  std::function<bool(HWND dialog)> ready_;
  DWORD thread_;
  std::atomic<bool> stop_{false};
  std::atomic<int> answered_{0};
  std::thread worker_;
};

void PumpMessages();
bool ShutdownPrivilegeEnabled();

}  // namespace tarvolin::test
