// The program-wide settings record with its defaults, read from the settings
// file beside the other data.
#pragma once

#include <windows.h>

#include <string>

namespace tarvolin {

struct TSettings {
  WORD Hotkey = 0x804C;  // Alt+L
  int Interval = 5;
  int Results = 10;
  int ColorScheme = 0;
  int ImageSize = 4;
  int ReserveCPU = -1;
  bool HideAutomatically = false;
  bool ClearResults = false;
  bool SetAffinity = false;
  int DisplayIcons = 0;
};

// The settings file of the program in dataFolder: tarvolin.ini.
std::string SettingsFileName(const std::string& dataFolder);
TSettings LoadSettingsRecord(const std::string& dataFolder);

}  // namespace tarvolin
