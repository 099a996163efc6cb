// The web menu editor of the Options dialog. Every change is made on the menu
// at once, and row i of the list always shows menu item i.
#include "Options.h"

#include <commctrl.h>

#include "win/CommonControls.h"
#include "win/resource.h"

namespace tarvolin {
namespace {

// The edit panel as a whole; ShowCommandPanel shows or hides these together with the kind radio
// buttons.
constexpr int CommandPanelControls[] = {IDC_OPTIONS_COMMAND_PANEL, IDC_OPTIONS_WEB_SAVE,
                                        IDC_OPTIONS_WEB_CANCEL};
// The fields only a command has, so ShowCommandPanel shows this group only while the Command radio
// button is checked.
constexpr int CommandGroupControls[] = {IDC_OPTIONS_WEB_GROUP,       IDC_OPTIONS_WEB_MENU_LABEL,
                                        IDC_OPTIONS_WEB_MENU,        IDC_OPTIONS_WEB_ADDRESS_LABEL,
                                        IDC_OPTIONS_WEB_ADDRESS,     IDC_OPTIONS_WEB_DESCRIPTION_LABEL,
                                        IDC_OPTIONS_WEB_DESCRIPTION, IDC_OPTIONS_WEB_HOTKEY_LABEL,
                                        IDC_OPTIONS_WEB_HOTKEY,      IDC_OPTIONS_WEB_NOTE};
constexpr int RadioButtons[] = {IDC_OPTIONS_WEB_COMMAND, IDC_OPTIONS_WEB_SEPARATOR};

// A new row goes at this index, which equals the menu's item count because row i shows item i.
int RowCount(win::TWindowView list) {
  return static_cast<int>(list.Send(LVM_GETITEMCOUNT));
}

bool Ask(HWND owner, const std::string& question) {
  return MessageBoxA(owner, question.c_str(), "Options", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

}  // namespace

void TOptionsForm::FillWebList() {
  const win::TWindowView list = Control(IDC_OPTIONS_WEB_LIST);
  // Column 0 reports width 0 only while no column exists, so the full-row style and both columns
  // (caption, shortcut) are set up on the first fill; later calls just refill the rows.
  if (list.Send(LVM_GETCOLUMNWIDTH, 0) == 0) {
    list.Send(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT);
    LVCOLUMNA column{};
    column.mask = LVCF_WIDTH;
    column.cx = 210;
    list.Send(LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
    column.cx = 90;
    list.Send(LVM_INSERTCOLUMNA, 1, reinterpret_cast<LPARAM>(&column));
  }
  // The deletions and insertions below raise list notifications; filling_ marks them as the
  // program's own.
  filling_ = true;
  list.Send(LVM_DELETEALLITEMS);
  for (size_t i = 0; i < webMenu_.Items.size(); ++i) AddWebRow(static_cast<int>(i), webMenu_.Items[i]);
  filling_ = false;
}

// The row shows the caption without its accelerator marks and, in column 1, the shortcut as text;
// it is inserted at the given index, so callers keep row i in step with item i.
void TOptionsForm::AddWebRow(int row, const TWebMenuItem& menuItem) {
  const win::TWindowView list = Control(IDC_OPTIONS_WEB_LIST);
  const std::string caption = WithoutAccelerators(menuItem.Caption);
  LVITEMA item{};
  item.mask = LVIF_TEXT;
  item.iItem = row;
  item.pszText = const_cast<char*>(caption.c_str());
  list.Send(LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  win::SetListViewCell(list.Handle(), row, 1, ShortCutToText(menuItem.ShortCut));
}

// The first selected row, or -1 when none is, as LVM_GETNEXTITEM gives with a start of -1.
int TOptionsForm::SelectedWebRow() const {
  return static_cast<int>(
      Control(IDC_OPTIONS_WEB_LIST).Send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

// -1 clears the selection.
void TOptionsForm::SelectWebRow(int row) {
  const win::TWindowView list = Control(IDC_OPTIONS_WEB_LIST);
  LVITEMA item{};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  filling_ = true;
  // Item -1 applies the state to every row; with state left 0 this clears selection and focus
  // everywhere before the one row is set.
  list.Send(LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
  if (row >= 0) {
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    list.Send(LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
    list.Send(LVM_ENSUREVISIBLE, row, FALSE);
  }
  filling_ = false;
}

void TOptionsForm::ShowCommandPanel(bool show) {
  for (int id : CommandPanelControls) Control(id).Show(show ? SW_SHOW : SW_HIDE);
  ShowRadioButtons(show);
  // A separator being added shows only the radio buttons, since the command fields need the
  // Command button checked too.
  ShowCommandGroup(show && Control(IDC_OPTIONS_WEB_COMMAND).Send(BM_GETCHECK) == BST_CHECKED);
}

void TOptionsForm::ShowCommandGroup(bool show) {
  for (int id : CommandGroupControls) Control(id).Show(show ? SW_SHOW : SW_HIDE);
}

void TOptionsForm::ShowRadioButtons(bool show) {
  for (int id : RadioButtons) Control(id).Show(show ? SW_SHOW : SW_HIDE);
}

void TOptionsForm::RegisterItem(const TWebMenuItem& item, bool registerKey) {
  // Items without a shortcut, separators among them, never reach the host.
  if (item.ShortCut != 0) host_.RegisterGlobalHotkey(item.ShortCut, item.Id, registerKey);
}

void TOptionsForm::WEBNewButtonClick() {
  // adding_ makes WEBSaveButtonClick append a new item instead of editing the selected row; the
  // fields start blank with Command chosen.
  adding_ = true;
  for (int id : {IDC_OPTIONS_WEB_MENU, IDC_OPTIONS_WEB_ADDRESS, IDC_OPTIONS_WEB_DESCRIPTION})
    Control(id).SetText("");
  Control(IDC_OPTIONS_WEB_HOTKEY).Send(HKM_SETHOTKEY, 0);
  Control(IDC_OPTIONS_WEB_COMMAND).Send(BM_SETCHECK, BST_CHECKED);
  Control(IDC_OPTIONS_WEB_SEPARATOR).Send(BM_SETCHECK, BST_UNCHECKED);
  ShowCommandPanel(true);
  Control(IDC_OPTIONS_WEB_MENU).Focus();
}

void TOptionsForm::WEBListBoxSelectItem() {
  const int row = SelectedWebRow();
  if (row < 0 || row >= static_cast<int>(webMenu_.Items.size())) return;
  const TWebMenuItem& item = webMenu_.Items[row];
  // A separator has nothing to edit, so selecting one closes the panel and leaves adding_ as it
  // was.
  if (item.IsSeparator()) {
    ShowCommandPanel(false);
    return;
  }
  adding_ = false;
  Control(IDC_OPTIONS_WEB_MENU).SetText(WithoutAccelerators(item.Caption));
  Control(IDC_OPTIONS_WEB_ADDRESS).SetText(item.Data.Address);
  Control(IDC_OPTIONS_WEB_DESCRIPTION).SetText(item.Data.Description);
  Control(IDC_OPTIONS_WEB_HOTKEY).Send(HKM_SETHOTKEY, HotkeyValueFromShortcut(item.ShortCut));
  Control(IDC_OPTIONS_WEB_COMMAND).Send(BM_SETCHECK, BST_CHECKED);
  Control(IDC_OPTIONS_WEB_SEPARATOR).Send(BM_SETCHECK, BST_UNCHECKED);
  ShowCommandPanel(true);
  ShowRadioButtons(false);  // the kind of an existing item cannot change
}

void TOptionsForm::WEBSaveButtonClick() {
  const bool command = Control(IDC_OPTIONS_WEB_COMMAND).Send(BM_GETCHECK) == BST_CHECKED;
  const std::string caption = Control(IDC_OPTIONS_WEB_MENU).Text();
  const std::string address = Control(IDC_OPTIONS_WEB_ADDRESS).Text();
  const std::string description = Control(IDC_OPTIONS_WEB_DESCRIPTION).Text();
  const uint16_t shortCut =
      ShortcutFromHotkeyValue(static_cast<WORD>(Control(IDC_OPTIONS_WEB_HOTKEY).Send(HKM_GETHOTKEY)));
  // Only commands are validated; returning here keeps the panel open with what was typed.
  if (command && (caption.empty() || address.empty())) {
    MessageBoxA(Handle(), "Please, fill the Menu Command and WEB Address fields.", "Options",
                MB_ICONINFORMATION);
    return;
  }
  ShowCommandPanel(false);
  const win::TWindowView list = Control(IDC_OPTIONS_WEB_LIST);
  if (adding_) {
    TWebMenuItem item;
    // The new identifier is also the id its hotkey is registered under.
    item.Id = NextWebItemId(webMenu_.Items);
    if (command) {
      item.Caption = caption;
      CopyToField(item.Data.Address, WebAddressSize, address);
      CopyToField(item.Data.Description, WebDescriptionSize, description);
      // A separator never opens anything, so it takes no shortcut.
      item.ShortCut = shortCut;
      RegisterItem(item, true);
    } else {
      item.Caption.assign(1, '-');  // assigning "-" trips a false GCC 12 warning
    }
    webMenu_.Items.push_back(item);
    // Checked is the index of the checked item, -1 for none; the first command added to a menu
    // with none checked becomes it, e.g. index 3 when 3 items existed.
    if (webMenu_.Checked < 0 && command) webMenu_.Checked = static_cast<int>(webMenu_.Items.size()) - 1;
    const int row = RowCount(list);
    filling_ = true;
    AddWebRow(row, item);
    filling_ = false;
    list.Send(LVM_ENSUREVISIBLE, row, FALSE);
  } else if (const int row = SelectedWebRow(); row >= 0 && row < static_cast<int>(webMenu_.Items.size())) {
    TWebMenuItem& item = webMenu_.Items[row];
    item.Caption = caption;
    win::SetListViewCell(list.Handle(), row, 0, WithoutAccelerators(caption));
    win::SetListViewCell(list.Handle(), row, 1, ShortCutToText(shortCut));
    CopyToField(item.Data.Address, WebAddressSize, address);
    CopyToField(item.Data.Description, WebDescriptionSize, description);
    // The hotkey of the old shortcut is released under the item's id before the new one is stored
    // and registered.
    RegisterItem(item, false);
    item.ShortCut = shortCut;
    RegisterItem(item, true);
  }
  // The host rebuilds its pop-up from the changed menu at once, and the selection is cleared.
  host_.WebMenuChanged();
  SelectWebRow(-1);
}

void TOptionsForm::WEBCancelButtonClick() {
  SelectWebRow(-1);
  ShowCommandPanel(false);
}

void TOptionsForm::WEBDeleteButtonClick() {
  ShowCommandPanel(false);
  const int row = SelectedWebRow();
  if (row < 0 || row >= static_cast<int>(webMenu_.Items.size())) return;
  const TWebMenuItem& item = webMenu_.Items[row];
  const std::string what =
      item.IsSeparator() ? "menu separator" : "menu command '" + WithoutAccelerators(item.Caption) + "'";
  if (!Ask(Handle(), "Are you sure you want to delete the " + what + " ?")) return;
  ShowCommandPanel(false);
  // The hotkey is released while item still refers to the element, before erase invalidates it.
  RegisterItem(item, false);
  webMenu_.Items.erase(webMenu_.Items.begin() + row);
  // Checked keeps pointing at the same item: if the checked item was deleted the first remaining
  // non-separator takes over, or -1 if none; if it lay after the deleted row its index drops, e.g.
  // deleting row 1 turns Checked 4 into 3.
  if (webMenu_.Checked == row) {
    webMenu_.Checked = -1;
    for (size_t i = 0; i < webMenu_.Items.size() && webMenu_.Checked < 0; ++i)
      if (!webMenu_.Items[i].IsSeparator()) webMenu_.Checked = static_cast<int>(i);
  } else if (webMenu_.Checked > row) {
    --webMenu_.Checked;
  }
  filling_ = true;
  Control(IDC_OPTIONS_WEB_LIST).Send(LVM_DELETEITEM, row);
  filling_ = false;
  host_.WebMenuChanged();
}

void TOptionsForm::UpDownChangingEx(bool up) {
  ShowCommandPanel(false);
  const int row = SelectedWebRow();
  const int count = static_cast<int>(webMenu_.Items.size());
  if (row < 0 || row >= count) return;
  const int to = up ? row - 1 : row + 1;
  if (to < 0 || to >= count) return;
  // Only the two swapped items move, so Checked follows whichever of them it marked.
  std::swap(webMenu_.Items[row], webMenu_.Items[to]);
  if (webMenu_.Checked == row)
    webMenu_.Checked = to;
  else if (webMenu_.Checked == to)
    webMenu_.Checked = row;
  const win::TWindowView list = Control(IDC_OPTIONS_WEB_LIST);
  filling_ = true;
  // Only one list row moves: moving row 3 up swaps items 2 and 3, then deleting row 3 and
  // inserting item 2, the old item 3, at row 2 leaves the list in menu order; moving row 2 down
  // ends the same way.
  list.Send(LVM_DELETEITEM, row);
  AddWebRow(to, webMenu_.Items[to]);
  filling_ = false;
  SelectWebRow(to);
  ShowCommandPanel(false);
  host_.WebMenuChanged();
}

void TOptionsForm::WEBResetButtonClick() {
  if (!Ask(Handle(),
           "Are you sure you want to reset all Web menu items to default values ?\r\n"
           "This will clear all the changes that has been made later."))
    return;
  ShowCommandPanel(false);
  // Every hotkey of the old menu is released before the items that own them are cleared.
  for (const TWebMenuItem& item : webMenu_.Items) RegisterItem(item, false);
  webMenu_.Items.clear();
  webMenu_.Checked = -1;
  // With the file deleted, the reload gives the default menu; its hotkeys are then registered and
  // the list refilled.
  DeleteFileA(WebMenuFile.c_str());
  webMenu_ = LoadWebMenu(WebMenuFile);
  for (const TWebMenuItem& item : webMenu_.Items) RegisterItem(item, true);
  FillWebList();
  host_.WebMenuChanged();
}

}  // namespace tarvolin
