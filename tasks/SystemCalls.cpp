/*
 * Holds the process-wide state behind SystemCalls.h. The call table is filled with the real
 * Windows functions on its first use. The Windows version is measured once, on its first use. The
 * owner window handle is set and read through the two accessors.
 */
#include "tasks/SystemCalls.h"

namespace tarvolin {

namespace {

BOOL WINAPI LockWorkStationByName() {
  // Resolved at each call, so the table can hold a plain function pointer even where user32 lacks
  // the export.
  auto lock = LookUpFunction<BOOL(WINAPI*)()>("user32.dll", "LockWorkStation");
  if (lock == nullptr) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return FALSE;
  }
  return lock();
}

TWindowsVersion MeasureWindowsVersion() noexcept {
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof info;
  TWindowsVersion version;
  // If GetVersionExA fails, the defaults stay: NT and major version 0.
  if (GetVersionExA(&info)) {
    version.Nt = info.dwPlatformId == VER_PLATFORM_WIN32_NT;
    version.Major = info.dwMajorVersion;
  }
  return version;
}

HWND OwnerWindowHandle = nullptr;

}  // namespace

TSystemCalls RealSystemCalls() noexcept {
  return TSystemCalls{::ExitWindowsEx, LockWorkStationByName, ::SetSystemPowerState,
                      ::MessageBoxA,   ::ShellExecuteA,       ::ShellExecuteExA};
}

TSystemCalls& SystemCalls() noexcept {
  static TSystemCalls calls = RealSystemCalls();
  return calls;
}

TWindowsVersion& WindowsVersion() noexcept {
  static TWindowsVersion version = MeasureWindowsVersion();
  return version;
}

void SetOwnerWindow(HWND window) noexcept {
  OwnerWindowHandle = window;
}
HWND OwnerWindow() noexcept {
  return OwnerWindowHandle;
}

}  // namespace tarvolin
