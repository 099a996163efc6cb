// A hidden real window for tests that receive messages as the main window
// does: it hands every message after its creation to its class.
#pragma once

#include <windows.h>

#include <functional>

namespace tarvolin::test {

class TTestWindow {
 public:
  TTestWindow();
  virtual ~TTestWindow();
  TTestWindow(const TTestWindow&) = delete;
  TTestWindow& operator=(const TTestWindow&) = delete;

  HWND Handle() const noexcept { return window_; }
  // Dispatches messages until done() holds; false when timeoutMs passed first.
  bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 60000);
  void PumpPending();

 protected:
  // True when the message was handled, with its result.
  virtual bool HandleMessage(UINT id, WPARAM wParam, LPARAM lParam, LRESULT& result) = 0;

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT id, WPARAM wParam, LPARAM lParam);
  HWND window_ = nullptr;
};

}  // namespace tarvolin::test
