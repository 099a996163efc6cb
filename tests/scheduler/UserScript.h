// Drives modal windows from inside their own message loops: the steps run
// one after another from a timer of the test's thread, which every modal
// loop (dialog boxes, message boxes, menus) dispatches. A step returns false
// while what it waits for is not there yet, and is tried again; a script
// still waiting after 20 seconds fails and closes the thread's windows.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace tarvolin::test {

using TStep = std::function<bool()>;

class TUserScript {
 public:
  explicit TUserScript(std::vector<TStep> steps);
  ~TUserScript();
  TUserScript(const TUserScript&) = delete;
  TUserScript& operator=(const TUserScript&) = delete;

  bool Done() const { return next_ == steps_.size(); }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
  std::vector<TStep> steps_;
  size_t next_ = 0;
  UINT_PTR timer_;
  DWORD start_;
  bool running_ = false;
};

// A visible top-level window of this thread with the caption, or null.
HWND FindWindowOfThread(const std::string& caption);
// The texts of a window's static children (a message box's message).
std::string StaticTexts(HWND window);
// Presses a button the way a click does (BM_CLICK).
void Click(HWND dialog, int id);
// Pumps until done() holds; false after the time out.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 20000);
// Types characters into a control as the keyboard would (WM_CHAR).
void Type(HWND control, const std::string& text);

// When TARVOLIN_SHOTS names a folder, saves what the screen shows of the
// window there as name.png.
void Screenshot(HWND window, const std::string& name);

}  // namespace tarvolin::test
