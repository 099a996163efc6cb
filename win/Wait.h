// Waiting on the UI thread. A thread the UI thread waits for may itself be
// waiting for a message it sent to one of the UI thread's windows, so every
// such wait keeps serving sent messages; posted ones stay queued.
#pragma once

#include <windows.h>

namespace tarvolin::win {

// Waits until handle is signalled or timeoutMs has passed; true when
// signalled.
inline bool WaitServingMessages(HANDLE handle, DWORD timeoutMs = INFINITE) {
  const DWORD start = GetTickCount();
  for (;;) {
    DWORD left = INFINITE;
    if (timeoutMs != INFINITE) {
      DWORD spent = GetTickCount() - start;
      if (spent >= timeoutMs) return WaitForSingleObject(handle, 0) == WAIT_OBJECT_0;
      left = timeoutMs - spent;
    }
    DWORD result = MsgWaitForMultipleObjectsEx(1, &handle, left, QS_SENDMESSAGE, 0);
    if (result == WAIT_OBJECT_0) return true;
    if (result == WAIT_TIMEOUT) return false;
    if (result != WAIT_OBJECT_0 + 1) return false;  // a bad handle: nothing to wait for
    // Peeking runs the handlers of the messages sent to this thread.
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
}

}  // namespace tarvolin::win
