/*
 * Tests the options dialog through TFixture from OptionsTestSupport, which provides settings,
 * host, folder and Show. Each test sets fields in settings, shows the dialog with steps that press
 * keys and click controls, and then checks the settings after OK or Cancel, together with the
 * host's counts of the changes made while the dialog was open. The first test also saves to the
 * ini file and loads back, then checks that the dialog shows what was saved. The other tests cover
 * values missing from the lists, the processor list, whether the affinity page appears, and
 * screenshots of each page.
 */
#include "OptionsTestSupport.h"

namespace tarvolin {
namespace {

using namespace test;

using OptionsForm = TFixture;

TEST_F(OptionsForm, EverySettingRoundTripsThroughTheFile) {
  settings.Record.Interval = 5;
  settings.Record.Results = 10;
  bool shown = false;
  ASSERT_EQ(Show({[&](HWND d) {
                    EXPECT_EQ(Text(d, IDC_OPTIONS_INTERVAL), "5");
                    EXPECT_EQ(Text(d, IDC_OPTIONS_RESULTS), "10");
                    EXPECT_EQ(GetFocus(), Find(d, IDC_OPTIONS_INTERVAL));
                    Keys(d, IDC_OPTIONS_INTERVAL, {VK_DOWN, VK_DOWN});  // 7
                    Keys(d, IDC_OPTIONS_RESULTS, {VK_DOWN});            // 15
                    Keys(d, IDC_OPTIONS_ICONS, {VK_DOWN, VK_DOWN});     // None
                    Click(d, IDC_OPTIONS_HOTKEY);
                    test::PressKey('K');  // without modifiers: Ctrl+Alt+K
                    // Clicking the label checks its box, as the next step confirms.
                    Click(d, IDC_OPTIONS_CLEAR_RESULTS_LABEL);
                  },
                  [](HWND d) {
                    EXPECT_EQ(To(d, IDC_OPTIONS_CLEAR_RESULTS, BM_GETCHECK), BST_CHECKED);
                    ClickTab(d, 1);
                  },
                  [](HWND d) {
                    EXPECT_TRUE(Visible(d, IDC_OPTIONS_COLOR));
                    Keys(d, IDC_OPTIONS_COLOR, {VK_DOWN, VK_DOWN});  // Turquoise
                    Keys(d, IDC_OPTIONS_MULTIMEDIA, {VK_DOWN});      // 600x600
                    // The click is 8 pixels in from the row's left edge, on its check box.
                    ClickRow(d, IDC_OPTIONS_SHADING, 0, 8);          // the check box of Shaded Lines
                  },
                  [](HWND d) { ClickTab(d, 3); },
                  [](HWND d) {
                    EXPECT_TRUE(Visible(d, IDC_OPTIONS_RESERVE));
                    Click(d, IDC_OPTIONS_AFFINITY_LABEL);
                    Keys(d, IDC_OPTIONS_RESERVE, {VK_DOWN});  // CPU0
                  },
                  PressOK}),
            IDOK);
  EXPECT_EQ(settings.Record.Interval, 7);
  EXPECT_EQ(settings.Record.Results, 15);
  // 2 is the third choice of the icons list, reached by the two Down presses.
  EXPECT_EQ(settings.DisplayIcons, 2);
  EXPECT_EQ(settings.Record.Hotkey, ShortcutCtrl | ShortcutAlt | 'K');
  EXPECT_TRUE(settings.Record.ClearResults);
  EXPECT_EQ(settings.Record.ColorScheme, 2);
  EXPECT_EQ(settings.Record.ImageSize, 5);
  EXPECT_TRUE(settings.ShadedLines);
  EXPECT_TRUE(settings.Record.SetAffinity);
  EXPECT_EQ(settings.Record.ReserveCPU, 0);
  // The host counts one colour change for each Down press made while the dialog was open.
  EXPECT_EQ(host.ColorChanges, 2);
  EXPECT_EQ(host.ShadingChanges, 1);

  // What the main window does after OK, then the next showing.
  const std::string file = folder.Path("tarvolin.ini");
  // This copies what the main window does after OK: it saves the file and loads it back,
  // describing a single 1024x768 screen.
  SaveSettings(file, settings, TSearchHistory{});
  settings = LoadSettings(file, TScreenFacts{1024, 768, 8, {{0, 0, 1024, 768}}, {0, 0, 1024, 768}});
  EXPECT_EQ(Show({[&](HWND d) {
                    EXPECT_EQ(Text(d, IDC_OPTIONS_INTERVAL), "7");
                    EXPECT_EQ(Text(d, IDC_OPTIONS_RESULTS), "15");
                    EXPECT_EQ(ComboSelection(d, IDC_OPTIONS_ICONS), 2);
                    // The hotkey control puts the key in the low byte and the modifier flags in
                    // the high byte.
                    EXPECT_EQ(To(d, IDC_OPTIONS_HOTKEY, HKM_GETHOTKEY),
                              MAKEWORD('K', HOTKEYF_CONTROL | HOTKEYF_ALT));
                    EXPECT_EQ(To(d, IDC_OPTIONS_CLEAR_RESULTS, BM_GETCHECK), BST_CHECKED);
                    EXPECT_EQ(ComboSelection(d, IDC_OPTIONS_COLOR), 2);
                    EXPECT_EQ(ComboSelection(d, IDC_OPTIONS_MULTIMEDIA), 5);
                    // State image 2 is the checked box in a list view with check boxes.
                    EXPECT_EQ(To(d, IDC_OPTIONS_SHADING, LVM_GETITEMSTATE, 0, LVIS_STATEIMAGEMASK),
                              INDEXTOSTATEIMAGEMASK(2));
                    EXPECT_EQ(To(d, IDC_OPTIONS_AFFINITY, BM_GETCHECK), BST_CHECKED);
                    EXPECT_EQ(ComboSelection(d, IDC_OPTIONS_RESERVE), 1);
                    // shown proves that the step actually ran before OK.
                    shown = true;
                  },
                  PressOK}),
            IDOK);
  EXPECT_TRUE(shown);
}

TEST_F(OptionsForm, CancelKeepsTheSettingsButNotTheLiveChanges) {
  settings.Record.ColorScheme = 0;
  settings.FontSize = 8;
  EXPECT_EQ(
      Show({[](HWND d) {
              Keys(d, IDC_OPTIONS_INTERVAL, {VK_DOWN});
              Click(d, IDC_OPTIONS_CLEAR_RESULTS);
              ClickTab(d, 1);
            },
            [](HWND d) {
              Keys(d, IDC_OPTIONS_COLOR, {VK_END});  // Thistle
              Keys(d, IDC_OPTIONS_FONT, {VK_DOWN, VK_DOWN});
              ClickRow(d, IDC_OPTIONS_SHADING, 1, 8);
            },
            [](HWND) { test::SendKey(VK_ESCAPE, true); }, [](HWND) { test::SendKey(VK_ESCAPE, false); }}),
      IDCANCEL);
  // Interval and ClearResults come back unchanged after Cancel, even though the dialog changed
  // both.
  EXPECT_EQ(settings.Record.Interval, 5);
  EXPECT_FALSE(settings.Record.ClearResults);
  // The colour scheme and the font size stay as picked: End chose scheme 11, and two Down presses
  // moved the size from 8 to 10.
  EXPECT_EQ(settings.Record.ColorScheme, 11);
  EXPECT_EQ(settings.FontSize, 10);
  EXPECT_TRUE(settings.ShadedIcons);
  // One font change for each Down press.
  EXPECT_EQ(host.FontChanges, 2);
  EXPECT_EQ(host.ShadingChanges, 1);
}

TEST_F(OptionsForm, ValuesOutsideTheListsShowTheFirstEntry) {
  // None of these values is in its list.
  settings.Record.Interval = 11;
  settings.Record.Results = 12;
  settings.Record.ReserveCPU = -1;
  settings.FontSize = 12;
  EXPECT_EQ(Show({[](HWND d) {
                    EXPECT_EQ(Text(d, IDC_OPTIONS_FONT), "8");
                    EXPECT_EQ(ComboSelection(d, IDC_OPTIONS_RESERVE), 0);
                    EXPECT_EQ(Text(d, IDC_OPTIONS_RESERVE), "None");
                  },
                  PressOK}),
            IDOK);
  // OK stores the first entries shown, 1 and 10, in place of 11 and 12, while the -1 shown as
  // "None" is kept as it was.
  EXPECT_EQ(settings.Record.Interval, 1);
  EXPECT_EQ(settings.Record.Results, 10);
  EXPECT_EQ(settings.Record.ReserveCPU, -1);
}

TEST_F(OptionsForm, ReserveListsEveryProcessor) {
  SYSTEM_INFO system{};
  GetSystemInfo(&system);
  // The Down press below needs a second processor in the list.
  if (system.dwNumberOfProcessors < 2) GTEST_SKIP() << "one processor";
  settings.Record.ReserveCPU = 0;
  EXPECT_EQ(Show({[&](HWND d) {
                    // One entry per processor, plus "None" first.
                    EXPECT_EQ(To(d, IDC_OPTIONS_RESERVE, CB_GETCOUNT), system.dwNumberOfProcessors + 1);
                    EXPECT_EQ(Text(d, IDC_OPTIONS_RESERVE), "CPU0");
                    Keys(d, IDC_OPTIONS_RESERVE, {VK_DOWN});
                    EXPECT_EQ(Text(d, IDC_OPTIONS_RESERVE), "CPU1");
                  },
                  PressOK}),
            IDOK);
  EXPECT_EQ(settings.Record.ReserveCPU, 1);
}

TEST_F(OptionsForm, TheAffinityPageShowsOnlyWhereAffinityIsSupported) {
  for (bool supported : {false, true}) {
    int tabs = 0;
    // Show's second argument says whether the system supports affinity; without support the dialog
    // has one page fewer.
    Show({[&](HWND d) { tabs = static_cast<int>(To(d, IDC_OPTIONS_PAGES, TCM_GETITEMCOUNT)); }, PressOK},
         supported);
    EXPECT_EQ(tabs, supported ? 4 : 3);
  }
}

TEST_F(OptionsForm, EachPageLooksRight) {
  auto shoot = [](const char* name) {
    return [name](HWND d) {
      const test::TPixels pixels = test::CaptureWindow(d, false);
      test::SavePng(pixels, test::ScreenshotFile(name));
      // The page is white and the active tab light blue.
      RECT tab;
      // TCM_GETITEMRECT gives the current tab in the tab control's own coordinates, the same
      // window that is captured next.
      To(d, IDC_OPTIONS_PAGES, TCM_GETITEMRECT, To(d, IDC_OPTIONS_PAGES, TCM_GETCURSEL),
         reinterpret_cast<LPARAM>(&tab));
      EXPECT_TRUE(
          test::HasColour(test::CaptureWindow(Find(d, IDC_OPTIONS_PAGES)), tab, RGB(0xE0, 0xE8, 0xFF)));
    };
  };
  // The web page is shot only after clicking its New button.
  Show({shoot("OptionsSettings"), [](HWND d) { ClickTab(d, 1); }, shoot("OptionsAppearance"),
        [](HWND d) { ClickTab(d, 2); }, [](HWND d) { Click(d, IDC_OPTIONS_WEB_NEW); }, shoot("OptionsWeb"),
        [](HWND d) { ClickTab(d, 3); }, shoot("OptionsAffinity"), PressOK});
}

}  // namespace
}  // namespace tarvolin
