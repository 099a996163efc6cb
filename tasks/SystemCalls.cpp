#include "tasks/SystemCalls.h"

namespace tarvolin {

namespace {

BOOL WINAPI LockWorkStationByName() {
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

std::string SystemErrorText(DWORD code) {
  char* buffer = nullptr;
  DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      code, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
  std::string text(buffer ? buffer : "", buffer ? length : 0);
  if (buffer) LocalFree(buffer);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.pop_back();
  return text;
}

}  // namespace tarvolin
