// The single-instance rule: the first process holds a named mutex; a later
// one only asks the first to show its window and ends.
#pragma once

#include "win/Handles.h"

namespace tarvolin {

constexpr const char* InstanceMutexName = "d9l6q2y8n3z2q6a4w7d1x";
constexpr const char* MainWindowTitle = "Tarvolin";

// Creates the mutex. Returns it (possibly invalid when it could not be
// created: the program then starts as a first instance), and sets
// alreadyRunning when another instance holds it.
win::THandle ClaimInstance(bool& alreadyRunning);

// Sends WM_TARVOLIN_ACTIVATE to every top-level window titled "Tarvolin",
// ignoring case, giving up on a window that does not answer in timeoutMs or
// hangs.
void ActivateRunningInstance(unsigned timeoutMs = 3000);

}  // namespace tarvolin
