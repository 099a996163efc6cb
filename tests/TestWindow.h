// A hidden real window for tests that receive messages as the main window
// does: it hands every message after its creation to its class.
#pragma once

#include <windows.h>

#include <functional>

#include "win/Window.h"

namespace tarvolin::test {

class TTestWindow : public win::TWindow {
 public:
  TTestWindow();

  // Dispatches messages until done() holds; false when timeoutMs passed first.
  bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 60000);
  void PumpPending();

 protected:
  // True when the message was handled, with its result.
  virtual bool HandleMessage(UINT id, WPARAM wParam, LPARAM lParam, LRESULT& result) = 0;

 private:
  LRESULT HandleMessage(UINT id, WPARAM wParam, LPARAM lParam) final;
  // The derived class exists only once the constructor has returned.
  bool constructed_ = false;
};

}  // namespace tarvolin::test
