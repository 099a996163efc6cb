// What the system actions share: the window they act for, the Windows facts
// they test, functions found by name at run time, and the few calls that
// would end or freeze the session, start programs or wait for the user. Those
// calls go through TSystemCalls so that tests can see what would be done
// without doing it.
#pragma once

#include <windows.h>

#include <shellapi.h>

#include <string>

#include "win/Module.h"
#include "win/Text.h"

namespace tarvolin {

struct TSystemCalls {
  BOOL(WINAPI* ExitWindowsEx)(UINT flags, DWORD reason);
  // Null result with ERROR_PROC_NOT_FOUND where the system lacks it.
  BOOL(WINAPI* LockWorkStation)();
  BOOL(WINAPI* SetSystemPowerState)(BOOL suspend, BOOL force);
  int(WINAPI* MessageBoxA)(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
  HINSTANCE(WINAPI* ShellExecuteA)
  (HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, INT show);
  BOOL(WINAPI* ShellExecuteExA)(SHELLEXECUTEINFOA* info);
};

// The calls in use; the real ones unless a test replaced them.
TSystemCalls& SystemCalls() noexcept;
TSystemCalls RealSystemCalls() noexcept;

struct TWindowsVersion {
  bool Nt = true;  // VER_PLATFORM_WIN32_NT
  DWORD Major = 0;
};

// Measured once from the system; tests may pretend another version.
TWindowsVersion& WindowsVersion() noexcept;

// The program's hidden application window: the owner of its dialogs and the
// target of the system commands the actions send. Null until the program
// sets it.
void SetOwnerWindow(HWND window) noexcept;
HWND OwnerWindow() noexcept;

// A function of a library the process has loaded, or null when this Windows
// lacks it.
template <typename Function>
Function LookUpFunction(const char* library, const char* name) noexcept {
  HMODULE module = GetModuleHandleA(library);
  return module ? win::ModuleFunction<Function>(module, name) : nullptr;
}

using win::SystemErrorText;

}  // namespace tarvolin
