/*
 * Builds the web-search menu from a built-in table or from an ini file in which each section is
 * one item, and writes it back. Section names are the captions without accelerator marks.
 * Separators are stored as numbered "-/n" sections so their names stay distinct, and reading turns
 * them back into "-". Item Ids are list positions, and Checked points at the first item that is
 * not a separator.
 */
#include "WebMenu.h"

#include <algorithm>
#include <cstring>

#include "Settings.h"
#include "core/AnsiText.h"

namespace tarvolin {
namespace {

constexpr const char* TypeKeywords = "type keyword(s) and press Enter";

// One row of the built-in table; a caption of "-" marks a separator with an empty address and
// description.
struct TDefaultItem {
  const char* Caption;
  const char* Address;
  const char* Description;
};

// Where a service's old search address no longer answers, its current one
// stands in: MSN's web search is Bing now, Froogle is Google Shopping, Google
// News, Images, Books and Groups search at their current addresses, and the
// weather service's old search is gone, so Google's weather answer serves.
constexpr TDefaultItem DefaultItems[] = {
    {"Search Web using Google", "https://www.google.com/search?q=", TypeKeywords},
    {"Search Web using Yahoo", "https://search.yahoo.com/search?ei=UTF-8&p=", TypeKeywords},
    {"Search Web using MSN", "https://www.bing.com/search?q=", TypeKeywords},
    {"-", "", ""},
    {"Search News", "https://news.google.com/search?q=", TypeKeywords},
    {"Search Images", "https://www.google.com/search?tbm=isch&q=", TypeKeywords},
    {"Search Books", "https://www.google.com/search?tbm=bks&q=", TypeKeywords},
    {"Search Videos", "https://www.youtube.com/results?search_query=", TypeKeywords},
    {"Search Maps",
     "https://www.google.com/maps?q=", "write a location eg. \"city country\" and press Enter"},
    {"-", "", ""},
    {"Find Weather", "https://www.google.com/search?q=weather+", "write a name of the city and press Enter"},
    {"-", "", ""},
    {"Search from Wikipedia", "https://en.wikipedia.org/wiki/", TypeKeywords},
    {"Search from Groups", "https://groups.google.com/search?q=", TypeKeywords},
    {"Search from Froogle", "https://www.google.com/search?tbm=shop&q=", TypeKeywords},
    {"Search from Thesaurus", "https://www.thesaurus.com/browse/", TypeKeywords},
    {"Search from Dictionary", "https://www.dictionary.com/browse/", TypeKeywords},
};

// SplitShortcut turns this into Modifiers 3 (Alt and Ctrl) and the key code of 'G'.
constexpr uint16_t GoogleShortcut = ShortcutCtrl | ShortcutAlt | 'G';

std::string WithoutAccelerators(std::string_view caption) {
  std::string name;
  for (size_t i = 0; i < caption.size(); ++i) {
    // The '&' is skipped and the next character kept: "Save &As" gives "Save As", "A&&B" gives
    // "A&B", and a trailing '&' is dropped.
    if (caption[i] == '&' && ++i == caption.size()) break;  // "&&" stands for "&"
    name += caption[i];
  }
  return name;
}

void CheckFirstCommand(TWebMenu& menu) {
  auto first = std::find_if(menu.Items.begin(), menu.Items.end(),
                            [](const TWebMenuItem& item) { return !item.IsSeparator(); });
  // Checked is -1 when the menu holds only separators or nothing.
  menu.Checked = first == menu.Items.end() ? -1 : static_cast<int>(first - menu.Items.begin());
}

}  // namespace

void CopyToField(char* field, int size, std::string_view text) noexcept {
  // Text longer than size - 1 bytes is cut there, and the byte after the copy is always the
  // terminator.
  const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
  std::memcpy(field, text.data(), n);
  field[n] = '\0';
}

TWebMenu DefaultWebMenu() {
  TWebMenu menu;
  for (const TDefaultItem& d : DefaultItems) {
    TWebMenuItem item;
    item.Caption = d.Caption;
    item.Id = static_cast<int>(menu.Items.size());
    CopyToField(item.Data.Address, WebAddressSize, d.Address);
    CopyToField(item.Data.Description, WebDescriptionSize, d.Description);
    menu.Items.push_back(std::move(item));
  }
  // The first built-in item is a command, so it takes the shortcut and the check.
  menu.Items[0].ShortCut = GoogleShortcut;
  menu.Checked = 0;
  return menu;
}

std::vector<std::string> WebMenuSectionNames(const std::vector<TWebMenuItem>& items) {
  std::vector<std::string> names;
  int separators = 0;
  // Each separator gets its own count, "-/1", "-/2" and so on, so no two separators share a
  // section name.
  for (const TWebMenuItem& item : items)
    names.push_back(item.IsSeparator() ? "-/" + std::to_string(++separators)
                                       : WithoutAccelerators(item.Caption));
  return names;
}

TWebMenu ReadWebMenu(const TIniFile& ini) {
  TWebMenu menu;
  for (const TIniSection& section : ini.Sections()) {
    TWebMenuItem item;
    item.Caption = section.Name.starts_with("-/") ? "-" : section.Name;
    item.Id = static_cast<int>(menu.Items.size());
    const std::string* address = section.Find("Address");
    const std::string* description = section.Find("Description");
    const std::string* shortcut = section.Find("ShortCut");
    CopyToField(item.Data.Address, WebAddressSize, address ? *address : "");
    CopyToField(item.Data.Description, WebDescriptionSize, description ? *description : "");
    int64_t value = 0;
    // Only a value ParseIniInteger accepts within 0 to 0xFFFF is stored; any other leaves the
    // item's ShortCut as constructed.
    if (shortcut && ParseIniInteger(*shortcut, 0, 0xFFFF, value))
      item.ShortCut = static_cast<uint16_t>(value);
    menu.Items.push_back(std::move(item));
  }
  CheckFirstCommand(menu);
  return menu;
}

TIniFile WriteWebMenu(const std::vector<TWebMenuItem>& items) {
  TIniFile ini;
  const std::vector<std::string> names = WebMenuSectionNames(items);
  for (size_t i = 0; i < items.size(); ++i) {
    const TWebMenuItem& item = items[i];
    const bool separator = item.IsSeparator();
    TIniSection& section = ini.AppendSection(names[i]);
    // Separators are written with empty fields and shortcut 0, whatever the item holds.
    section.Append("Address", separator ? "" : item.Data.Address);
    section.Append("Description", separator ? "" : item.Data.Description);
    section.Append("ShortCut", separator ? "0" : std::to_string(item.ShortCut));
  }
  return ini;
}

TWebMenu LoadWebMenu(const std::string& fileName) {
  TWebMenu menu = ReadWebMenu(TIniFile::Load(fileName));
  // A file with no sections yields the built-in menu.
  return menu.Items.empty() ? DefaultWebMenu() : menu;
}

void SaveWebMenu(const std::string& fileName, const std::vector<TWebMenuItem>& items) {
  // A fresh TIniFile is saved, so sections for items no longer in the list do not survive.
  WriteWebMenu(items).Save(fileName);
}

}  // namespace tarvolin
