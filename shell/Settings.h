// The settings file: the main window's place and look, and the program-wide
// settings record that the Options dialog edits. Reading and writing are
// portable; the main window gives the screen's facts and applies the values
// to its controls.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "SearchHistory.h"
#include "core/IniFile.h"

namespace tarvolin {

inline constexpr uint16_t DefaultHotkey = 0x804C;  // Alt+L

// Shortcut values: the virtual-key code in the low byte and these bits.
inline constexpr uint16_t ShortcutShift = 0x2000;
inline constexpr uint16_t ShortcutCtrl = 0x4000;
inline constexpr uint16_t ShortcutAlt = 0x8000;

// A shortcut as RegisterHotKey takes it: MOD_ALT 1, MOD_CONTROL 2, MOD_SHIFT 4.
struct THotkeyParts {
  unsigned Modifiers = 0;
  unsigned Key = 0;
};
THotkeyParts SplitShortcut(uint16_t shortcut) noexcept;

// The program-wide record, one instance, owned by the main window.
struct TSettings {
  uint16_t Hotkey = DefaultHotkey;
  int32_t Interval = 5;  // hours between scheduled indexing runs
  int32_t Results = 10;  // results per page
  int32_t ColorScheme = 0;
  int32_t ImageSize = 4;    // preview size, 0 to 7
  int32_t ReserveCPU = -1;  // processor number, -1 for none
  bool HideAutomatically = false;
  bool ClearResults = false;
  bool SetAffinity = false;
};

struct TRect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  int32_t Width() const noexcept { return Right - Left; }
  int32_t Height() const noexcept { return Bottom - Top; }
  bool operator==(const TRect&) const = default;
};

// The auto-complete check marks of the history menu. None: the stored value
// was none of 0, 1, 2; the box then keeps suggesting, which it does from
// its creation, and no mark is checked.
enum class TAutoCompleteMark { None, Disabled, Suggest, Append };
TAutoCompleteMark AutoCompleteMarkFor(int32_t value) noexcept;
int32_t AutoCompleteValueFor(TAutoCompleteMark mark) noexcept;

// Every key of the settings file. The record's fields are read into Record;
// the others belong to the controls they govern.
struct TStoredSettings {
  TRect Window;
  int32_t FontSize = 8;
  TSettings Record;
  int32_t DisplayIcons = 0;  // 0 large icons, 1 small, 2 none
  TAutoCompleteMark AutoComplete = TAutoCompleteMark::Disabled;
  bool DisplayCaptions = true;
  bool ShadedLines = false;
  bool ShadedIcons = false;
};

// What the defaults and the placement rule need to know about the screens.
struct TScreenFacts {
  int32_t Width = 0, Height = 0;  // of the primary screen
  int32_t DefaultFontSize = 8;    // 9 from Windows NT 6 on
  std::vector<TRect> WorkAreas;   // of every monitor
  TRect PrimaryWorkArea;
};

// The settings file beside the data: the program file's name with ".ini".
std::string SettingsFileName(const std::string& dataFolder, const std::string& programFile);

// Missing keys take their defaults; a font size outside 8 to 10 becomes 8 and
// a colour scheme outside 0 to 11 becomes 0. A window that would meet no
// monitor's work area is moved onto the primary one.
TStoredSettings ReadSettings(const TIniFile& ini, const TScreenFacts& screen);
// Writes the "Form" and "Options" keys in their order; other sections stay.
void WriteSettings(TIniFile& ini, const TStoredSettings& settings);

TStoredSettings LoadSettings(const std::string& fileName, const TScreenFacts& screen);
// Writes the settings and the current history into the file, which is saved
// whole to a temporary file that then replaces it in one step. Raises
// EStreamError, also when the file is there but cannot be read; the old file
// then stays as it was.
void SaveSettings(const std::string& fileName, const TStoredSettings& settings,
                  const TSearchHistory& history);

// A window on a monitor that is gone (a laptop taken off its dock) would come
// up where the user cannot reach it: when rect meets no work area it is
// centred on the primary one at its own size, capped to that area.
TRect PlaceOnMonitors(const TRect& rect, const std::vector<TRect>& workAreas, const TRect& primary);

// Colours as 0xRRGGBB.
struct TColorScheme {
  uint32_t ToolBar;
  uint32_t Shade;  // the results list's ShadeColor
};
inline constexpr int ColorSchemeCount = 12;
// Null for an index outside 0 to 11, which changes nothing.
const TColorScheme* ColorSchemeAt(int32_t index) noexcept;

}  // namespace tarvolin
