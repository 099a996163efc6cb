// The UI thread's message loop. Modeless dialogs and windows with dialog-like
// keyboard navigation register here so that Tab, Enter and Escape reach them
// (IsDialogMessage); everything else is translated and dispatched.
#pragma once

#include <windows.h>

namespace tarvolin::win {

void AddModelessWindow(HWND window);
void RemoveModelessWindow(HWND window) noexcept;

// Whether a modeless window took the message; the loop and every local pump
// that runs while modeless windows are open ask this first.
bool PreTranslate(MSG& message) noexcept;

// Runs until WM_QUIT; returns its exit code.
int RunMessageLoop() noexcept;

// Dispatches what is queued now, without waiting.
void PumpPending() noexcept;

}  // namespace tarvolin::win
