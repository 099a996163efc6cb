#include "shell/Settings.h"

namespace tarvolin {

std::string SettingsFileName(const std::string& dataFolder) {
  char program[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, program, MAX_PATH);
  std::string name(program);
  name.erase(0, name.find_last_of('\\') + 1);
  std::string::size_type dot = name.find_last_of('.');
  if (dot != std::string::npos) name.erase(dot);
  return dataFolder + name + ".ini";
}

TSettings LoadSettingsRecord(const std::string& dataFolder) {
  std::string file = SettingsFileName(dataFolder);
  TSettings s;
  auto read = [&](const char* key, int fallback) {
    return static_cast<int>(GetPrivateProfileIntA("Options", key, fallback, file.c_str()));
  };
  s.Hotkey = static_cast<WORD>(read("Hotkey", s.Hotkey));
  s.Interval = read("Interval", s.Interval);
  s.ImageSize = read("ImageSize", s.ImageSize);
  s.Results = read("Results", s.Results);
  s.DisplayIcons = read("DisplayIcons", s.DisplayIcons);
  s.HideAutomatically = read("HideAutomatically", 0) != 0;
  s.ClearResults = read("ClearResults", 0) != 0;
  s.SetAffinity = read("SetAffinity", 0) != 0;
  s.ReserveCPU = read("ReserveCPU", s.ReserveCPU);
  s.ColorScheme = read("ColorScheme", 0);
  if (s.ColorScheme < 0 || s.ColorScheme > 11) s.ColorScheme = 0;
  return s;
}

}  // namespace tarvolin
