// Runs a test's steps once a modal dialog shows: thread timers fire inside
// the dialog's own message loop, so the steps act on the real, visible dialog
// with real input, and the modal call returns when they close it. Between two
// steps the dialog's loop handles the input the first one gave, as it would
// a user's (Tab, Enter and Escape included).
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

namespace tarvolin::test {

// Calls each step in turn on the UI thread, the first once the calling
// thread's next modal loop runs, with the dialog in the foreground. A dialog
// the steps leave open ends with IDABORT a few seconds after the last one.
void RunWhenDialogShows(std::vector<std::function<void(HWND dialog)>> steps);

// Clicks the centre of a dialog's control with the real mouse.
void ClickItem(HWND dialog, int id);
// Presses or releases a key with the real keyboard, leaving the message to
// the dialog's loop.
void SendKey(WORD key, bool down);

}  // namespace tarvolin::test
