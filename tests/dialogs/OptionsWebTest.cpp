/*
 * Drives the Options dialog's Web page with real clicks and keys, then checks both the list on
 * screen and the TWebMenu the dialog edited. Each test hands TFixture::Show an ordered list of
 * steps that run inside the dialog's loop. A step that opens a question or a message is followed
 * by an Answer step, which reads the box and clicks one of its buttons. The OptionsWeb fixture
 * seeds host.Registered from the menu, so whole-map checks reveal any hotkey the dialog adds,
 * moves, keeps or drops. Most tests end with PressOK and then assert on menu, host.Registered and
 * webmenu.ini in the temporary folder.
 */
#include <cstring>
#include <filesystem>

#include "OptionsTestSupport.h"
#include "core/IniFile.h"

namespace tarvolin {
namespace {

using namespace test;

// Only items with a nonzero ShortCut get an entry, keyed by Id. This gives the dialog
// registrations it must remove or replace, which the tests' whole-map checks then inspect.
struct OptionsWeb : TFixture {
  OptionsWeb() {
    // As the main window registered them when it loaded the menu.
    for (const TWebMenuItem& item : menu.Items)
      if (item.ShortCut) host.Registered[item.Id] = item.ShortCut;
  }
};

// Tab index 2 is the Web page. Every test opens it first, because SendInput clicks land on screen
// coordinates and so reach only controls that are showing.
const Step OpenWebPage = [](HWND d) { ClickTab(d, 2); };
// This is the shortcut the tests expect after Q is pressed alone in the hotkey box: the Alt flag
// combined with the character code.
const uint16_t AltQ = ShortcutAlt | 'Q';

// Replaces a box's text with typed keys.
void Type(HWND d, int id, const std::string& text) {
  // Focus comes first, so that the Backspace and the typed characters reach this box.
  SetFocus(Find(d, id));
  // Selecting everything and pressing one Backspace empties the box, so the text replaces what was
  // there; for example, "Search Web using Google" becomes "Google" in the editing test.
  To(d, id, EM_SETSEL, 0, -1);
  test::PressKey(VK_BACK);
  test::TypeText(text);
}

TEST_F(OptionsWeb, SaveAsksForTheCommandAndTheAddressThenAddsTheCommand) {
  std::string message;
  // Answer sits right after the step whose Save opens the warning. It stores the box's text in
  // message and clicks OK, so the next step runs with the dialog active again.
  EXPECT_EQ(Show({OpenWebPage, [](HWND d) { Click(d, IDC_OPTIONS_WEB_NEW); },
                  [](HWND d) {
                    // A new item starts as a command, with both kind buttons shown.
                    EXPECT_TRUE(Visible(d, IDC_OPTIONS_WEB_MENU));
                    EXPECT_TRUE(Visible(d, IDC_OPTIONS_WEB_SEPARATOR));
                    EXPECT_EQ(To(d, IDC_OPTIONS_WEB_COMMAND, BM_GETCHECK), BST_CHECKED);
                    Type(d, IDC_OPTIONS_WEB_MENU, "Wiki");
                    Click(d, IDC_OPTIONS_WEB_SAVE);
                  },
                  Answer(message, IDOK),
                  [](HWND d) {
                    EXPECT_TRUE(Visible(d, IDC_OPTIONS_WEB_SAVE));  // the editor stays open
                    Type(d, IDC_OPTIONS_WEB_ADDRESS, "http://w/?q=");
                    // The hotkey box must be clicked first so the bare Q reaches it.
                    Click(d, IDC_OPTIONS_WEB_HOTKEY);
                    test::PressKey('Q');  // without modifiers: Alt+Q
                  },
                  [](HWND d) { Click(d, IDC_OPTIONS_WEB_SAVE); },
                  [&](HWND d) {
                    // A successful save closes the editor, which hides Save.
                    EXPECT_FALSE(Visible(d, IDC_OPTIONS_WEB_SAVE));
                    // The list mirrors the menu row for row, with accelerators stripped from
                    // captions.
                    EXPECT_EQ(Rows(d), Rows(menu));
                  },
                  PressOK}),
            IDOK);
  // The warning came from the first Save, when only the caption had been typed.
  EXPECT_EQ(message, "Please, fill the Menu Command and WEB Address fields.");
  // The 17 default items plus the one added.
  ASSERT_EQ(menu.Items.size(), 18u);
  const TWebMenuItem& added = menu.Items.back();
  EXPECT_EQ(added.Caption, "Wiki");
  EXPECT_STREQ(added.Data.Address, "http://w/?q=");
  EXPECT_STREQ(added.Data.Description, "");  // optional
  // The defaults use Ids 0 to 16, and the new item takes 17.
  EXPECT_EQ(added.Id, 17);
  EXPECT_EQ(added.ShortCut, AltQ);
  EXPECT_EQ(host.Registered[17], AltQ);
  EXPECT_EQ(Rows(menu).back(), "Wiki|Alt+Q");
}

// An empty menu with no registrations makes the Ids start fresh and makes any leaked separator
// hotkey visible.
TEST_F(OptionsWeb, SeparatorsTakeNoShortcutAndAreSavedByTheirNumber) {
  menu = TWebMenu{};
  host.Registered.clear();
  // S is pressed while the new item is still a command; switching to separator afterwards must
  // discard it, as the ShortCut 0 checks below confirm.
  auto addSeparator = [](HWND d) {
    Click(d, IDC_OPTIONS_WEB_NEW);
    Click(d, IDC_OPTIONS_WEB_HOTKEY);
    test::PressKey('S');  // typed before the kind changes
    Click(d, IDC_OPTIONS_WEB_SEPARATOR);
  };
  // A separator hides the caption box, and this is checked before each save.
  auto save = [](HWND d) {
    EXPECT_FALSE(Visible(d, IDC_OPTIONS_WEB_MENU));
    Click(d, IDC_OPTIONS_WEB_SAVE);
  };
  EXPECT_EQ(Show({OpenWebPage, [](HWND d) { Click(d, IDC_OPTIONS_WEB_NEW); },
                  [](HWND d) {
                    Type(d, IDC_OPTIONS_WEB_MENU, "Wiki");
                    Type(d, IDC_OPTIONS_WEB_ADDRESS, "http://w/?q=");
                    Click(d, IDC_OPTIONS_WEB_SAVE);
                  },
                  addSeparator, save, addSeparator, save, [&](HWND d) { EXPECT_EQ(Rows(d), Rows(menu)); },
                  PressOK}),
            IDOK);
  ASSERT_EQ(menu.Items.size(), 3u);
  EXPECT_EQ(menu.Items[0].Id, 1);  // the first item of an empty menu
  // Ids go up by one per added item, 1 then 2 then 3, starting from an empty menu.
  EXPECT_EQ(menu.Items[2].Id, 3);
  EXPECT_EQ(menu.Checked, 0);
  for (int i : {1, 2}) {
    EXPECT_EQ(menu.Items[i].Caption, "-");
    EXPECT_EQ(menu.Items[i].ShortCut, 0);
  }
  // Neither separator's S reached the host.
  EXPECT_TRUE(host.Registered.empty());
  // Saving writes one section per item. The separators, with Ids 2 and 3, come out as "-/1" and
  // "-/2", so the number counts separators rather than Ids.
  SaveWebMenu(folder.Path("webmenu.ini"), menu.Items);
  std::vector<std::string> sections;
  const TIniFile saved = TIniFile::Load(folder.Path("webmenu.ini"));
  for (const TIniSection& section : saved.Sections()) sections.push_back(section.Name);
  EXPECT_EQ(sections, (std::vector<std::string>{"Wiki", "-/1", "-/2"}));
}

TEST_F(OptionsWeb, EditingACommandMovesItsHotkey) {
  // Clicking row 0 opens the editor on the first default item.
  EXPECT_EQ(Show({OpenWebPage, [](HWND d) { ClickRow(d, IDC_OPTIONS_WEB_LIST, 0); },
                  [](HWND d) {
                    EXPECT_EQ(Text(d, IDC_OPTIONS_WEB_MENU), "Search Web using Google");
                    EXPECT_EQ(Text(d, IDC_OPTIONS_WEB_ADDRESS), "https://www.google.com/search?q=");
                    EXPECT_FALSE(Visible(d, IDC_OPTIONS_WEB_COMMAND));  // the kind stays
                    EXPECT_FALSE(Visible(d, IDC_OPTIONS_WEB_SEPARATOR));
                    // Retyping the caption and pressing Q gives Alt+Q in place of the item's old
                    // shortcut.
                    Type(d, IDC_OPTIONS_WEB_MENU, "Google");
                    Click(d, IDC_OPTIONS_WEB_HOTKEY);
                    test::PressKey('Q');
                  },
                  [](HWND d) { Click(d, IDC_OPTIONS_WEB_SAVE); },
                  [&](HWND d) {
                    EXPECT_EQ(Rows(d), Rows(menu));
                    // Saving leaves no row selected.
                    EXPECT_EQ(To(d, IDC_OPTIONS_WEB_LIST, LVM_GETSELECTEDCOUNT), 0);
                    ClickRow(d, IDC_OPTIONS_WEB_LIST, 3);  // a separator
                  },
                  [](HWND d) { EXPECT_FALSE(Visible(d, IDC_OPTIONS_WEB_SAVE)); }, PressOK}),
            IDOK);
  EXPECT_EQ(menu.Items[0].Caption, "Google");
  // Editing keeps the item's Id.
  EXPECT_EQ(menu.Items[0].Id, 0);
  EXPECT_EQ(Rows(menu)[0], "Google|Alt+Q");
  // The old registration under Id 0 is replaced; no other entry remains.
  EXPECT_EQ(host.Registered, (std::map<int, uint16_t>{{0, AltQ}}));
}

TEST_F(OptionsWeb, DeleteAsksFirst) {
  std::string no, yes, separator;
  // The first answer, No, deletes nothing. Yes then deletes item 0. After that, row 2 is default
  // row 3, the separator from the editing test, and it gets its own wording.
  EXPECT_EQ(Show({OpenWebPage, [](HWND d) { ClickRow(d, IDC_OPTIONS_WEB_LIST, 0); },
                  [](HWND d) { Click(d, IDC_OPTIONS_WEB_DELETE); }, Answer(no, IDNO),
                  [&](HWND d) {
                    // Still all 17 after No, with the editor closed.
                    EXPECT_EQ(menu.Items.size(), 17u);
                    EXPECT_FALSE(Visible(d, IDC_OPTIONS_WEB_SAVE));
                    Click(d, IDC_OPTIONS_WEB_DELETE);
                  },
                  Answer(yes, IDYES), [](HWND d) { ClickRow(d, IDC_OPTIONS_WEB_LIST, 2); },
                  [](HWND d) { Click(d, IDC_OPTIONS_WEB_DELETE); }, Answer(separator, IDYES),
                  [&](HWND d) { EXPECT_EQ(Rows(d), Rows(menu)); }, PressOK}),
            IDOK);
  EXPECT_EQ(no, "Are you sure you want to delete the menu command 'Search Web using Google' ?");
  EXPECT_EQ(yes, no);
  EXPECT_EQ(separator, "Are you sure you want to delete the menu separator ?");
  // 17 minus the deleted command and the deleted separator.
  ASSERT_EQ(menu.Items.size(), 15u);
  EXPECT_EQ(menu.Items[0].Caption, "Search Web using Yahoo");
  // Default row 4 now sits at index 2, after Yahoo and default row 2.
  EXPECT_EQ(menu.Items[2].Caption, "Search News");
  EXPECT_EQ(menu.Items[0].Id, 1);  // identifiers never change
  EXPECT_EQ(menu.Checked, 0);
  // Deleting item 0 dropped its registration, leaving the map empty.
  EXPECT_TRUE(host.Registered.empty());
}

TEST_F(OptionsWeb, MovesKeepRowsAndItemsAligned) {
  const TWebMenu before = menu;
  EXPECT_EQ(Show({OpenWebPage, [](HWND d) { ClickRow(d, IDC_OPTIONS_WEB_LIST, 0); },
                  [](HWND d) { ClickUpDown(d, true); },  // the first row stays
                  [&](HWND d) {
                    // Up on the first row changed nothing.
                    EXPECT_EQ(menu.Items[0].Id, 0);
                    ClickUpDown(d, false);
                  },
                  [&](HWND d) {
                    // The selection followed the item down to row 1.
                    EXPECT_EQ(To(d, IDC_OPTIONS_WEB_LIST, LVM_GETNEXTITEM, -1, LVNI_SELECTED), 1);
                    EXPECT_EQ(Rows(d), Rows(menu));
                    ClickUpDown(d, false);
                  },
                  [&](HWND d) {
                    EXPECT_EQ(Rows(d), Rows(menu));
                    // Row 16 is the last of the 17 defaults.
                    ClickRow(d, IDC_OPTIONS_WEB_LIST, 16);
                  },
                  [](HWND d) { ClickUpDown(d, false); },  // the last row stays
                  [&](HWND d) { EXPECT_EQ(Rows(d), Rows(menu)); }, PressOK}),
            IDOK);
  std::vector<int> ids;
  for (const TWebMenuItem& item : menu.Items) ids.push_back(item.Id);
  // Two moves down took Id 0 from index 0 to index 2; the other Ids keep their order.
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
  EXPECT_EQ(menu.Checked, 2);  // the checked command moved with its item
}

TEST_F(OptionsWeb, ResetRestoresTheDefaultsAndDeletesTheFile) {
  // The menu is cut to its first item with Alt+Q, registered and saved. This gives reset a file to
  // delete and a hotkey to replace.
  menu.Items.erase(menu.Items.begin() + 1, menu.Items.end());
  menu.Items[0].ShortCut = AltQ;
  host.Registered = {{0, AltQ}};
  SaveWebMenu(folder.Path("webmenu.ini"), menu.Items);
  std::string no, yes;
  EXPECT_EQ(Show({OpenWebPage, [](HWND d) { Click(d, IDC_OPTIONS_WEB_RESET); }, Answer(no, IDNO),
                  [&](HWND d) {
                    // After No, the single row is still there.
                    EXPECT_EQ(Rows(d).size(), 1u);
                    Click(d, IDC_OPTIONS_WEB_RESET);
                  },
                  Answer(yes, IDYES), [&](HWND d) { EXPECT_EQ(Rows(d), Rows(menu)); }, PressOK}),
            IDOK);
  EXPECT_EQ(yes,
            "Are you sure you want to reset all Web menu items to default values ?\r\n"
            "This will clear all the changes that has been made later.");
  // Reset rebuilds all the defaults rather than only fixing the kept item.
  EXPECT_EQ(Rows(menu), Rows(DefaultWebMenu()));
  EXPECT_FALSE(std::filesystem::exists(folder.Path("webmenu.ini")));
  // Alt+Q under Id 0 gives way to the default Ctrl+Alt+G.
  EXPECT_EQ(host.Registered, (std::map<int, uint16_t>{{0, ShortcutCtrl | ShortcutAlt | 'G'}}));
}

TEST_F(OptionsWeb, OverlongTextsAreCutToTheirFields) {
  EXPECT_EQ(Show({OpenWebPage, [](HWND d) { Click(d, IDC_OPTIONS_WEB_NEW); },
                  [](HWND d) {
                    // The editor caps typed input: 260 characters for the address and 128 for the
                    // description.
                    EXPECT_EQ(To(d, IDC_OPTIONS_WEB_ADDRESS, EM_GETLIMITTEXT), 260);
                    EXPECT_EQ(To(d, IDC_OPTIONS_WEB_DESCRIPTION, EM_GETLIMITTEXT), 128);
                    // Text set from outside passes the boxes' limits.
                    SetWindowTextA(Find(d, IDC_OPTIONS_WEB_MENU), "Long");
                    // The 300 and 200 characters set here exceed those caps, so saving must cut
                    // them to exactly 260 and 128.
                    SetWindowTextA(Find(d, IDC_OPTIONS_WEB_ADDRESS), std::string(300, 'a').c_str());
                    SetWindowTextA(Find(d, IDC_OPTIONS_WEB_DESCRIPTION), std::string(200, 'd').c_str());
                    Click(d, IDC_OPTIONS_WEB_SAVE);
                  },
                  PressOK}),
            IDOK);
  EXPECT_EQ(std::strlen(menu.Items.back().Data.Address), 260u);
  EXPECT_EQ(std::strlen(menu.Items.back().Data.Description), 128u);
}

}  // namespace
}  // namespace tarvolin
