/*
 * Collects the primary screen's size, each monitor's work area from EnumDisplayMonitors, and a
 * default font size chosen by Windows version, for the settings defaults and window placement.
 */
#include "Screen.h"

#include <windows.h>

namespace tarvolin {
namespace {

TRect FromRECT(const RECT& r) {
  return TRect{r.left, r.top, r.right, r.bottom};
}

BOOL CALLBACK AddWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM param) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoA(monitor, &info)) {
    auto& facts = *reinterpret_cast<TScreenFacts*>(param);
    facts.WorkAreas.push_back(FromRECT(info.rcWork));
    if (info.dwFlags & MONITORINFOF_PRIMARY) facts.PrimaryWorkArea = FromRECT(info.rcWork);
  }
  // Returning TRUE keeps the enumeration going; a monitor whose info cannot be read is skipped.
  return TRUE;
}

}  // namespace

bool IsNT6OrLater() {
  OSVERSIONINFOA version{};
  version.dwOSVersionInfoSize = sizeof version;
  return GetVersionExA(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT &&
         version.dwMajorVersion >= 6;
}

TScreenFacts QueryScreenFacts() {
  TScreenFacts facts;
  facts.Width = GetSystemMetrics(SM_CXSCREEN);
  facts.Height = GetSystemMetrics(SM_CYSCREEN);
  facts.DefaultFontSize = IsNT6OrLater() ? 9 : 8;
  EnumDisplayMonitors(nullptr, nullptr, AddWorkArea, reinterpret_cast<LPARAM>(&facts));
  // When no monitor is reported as primary, the rect stays zero-width, so the system's work area
  // stands in.
  if (facts.PrimaryWorkArea.Width() <= 0) {
    RECT work;
    if (SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0)) facts.PrimaryWorkArea = FromRECT(work);
  }
  return facts;
}

}  // namespace tarvolin
