// Every window message the program's parts exchange, in one place.
#pragma once

#include <windows.h>

namespace tarvolin {

constexpr UINT WM_TARVOLIN_ACTIVATE = 11046;  // a second instance asks the first to show itself
constexpr UINT WM_TARVOLIN_TRAYICON = 11047;  // notification-area icon callback

constexpr int ActivationHotkeyId = 32000;

}  // namespace tarvolin
