/*
 * TTestWindow creates a 100x100 window of its own class and passes its messages on to the derived
 * class's handler. The pump helpers drain the calling thread's queue so tests can wait for
 * results.
 */
#include "TestWindow.h"

namespace tarvolin::test {

namespace {
constexpr const char* ClassName = "TarvolinTestWindow";
}

TTestWindow::TTestWindow() {
  RegisterClass(ClassName);
  win::TCreateParams params;
  params.ClassName = ClassName;
  params.Style = WS_OVERLAPPED;
  params.X = params.Y = 0;
  params.Width = params.Height = 100;
  Create(params);
  constructed_ = true;
}

void TTestWindow::PumpPending() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

bool TTestWindow::PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    PumpPending();
    if (done()) return true;
    if (GetTickCount() - start > timeoutMs) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
}

LRESULT TTestWindow::HandleMessage(UINT id, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // Messages sent during Create arrive before the derived part exists, so they go to the default
  // handler until constructed_ is set.
  if (constructed_ && HandleMessage(id, wParam, lParam, result)) return result;
  return DefaultHandler(id, wParam, lParam);
}

}  // namespace tarvolin::test
