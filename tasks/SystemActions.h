// Power, shutdown and process operations that the quick-action buttons, the
// schedules and the main window use besides the task catalog. None raises an
// error; each reports success as its result.
#pragma once

#include <windows.h>

#include <string>

namespace tarvolin {

// Enables or disables one privilege of the process's token; always true
// outside the NT family, which has no privileges.
bool SetPrivilege(const std::string& privilege, bool enable);

// ExitWindowsEx with flags (EWX_REBOOT, EWX_SHUTDOWN | EWX_POWEROFF, ...);
// force closes programs that hold out, otherwise only hung ones (Windows
// 2000 and later). The shutdown privilege is held only for the call.
bool ExitWindowsAction(UINT flags, bool force);
bool LockComputer();
// Suspends the computer.
bool StandByComputer();
// Turns the monitor off; always true.
bool StandByMonitor();
bool PowerStatusSupported(SYSTEM_POWER_STATUS& status);

// Moves the wave output's volume by step percent (655 of 65535 each).
bool ChangeVolume(int step, bool up);

bool GetProcessAffinity(HANDLE process, DWORD_PTR& processMask, DWORD_PTR& systemMask);
bool SetProcessAffinity(HANDLE process, DWORD_PTR mask);

// The program that opens files like fileName, from the registry's file
// associations; empty when there is none or it is not an existing file.
std::string GetAssociatedProgram(const std::string& fileName);

}  // namespace tarvolin
