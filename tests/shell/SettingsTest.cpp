/*
 * Checks how stored settings are read from and written to an ini file, using a fixed 1280 by 1024
 * screen so every window position can be worked out by hand. ReadSettings turns a parsed TIniFile
 * plus screen facts into TStoredSettings, filling in defaults and correcting bad values.
 * WriteSettings puts the settings back in a fixed key order, and PlaceOnMonitors moves a window
 * that no work area shows. On Windows the last test runs SaveSettings against a file that another
 * handle holds open.
 */
#include "shell/Settings.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>

#include "TempFolder.h"
#include "core/Errors.h"
#include "shell/SearchHistory.h"
#endif

namespace tarvolin {
namespace {

// The work area is 40 pixels shorter than the screen, so centring on the screen (1024 high) and
// centring on the work area (984 high) give different tops, which the tests below tell apart.
TScreenFacts Screen1280() {
  TScreenFacts screen;
  screen.Width = 1280;
  screen.Height = 1024;
  screen.DefaultFontSize = 9;
  screen.WorkAreas = {TRect{0, 0, 1280, 984}};
  screen.PrimaryWorkArea = screen.WorkAreas[0];
  return screen;
}

TEST(Settings, WithoutAFileTakeHalfTheScreenCentredAndTheDefaults) {
  TStoredSettings s = ReadSettings(TIniFile(), Screen1280());
  // With no file the window is half the screen and centred on the whole screen: width 640 and
  // height 512, left (1280 - 640) / 2 = 320 and top (1024 - 512) / 2 = 256, so it runs to 960 and
  // 768.
  EXPECT_EQ(s.Window, (TRect{320, 256, 960, 768}));
  EXPECT_EQ(s.FontSize, 9);
  // The default hotkey holds modifiers and key in one 16-bit value, which SplitShortcut takes
  // apart into the two values checked below.
  EXPECT_EQ(s.Record.Hotkey, 0x804C);
  EXPECT_EQ(SplitShortcut(s.Record.Hotkey).Modifiers, 1u);  // MOD_ALT
  EXPECT_EQ(SplitShortcut(s.Record.Hotkey).Key, unsigned('L'));
  EXPECT_EQ(s.Record.Results, 10);
  EXPECT_EQ(s.Record.Interval, 5);
  EXPECT_EQ(s.Record.ImageSize, 4);
  EXPECT_EQ(s.Record.ReserveCPU, -1);
  EXPECT_EQ(s.AutoComplete, TAutoCompleteMark::Disabled);
  EXPECT_TRUE(s.DisplayCaptions);
  EXPECT_FALSE(s.Record.HideAutomatically || s.Record.ClearResults || s.Record.SetAffinity);
}

TEST(Settings, CorrectsWhatIsOutOfRange) {
  struct {
    const char* text;
    int32_t fontSize;
    int32_t colorScheme;
    TAutoCompleteMark mark;
    uint16_t hotkey;
  } cases[] = {
      {"[Form]\nFontSize=12\n", 8, 0, TAutoCompleteMark::Disabled, 0x804C},
      {"[Form]\nFontSize=7\n[Options]\nColorScheme=15\n", 8, 0, TAutoCompleteMark::Disabled, 0x804C},
      {"[Form]\nFontSize=10\n[Options]\nColorScheme=11\nAutoComplete=2\n", 10, 11, TAutoCompleteMark::Append,
       0x804C},
      {"[Options]\nColorScheme=-1\nAutoComplete=7\nHotkey=0\n", 9, 0, TAutoCompleteMark::None, 0},
      {"[Options]\nAutoComplete=1\nHotkey=70000\n", 9, 0, TAutoCompleteMark::Suggest, 0x804C},
      {"[Options]\nHotkey=-5\nColorScheme=x\n", 9, 0, TAutoCompleteMark::Disabled, 0x804C},
  };
  // A FontSize of 12 or 7 becomes 8 while 10 is kept. A ColorScheme of 15, -1 or x becomes 0 while
  // 11 is kept. AutoComplete 1, 2 and 7 map to Suggest, Append and None. A Hotkey of -5 or 70000
  // falls back to 0x804C, while 0 stays 0.
  for (const auto& c : cases) {
    TStoredSettings s = ReadSettings(TIniFile::Parse(c.text), Screen1280());
    EXPECT_EQ(s.FontSize, c.fontSize) << c.text;
    EXPECT_EQ(s.Record.ColorScheme, c.colorScheme) << c.text;
    EXPECT_EQ(s.AutoComplete, c.mark) << c.text;
    EXPECT_EQ(s.Record.Hotkey, c.hotkey) << c.text;
  }
}

TEST(Settings, AnAutoCompleteValueOfNoModeIsSavedAsDisabled) {
  // A value that names no mode is read as None, which differs from Disabled (what an absent key
  // gives), yet WriteSettings writes it out as 0.
  TStoredSettings s = ReadSettings(TIniFile::Parse("[Options]\nAutoComplete=7\n"), Screen1280());
  EXPECT_EQ(s.AutoComplete, TAutoCompleteMark::None);
  TIniFile ini;
  WriteSettings(ini, s);
  EXPECT_EQ(ini.ReadString("Options", "AutoComplete", ""), "0");
}

TEST(Settings, TheDefaultsOfTopAndLeftFollowTheSizeRead) {
  TStoredSettings s = ReadSettings(TIniFile::Parse("[Form]\nWidth=400\nHeight=300\n"), Screen1280());
  // Only the size comes from the file, and the missing Left and Top centre that size on the
  // screen: (1280 - 400) / 2 = 440 and (1024 - 300) / 2 = 362.
  EXPECT_EQ(s.Window, (TRect{440, 362, 840, 662}));
}

TEST(Settings, RoundTripInTheFileOrder) {
  TStoredSettings s;
  s.Window = TRect{10, 20, 810, 620};
  s.FontSize = 10;
  s.Record.Hotkey = 0xC047;
  s.Record.Interval = 3;
  s.Record.Results = 25;
  s.Record.ColorScheme = 7;
  s.Record.ImageSize = 2;
  s.Record.ReserveCPU = 1;
  s.Record.HideAutomatically = true;
  s.Record.SetAffinity = true;
  s.DisplayIcons = 2;
  s.AutoComplete = TAutoCompleteMark::Suggest;
  s.DisplayCaptions = false;
  s.ShadedIcons = true;
  // A section that is already in the file stays first and untouched; WriteSettings adds Form and
  // Options after it.
  TIniFile ini = TIniFile::Parse("[History]\n0=kept entry\n");
  WriteSettings(ini, s);
  // Keys come out in a fixed order with CRLF line ends and a blank line after each section. Width
  // and Height are stored as 810 - 10 = 800 and 620 - 20 = 600, and the hotkey 0xC047 as the
  // decimal 49223.
  EXPECT_EQ(ini.Text(),
            "[History]\r\n0=kept entry\r\n\r\n"
            "[Form]\r\nTop=20\r\nLeft=10\r\nWidth=800\r\nHeight=600\r\nFontSize=10\r\n\r\n"
            "[Options]\r\nHotkey=49223\r\nInterval=3\r\nImageSize=2\r\nResults=25\r\nDisplayIcons=2\r\n"
            "HideAutomatically=1\r\nClearResults=0\r\nSetAffinity=1\r\nReserveCPU=1\r\nAutoComplete=1\r\n"
            "DisplayCaptions=0\r\nColorScheme=7\r\nShadedLines=0\r\nShadedIcons=1\r\n\r\n");
  // Reading the written text gives back the same rectangle. Parsing and printing the text changes
  // no byte, both before and after the read settings are written again.
  TStoredSettings back = ReadSettings(TIniFile::Parse(ini.Text()), Screen1280());
  EXPECT_EQ(back.Window, s.Window);
  EXPECT_EQ(TIniFile::Parse(ini.Text()).Text(), ini.Text());
  WriteSettings(ini, back);
  EXPECT_EQ(TIniFile::Parse(ini.Text()).Text(), ini.Text());
}

TEST(Settings, AWindowOnAMonitorThatIsGoneComesBackOnThePrimaryOne) {
  const TRect primary{0, 0, 1280, 984};
  const TRect right{1280, 0, 2560, 1024};
  struct {
    const char* name;
    TRect stored;
    std::vector<TRect> areas;
    TRect expected;
  } cases[] = {
      {"on the primary", {100, 100, 900, 700}, {primary}, {100, 100, 900, 700}},
      {"on the second monitor", {1500, 100, 2300, 700}, {primary, right}, {1500, 100, 2300, 700}},
      {"partly visible", {-700, -500, 100, 100}, {primary}, {-700, -500, 100, 100}},
      {"second monitor gone", {1500, 100, 2300, 700}, {primary}, {240, 192, 1040, 792}},
      {"only touching the edge", {1280, 0, 1680, 300}, {primary}, {440, 342, 840, 642}},
      {"larger than the work area", {3000, 0, 5000, 2000}, {primary}, {0, 0, 1280, 984}},
      {"no monitor known", {5000, 5000, 5100, 5100}, {}, {5000, 5000, 5100, 5100}},
  };
  // A rectangle that meets any work area, even in part, is kept. One that meets none is centred in
  // the primary work area at its own size: 800 by 600 gives (1280 - 800) / 2 = 240 and (984 - 600)
  // / 2 = 192. Sharing only an edge does not count as meeting, a rectangle larger than the work
  // area shrinks to fill it, and with no work areas nothing moves.
  for (const auto& c : cases) EXPECT_EQ(PlaceOnMonitors(c.stored, c.areas, primary), c.expected) << c.name;

  // ReadSettings uses the same placement: a 600 by 400 window at Left 3000 is off the only work
  // area, so it is centred in it at (1280 - 600) / 2 = 340 and (984 - 400) / 2 = 292.
  TStoredSettings s =
      ReadSettings(TIniFile::Parse("[Form]\nLeft=3000\nTop=50\nWidth=600\nHeight=400\n"), Screen1280());
  EXPECT_EQ(s.Window, (TRect{340, 292, 940, 692}));
}

TEST(Settings, FarOffValuesStayWithinRange) {
  TStoredSettings s = ReadSettings(
      TIniFile::Parse("[Form]\nLeft=2147483647\nTop=-2147483648\nWidth=2147483647\nHeight=2147483647\n"),
      Screen1280());
  // Coordinates and sizes at both int32 limits still give a rectangle on the screen; here it fills
  // the primary work area.
  EXPECT_EQ(s.Window, (TRect{0, 0, 1280, 984}));
}

TEST(Settings, ColourSchemesAndFileName) {
  // Index 12 and index -1 both give nullptr, so callers must check the pointer before using a
  // scheme.
  ASSERT_NE(ColorSchemeAt(0), nullptr);
  EXPECT_EQ(ColorSchemeAt(0)->ToolBar, 0x77BEDBu);
  EXPECT_EQ(ColorSchemeAt(11)->Shade, 0xF8DFF8u);
  EXPECT_EQ(ColorSchemeAt(12), nullptr);
  EXPECT_EQ(ColorSchemeAt(-1), nullptr);
  // The settings file name is the program's base name with an .ini extension, placed in the given
  // folder, whose path already ends in its separator.
  EXPECT_EQ(SettingsFileName("C:\\Data\\Tarvolin\\", "C:\\Program Files\\Tarvolin\\tarvolin.exe"),
            "C:\\Data\\Tarvolin\\tarvolin.ini");
  EXPECT_EQ(SettingsFileName("/d/", "launcher"), "/d/launcher.ini");
  EXPECT_EQ(SplitShortcut(0xE041).Modifiers, 7u);
}

#ifdef _WIN32
// Another program holding the settings file: an editor that keeps it open for
// writing must not hide it, and a file that cannot be read is never replaced
// by one without the sections that could not be read.
TEST(Settings, AFileHeldByAnotherProgramIsReadOrLeftAlone) {
  test::TTempFolder folder;
  const std::string file = folder.Path("tarvolin.ini");
  TIniFile::Parse("[Form]\r\nWidth=700\r\n\r\n[TaskHistory]\r\n0=empty recycle bin\r\n").Save(file);
  TSearchHistory history;
  TStoredSettings settings = ReadSettings(TIniFile(), Screen1280());
  {
    // A handle that shares read, write and delete, as an editor's might, must not stop
    // TIniFile::Load from reading the file.
    HANDLE editor = CreateFileA(file.c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(editor, INVALID_HANDLE_VALUE);
    EXPECT_EQ(TIniFile::Load(file).ReadString("TaskHistory", "0", ""), "empty recycle bin");
    CloseHandle(editor);
  }
  SaveSettings(file, settings, history);
  const std::string saved = TIniFile::Load(file).Text();
  // A handle opened with no sharing blocks every other open, so SaveSettings throws EStreamError
  // and the file keeps the bytes of the earlier save.
  HANDLE locker = CreateFileA(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(locker, INVALID_HANDLE_VALUE);
  EXPECT_THROW(SaveSettings(file, settings, history), EStreamError);
  CloseHandle(locker);
  EXPECT_EQ(TIniFile::Load(file).Text(), saved);
}
#endif

}  // namespace
}  // namespace tarvolin
