/*
 * Checks the web search menu: its built-in default items, how items map to and from ini sections,
 * and how LoadWebMenu and SaveWebMenu handle files. Each section is named after its item's caption
 * with accelerator marks removed, and separators become sections named -/N. ReadWebMenu sets
 * Checked to the index of the first command item, or to -1 when there is none.
 */
#include "shell/WebMenu.h"

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "shell/Settings.h"

namespace tarvolin {
namespace {

// Builds a command item the way the defaults look, copying the address and description into the
// fixed-size Data fields through CopyToField.
TWebMenuItem Command(const char* caption, const char* address, uint16_t shortcut = 0) {
  TWebMenuItem item;
  item.Caption = caption;
  item.ShortCut = shortcut;
  CopyToField(item.Data.Address, WebAddressSize, address);
  CopyToField(item.Data.Description, WebDescriptionSize, "type keyword(s) and press Enter");
  return item;
}

// Only the caption "-" is set; WriteWebMenu names such items -/1, -/2 and so on.
TWebMenuItem Separator() {
  TWebMenuItem item;
  item.Caption = "-";
  return item;
}

TEST(WebMenu, TheDefaultsAreSeventeenItemsWithTheGivenEndings) {
  TWebMenu menu = DefaultWebMenu();
  ASSERT_EQ(menu.Items.size(), 17u);
  EXPECT_EQ(menu.Checked, 0);
  const char* endings[] = {"/search?q=", "/search?ei=UTF-8&p=",
                           "?q=",        "",
                           "?q=",        "&q=",
                           "&q=",        "/results?search_query=",
                           "/maps?q=",   "",
                           "weather+",   "",
                           "/wiki/",     "?q=",
                           "&q=",        "/browse/",
                           "/browse/"};
  // Ids follow item positions, items 3, 9 and 11 are separators, and only the first item has a
  // shortcut.
  for (int i = 0; i < 17; ++i) {
    const TWebMenuItem& item = menu.Items[i];
    EXPECT_EQ(item.Id, i);
    EXPECT_EQ(item.IsSeparator(), i == 3 || i == 9 || i == 11) << i;
    EXPECT_TRUE(std::string_view(item.Data.Address).ends_with(endings[i])) << i;
    EXPECT_EQ(item.ShortCut, i == 0 ? 49223 : 0) << i;
  }
  EXPECT_STREQ(menu.Items[8].Data.Description, "write a location eg. \"city country\" and press Enter");
  EXPECT_STREQ(menu.Items[10].Data.Description, "write a name of the city and press Enter");
  EXPECT_EQ(menu.Items[16].Caption, "Search from Dictionary");
}

TEST(WebMenu, TheDefaultMenuRoundTripsByteForByte) {
  test::TTempFolder folder;
  const std::string file = folder.Path("webmenu.ini");
  // With no file LoadWebMenu returns the defaults, so saving them gives the reference bytes for
  // the byte-for-byte check below.
  TWebMenu defaults = LoadWebMenu(file);  // no file: the defaults
  SaveWebMenu(file, defaults.Items);
  const std::vector<uint8_t> first = test::ReadFileBytes(file);
  const std::string text(first.begin(), first.end());
  EXPECT_TRUE(
      text.starts_with("[Search Web using Google]\r\nAddress=https://www.google.com/search?q=\r\n"
                       "Description=type keyword(s) and press Enter\r\nShortCut=49223\r\n\r\n"))
      << text;
  // Separator sections are still written with all three keys, left empty, and a shortcut of 0.
  EXPECT_NE(text.find("[-/1]\r\nAddress=\r\nDescription=\r\nShortCut=0\r\n\r\n[Search News]"),
            std::string::npos);
  EXPECT_NE(text.find("[-/3]"), std::string::npos);

  TWebMenu loaded = LoadWebMenu(file);
  ASSERT_EQ(loaded.Items.size(), 17u);
  EXPECT_EQ(loaded.Checked, 0);
  SaveWebMenu(file, loaded.Items);
  EXPECT_EQ(test::ReadFileBytes(file), first);
}

TEST(WebMenu, SeparatorsAndAcceleratorsRoundTrip) {
  std::vector<TWebMenuItem> items = {Separator(), Command("Search &Web", "https://a/?q=", 0x4041),
                                     Separator(), Command("Tom && Jerry", "https://b/?q=")};
  // Section names drop a single '&' and turn '&&' into '&'. Separators are numbered by their own
  // count, 1 and 2, not by item position.
  TIniFile ini = WriteWebMenu(items);
  ASSERT_EQ(ini.Sections().size(), 4u);
  EXPECT_EQ(ini.Sections()[0].Name, "-/1");
  EXPECT_EQ(ini.Sections()[1].Name, "Search Web");
  EXPECT_EQ(ini.Sections()[2].Name, "-/2");
  EXPECT_EQ(ini.Sections()[3].Name, "Tom & Jerry");

  TWebMenu back = ReadWebMenu(TIniFile::Parse(ini.Text()));
  ASSERT_EQ(back.Items.size(), 4u);
  EXPECT_TRUE(back.Items[0].IsSeparator());
  EXPECT_TRUE(back.Items[2].IsSeparator());
  EXPECT_EQ(back.Items[1].ShortCut, 0x4041);
  EXPECT_EQ(back.Items[3].Id, 3);
  EXPECT_STREQ(back.Items[3].Data.Address, "https://b/?q=");
  EXPECT_EQ(back.Checked, 1);  // the first command, not the separator before it
}

TEST(WebMenu, ValuesAreCutToTheirFieldsAndBadShortcutsAreNone) {
  const std::string longAddress(1000, 'a');
  const std::string longDescription(500, 'd');
  struct {
    const char* shortcut;
    uint16_t expected;
  } shortcuts[] = {{"49223", 49223}, {"65535", 65535}, {"65536", 0}, {"-1", 0}, {"G", 0}, {"", 0}};
  // A shortcut is kept only when it is a whole number from 0 to 65535; 65536, -1, a letter or an
  // empty value each give 0. The address and the description are cut to 260 and 128 characters.
  for (const auto& c : shortcuts) {
    TWebMenu menu =
        ReadWebMenu(TIniFile::Parse("[Long]\nAddress=" + longAddress + "\nDescription=" + longDescription +
                                    "\nShortCut=" + c.shortcut + "\n"));
    ASSERT_EQ(menu.Items.size(), 1u);
    EXPECT_EQ(menu.Items[0].ShortCut, c.expected) << c.shortcut;
    EXPECT_EQ(std::string(menu.Items[0].Data.Address), longAddress.substr(0, 260));
    EXPECT_EQ(std::string(menu.Items[0].Data.Description), longDescription.substr(0, 128));
  }
}

TEST(WebMenu, AFileWithoutSectionsGivesTheDefaults) {
  test::TTempFolder folder;
  const std::string file = folder.Path("webmenu.ini");
  test::WriteFileBytes(file, {'A', '=', '1', '\n'});
  // A file that parses but has no sections is treated like a missing file and gives the 17
  // defaults. ReadWebMenu on separators alone keeps them and finds no command to check.
  EXPECT_EQ(LoadWebMenu(file).Items.size(), 17u);
  TWebMenu separators = ReadWebMenu(TIniFile::Parse("[-/1]\n[-/2]\n"));
  EXPECT_EQ(separators.Items.size(), 2u);
  EXPECT_EQ(separators.Checked, -1);
}

}  // namespace
}  // namespace tarvolin
