// What the settings need to know about this machine's screens.
#pragma once

#include "Settings.h"

namespace tarvolin {

// The primary screen's size, every monitor's work area and the default font
// size of this Windows version.
TScreenFacts QueryScreenFacts();

// Windows NT version 6 or later.
bool IsNT6OrLater();

}  // namespace tarvolin
