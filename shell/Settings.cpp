/*
 * Turns the settings file's Form and Options keys into TStoredSettings and back. Defaults are
 * derived from the screen facts, and values the file may hold out of range are checked. Saving
 * reopens the file for update, writes the settings and the search history, and saves once.
 * PlaceOnMonitors and Meets keep a restored window reachable, and ColorSchemeAt guards each read
 * of the scheme table.
 */
#include "Settings.h"

#include <algorithm>

namespace tarvolin {
namespace {

// Pairs of toolbar and shade colours, reached only through ColorSchemeAt and its range check.
constexpr TColorScheme Schemes[ColorSchemeCount] = {
    {0x77BEDB, 0xD7FFFF}, {0xB0B0B0, 0xE8E8E8}, {0x30D0C0, 0xE0FFFF}, {0xEFB0BB, 0xFFE8E8},
    {0xEFC090, 0xFFF8D0}, {0x80DE80, 0xE8FFE8}, {0xD6E07C, 0xFFFFC0}, {0xC8C882, 0xF0F0C0},
    {0xEFC700, 0xFFFFC0}, {0xEA7062, 0xFFF0E2}, {0xEF9500, 0xFFF0B2}, {0xC8AFC8, 0xF8DFF8},
};

bool Meets(const TRect& a, const TRect& b) {
  // Overlap must be strict: {0,0,100,100} and {100,0,200,100} share only an edge, and max left 100
  // is not below min right 100, so they do not meet.
  return std::max(a.Left, b.Left) < std::min(a.Right, b.Right) &&
         std::max(a.Top, b.Top) < std::min(a.Bottom, b.Bottom);
}

// No screen comes near this; the bound keeps right and bottom edges within
// 32 bits whatever the file says.
int32_t Coordinate(int32_t value) {
  // 2^24 is 16777216; a left plus a width of that size stays within 2^25, far below the int32
  // limit.
  constexpr int32_t bound = 1 << 24;
  return std::clamp(value, -bound, bound);
}

}  // namespace

THotkeyParts SplitShortcut(uint16_t shortcut) noexcept {
  THotkeyParts parts;
  // Example: 0x804C gives Key 0x4C and Modifiers 1, the Alt bit.
  parts.Key = shortcut & 0xFF;
  if (shortcut & ShortcutAlt) parts.Modifiers |= 1;
  if (shortcut & ShortcutCtrl) parts.Modifiers |= 2;
  if (shortcut & ShortcutShift) parts.Modifiers |= 4;
  return parts;
}

TAutoCompleteMark AutoCompleteMarkFor(int32_t value) noexcept {
  switch (value) {
    case 0: return TAutoCompleteMark::Disabled;
    case 1: return TAutoCompleteMark::Suggest;
    case 2: return TAutoCompleteMark::Append;
    default: return TAutoCompleteMark::None;
  }
}

// None and Disabled both write 0, so a None read from the file comes back as Disabled after a
// save.
int32_t AutoCompleteValueFor(TAutoCompleteMark mark) noexcept {
  return mark == TAutoCompleteMark::Append ? 2 : mark == TAutoCompleteMark::Suggest ? 1 : 0;
}

std::string SettingsFileName(const std::string& dataFolder, const std::string& programFile) {
  // With no separator, find_last_of yields npos and npos + 1 wraps to 0, so the whole name is
  // kept. "C:\Apps\tool.exe" gives "tool". dataFolder is prepended as it is, so it needs its
  // trailing separator.
  std::string name = programFile.substr(programFile.find_last_of("\\/:") + 1);
  if (size_t dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
  return dataFolder + name + ".ini";
}

TStoredSettings ReadSettings(const TIniFile& ini, const TScreenFacts& screen) {
  TStoredSettings s;
  // Each default builds on the keys read before it.
  int32_t width = Coordinate(ini.ReadInteger("Form", "Width", 0));
  // A stored width of 0 counts as missing. On a 1920 x 1080 screen with no Form keys: width 960,
  // height 540, top 540 - 270 = 270, left 960 - 480 = 480.
  if (width == 0) width = screen.Width / 2;
  const int32_t height = Coordinate(ini.ReadInteger("Form", "Height", screen.Height / 2));
  const int32_t top = Coordinate(ini.ReadInteger("Form", "Top", screen.Height / 2 - height / 2));
  const int32_t left = Coordinate(ini.ReadInteger("Form", "Left", screen.Width / 2 - width / 2));
  s.Window =
      PlaceOnMonitors(TRect{left, top, left + width, top + height}, screen.WorkAreas, screen.PrimaryWorkArea);
  s.FontSize = ini.ReadInteger("Form", "FontSize", screen.DefaultFontSize);
  // An out-of-range size becomes 8, not the screen's default.
  if (s.FontSize < 8 || s.FontSize > 10) s.FontSize = 8;

  TSettings& r = s.Record;
  const int32_t hotkey = ini.ReadInteger("Options", "Hotkey", DefaultHotkey);
  // A value outside 16 bits goes back to the default rather than being truncated.
  r.Hotkey = hotkey >= 0 && hotkey <= 0xFFFF ? static_cast<uint16_t>(hotkey) : DefaultHotkey;
  r.Interval = ini.ReadInteger("Options", "Interval", r.Interval);
  r.ImageSize = ini.ReadInteger("Options", "ImageSize", r.ImageSize);
  r.Results = ini.ReadInteger("Options", "Results", r.Results);
  s.DisplayIcons = ini.ReadInteger("Options", "DisplayIcons", s.DisplayIcons);
  r.HideAutomatically = ini.ReadBool("Options", "HideAutomatically", r.HideAutomatically);
  r.ClearResults = ini.ReadBool("Options", "ClearResults", r.ClearResults);
  r.SetAffinity = ini.ReadBool("Options", "SetAffinity", r.SetAffinity);
  r.ReserveCPU = ini.ReadInteger("Options", "ReserveCPU", r.ReserveCPU);
  s.AutoComplete = AutoCompleteMarkFor(ini.ReadInteger("Options", "AutoComplete", 0));
  s.DisplayCaptions = ini.ReadBool("Options", "DisplayCaptions", s.DisplayCaptions);
  r.ColorScheme = ini.ReadInteger("Options", "ColorScheme", 0);
  if (!ColorSchemeAt(r.ColorScheme)) r.ColorScheme = 0;
  s.ShadedLines = ini.ReadBool("Options", "ShadedLines", s.ShadedLines);
  s.ShadedIcons = ini.ReadBool("Options", "ShadedIcons", s.ShadedIcons);
  return s;
}

void WriteSettings(TIniFile& ini, const TStoredSettings& s) {
  ini.WriteInteger("Form", "Top", s.Window.Top);
  ini.WriteInteger("Form", "Left", s.Window.Left);
  ini.WriteInteger("Form", "Width", s.Window.Width());
  ini.WriteInteger("Form", "Height", s.Window.Height());
  ini.WriteInteger("Form", "FontSize", s.FontSize);
  const TSettings& r = s.Record;
  ini.WriteInteger("Options", "Hotkey", r.Hotkey);
  ini.WriteInteger("Options", "Interval", r.Interval);
  ini.WriteInteger("Options", "ImageSize", r.ImageSize);
  ini.WriteInteger("Options", "Results", r.Results);
  ini.WriteInteger("Options", "DisplayIcons", s.DisplayIcons);
  ini.WriteBool("Options", "HideAutomatically", r.HideAutomatically);
  ini.WriteBool("Options", "ClearResults", r.ClearResults);
  ini.WriteBool("Options", "SetAffinity", r.SetAffinity);
  ini.WriteInteger("Options", "ReserveCPU", r.ReserveCPU);
  ini.WriteInteger("Options", "AutoComplete", AutoCompleteValueFor(s.AutoComplete));
  ini.WriteBool("Options", "DisplayCaptions", s.DisplayCaptions);
  ini.WriteInteger("Options", "ColorScheme", r.ColorScheme);
  ini.WriteBool("Options", "ShadedLines", s.ShadedLines);
  ini.WriteBool("Options", "ShadedIcons", s.ShadedIcons);
}

TStoredSettings LoadSettings(const std::string& fileName, const TScreenFacts& screen) {
  return ReadSettings(TIniFile::Load(fileName), screen);
}

void SaveSettings(const std::string& fileName, const TStoredSettings& settings,
                  const TSearchHistory& history) {
  // The history goes into the same loaded file, so settings and history reach the disk in one
  // save.
  TIniFile ini = TIniFile::LoadForUpdate(fileName);
  WriteSettings(ini, settings);
  history.WriteTo(ini);
  ini.Save(fileName);
}

TRect PlaceOnMonitors(const TRect& rect, const std::vector<TRect>& workAreas, const TRect& primary) {
  if (workAreas.empty() ||
      std::any_of(workAreas.begin(), workAreas.end(), [&](const TRect& area) { return Meets(rect, area); }))
    return rect;
  // Example: an 800 x 600 window that meets no area, with primary {0,0,1920,1040}, is placed at
  // left 560 and top 220. A negative width or height clamps to 0.
  const int32_t width = std::clamp(rect.Width(), 0, primary.Width());
  const int32_t height = std::clamp(rect.Height(), 0, primary.Height());
  const int32_t left = primary.Left + (primary.Width() - width) / 2;
  const int32_t top = primary.Top + (primary.Height() - height) / 2;
  return TRect{left, top, left + width, top + height};
}

const TColorScheme* ColorSchemeAt(int32_t index) noexcept {
  return index >= 0 && index < ColorSchemeCount ? &Schemes[index] : nullptr;
}

}  // namespace tarvolin
