// The web menu: web search commands and separators, in menu order, kept in
// webmenu.ini in the data folder. The main window builds its pop-up menu from
// these items and registers each shortcut as a system-wide hotkey under the
// item's identifier.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/IniFile.h"

namespace tarvolin {

inline constexpr int WebAddressSize = 261;      // at most 260 characters used
inline constexpr int WebDescriptionSize = 129;  // at most 128

struct TWebCommandData {
  char Address[WebAddressSize] = {};  // the encoded query is appended to it
  char Description[WebDescriptionSize] = {};
};

// Copies text into a zero-terminated field of size bytes, cut to fit.
void CopyToField(char* field, int size, std::string_view text) noexcept;

struct TWebMenuItem {
  std::string Caption;  // menu text; "-" for a separator
  uint16_t ShortCut = 0;
  int Id = 0;  // the hotkey identifier: the item's 0-based position
  TWebCommandData Data;

  bool IsSeparator() const { return Caption == "-"; }
};

// A menu text as the menu shows it: "&&" stands for "&", other "&" go.
std::string WithoutAccelerators(std::string_view caption);
// "Ctrl+Alt+G"; empty for no shortcut.
std::string ShortCutToText(uint16_t shortCut);
// The identifier of a new item: one more than the largest (1 for the first).
int NextWebItemId(const std::vector<TWebMenuItem>& items) noexcept;

struct TWebMenu {
  std::vector<TWebMenuItem> Items;
  int Checked = -1;  // the current web command; -1 when the menu has none
};

// The 17 items used when webmenu.ini is missing or has no section; item 0,
// the only one with a shortcut (Ctrl+Alt+G), is checked.
TWebMenu DefaultWebMenu();

// The section name of each item: its caption without accelerator ampersands,
// or "-/" and its number among the separators, counted from 1.
std::vector<std::string> WebMenuSectionNames(const std::vector<TWebMenuItem>& items);

// One item per section, in file order; a section whose name begins with "-/"
// is a separator. Texts longer than their field are cut to it; a "ShortCut"
// that is no 16-bit number is no shortcut. The first command is checked.
TWebMenu ReadWebMenu(const TIniFile& ini);
TIniFile WriteWebMenu(const std::vector<TWebMenuItem>& items);

// The file's menu, or the defaults when it has no section.
TWebMenu LoadWebMenu(const std::string& fileName);
// Written to a temporary file that then replaces the old one in one step.
// Raises EStreamError; the old file then stays as it was.
void SaveWebMenu(const std::string& fileName, const std::vector<TWebMenuItem>& items);

}  // namespace tarvolin
