// The Options dialog: the settings record, the look of the results and the
// web menu. The appearance settings and the web menu change at once, so the
// main window sees them live through TOptionsHost; whatever closes the dialog
// keeps those. The other settings are written only by OK.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "TabSheet.h"
#include "shell/Settings.h"
#include "shell/WebMenu.h"
#include "win/Handles.h"

namespace tarvolin {

// What the main window does for the dialog while it is open.
class TOptionsHost {
 public:
  // Apply the values just stored in the settings and repaint.
  virtual void ColorSchemeChanged() = 0;
  virtual void ShadingChanged() = 0;
  virtual void FontSizeChanged() = 0;
  // Register (or unregister) a web command's shortcut as a system-wide
  // hotkey under the item's identifier; false when it failed.
  virtual bool RegisterGlobalHotkey(uint16_t shortCut, int id, bool registerKey) = 0;
  // The web menu's items changed; rebuild the pop-up menu from them.
  virtual void WebMenuChanged() = 0;

 protected:
  ~TOptionsHost() = default;
};

class TOptionsForm : public win::TDialog {
 public:
  // The settings and the menu are edited in place and must outlive the dialog.
  TOptionsForm(TOptionsHost& host, TStoredSettings& settings, TWebMenu& webMenu);

  // The Processor Affinity page is shown only when affinity is supported.
  bool AffinitySupported = false;
  // Reset deletes this file and builds the default menu.
  std::string WebMenuFile;

 protected:
  bool OnInit() override;
  bool OnOK() override;
  bool OnCommand(int id, int code, HWND control) override;
  INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  enum { SettingsPage, AppearancePage, WebPage, AffinityPage, PageCount };

  // Pages and entry (Options.cpp).
  void CreatePages();
  void ShowPage(int index);
  void LoadControls();
  void PageControlDrawTab(const DRAWITEMSTRUCT& item);
  LRESULT Notify(const NMHDR& header);
  void ColorComboChange();
  void OptionsListBoxClickCheck(int item);
  void FontComboChange();
  win::TWindowView Control(int id) const;

  // The web menu editor (OptionsWeb.cpp).
  void FillWebList();
  void AddWebRow(int row, const TWebMenuItem& item);
  int SelectedWebRow() const;
  void SelectWebRow(int row);
  void ShowCommandPanel(bool show);
  void ShowCommandGroup(bool show);
  void ShowRadioButtons(bool show);
  void WEBNewButtonClick();
  void WEBListBoxSelectItem();
  void WEBSaveButtonClick();
  void WEBCancelButtonClick();
  void WEBDeleteButtonClick();
  void UpDownChangingEx(bool up);
  void WEBResetButtonClick();
  void RegisterItem(const TWebMenuItem& item, bool registerKey);

  TOptionsHost& host_;
  TStoredSettings& settings_;
  TWebMenu& webMenu_;
  std::array<std::unique_ptr<TTabSheet>, PageCount> pages_;
  int pageOfTab_[PageCount] = {};
  bool adding_ = false;
  bool filling_ = false;  // the program, not the user, is changing a list
  win::TWindowView tips_;
};

// Shortcut values to and from a hotkey box's value (HKM_GETHOTKEY).
uint16_t ShortcutFromHotkeyValue(WORD value) noexcept;
WORD HotkeyValueFromShortcut(uint16_t shortcut) noexcept;

}  // namespace tarvolin
