/*
 * Runs the tabbed options dialog, each tab showing a child sheet. LoadControls copies the stored
 * settings into the sheets' controls when the dialog opens, and OnOK copies them back into
 * settings_. Colour scheme, font size and shading are also written and passed to the host as soon
 * as they change, while the dialog is open. Control finds a control on whichever sheet holds it,
 * and notifications from the tabs, the shading list, the web list and the up-down reach Notify
 * through HandleMessage. The two free functions convert between the hotkey control's value and the
 * stored shortcut bits.
 */
#include "Options.h"

#include <commctrl.h>

#include <cstring>
#include <string>

#include "win/DialogLayout.h"
#include "win/resource.h"

namespace tarvolin {
namespace {

// Intervals and result counts are read back by parsing the chosen text; icon modes, colour schemes
// and image sizes are stored as the entry's index, and font sizes as 8 plus it, so reordering
// those arrays changes what stored settings mean.
constexpr const char* Intervals[] = {"1", "2",  "3",  "4",  "5",  "6",  "7", "8",
                                     "9", "10", "15", "24", "48", "72", "96"};
constexpr const char* ResultCounts[] = {"10", "15", "20", "25", "30", "35", "40", "45", "50"};
constexpr const char* IconModes[] = {"Large Icons", "Small Icons", "None"};
constexpr const char* ColorSchemes[] = {"Blue",  "Silver", "Turquoise", "Pink",   "Navajo White", "Green",
                                        "Khaki", "Olive",  "Gold",      "Salmon", "Orange",       "Thistle"};
constexpr const char* FontSizes[] = {"8", "9", "10"};
constexpr const char* ImageSizes[] = {"100x100", "200x200", "300x300", "400x400",
                                      "500x500", "600x600", "700x700", "800x800"};
constexpr const char* ShadingOptions[] = {"Shaded Lines", "Shaded Icons"};

// Tabs follow this order; CreatePages builds each sheet from its template and maps tab positions
// back to these indices.
constexpr struct {
  int Template;
  const char* Caption;
} Pages[] = {{IDD_OPTIONS_SETTINGS, "Settings"},
             {IDD_OPTIONS_APPEARANCE, "Appearance"},
             {IDD_OPTIONS_WEB, "Web"},
             {IDD_OPTIONS_AFFINITY, "Processor Affinity"}};

constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF ActiveTab = RGB(0xE0, 0xE8, 0xFF);

template <size_t N>
void FillCombo(win::TWindowView combo, const char* const (&texts)[N]) {
  for (const char* text : texts) combo.Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

int Selected(win::TWindowView combo) {
  return static_cast<int>(combo.Send(CB_GETCURSEL));
}

// The entry showing value, or the first when none does.
void SelectNumber(win::TWindowView combo, int value) {
  const std::string text = std::to_string(value);
  const LRESULT found =
      combo.Send(CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
  // Searching from -1 covers the whole list; an interval of 12, which is not offered, selects the
  // first entry, 1.
  combo.Send(CB_SETCURSEL, found == CB_ERR ? 0 : found);
}

int SelectedNumber(win::TWindowView combo, int fallback) {
  try {
    // The box's text is parsed rather than its selection, so a typed number is accepted; text that
    // does not start with a number keeps the fallback.
    return std::stoi(combo.Text());
  } catch (const std::exception&) {
    return fallback;
  }
}

// An editable box's entry: the selected one, else the one whose text was
// typed; -1 when the typed text is none of them.
int EntryOf(win::TWindowView combo) {
  const int selected = Selected(combo);
  if (selected >= 0) return selected;
  const std::string text = combo.Text();
  return static_cast<int>(
      combo.Send(CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str())));
}

bool ItemChecked(win::TWindowView list, int item) {
  // The state image index sits in bits 12 to 15, 1 for unchecked and 2 for checked, so index 2
  // gives (2 - 1) == 1, true.
  return ((list.Send(LVM_GETITEMSTATE, item, LVIS_STATEIMAGEMASK) >> 12) - 1) == 1;
}

}  // namespace

uint16_t ShortcutFromHotkeyValue(WORD value) noexcept {
  // The hotkey control packs the virtual key in the low byte and its HOTKEYF flags in the high
  // byte: Ctrl+Alt+K arrives as 0x064B and becomes 0x4B with the Ctrl and Alt bits. Modifiers
  // without a key give 0.
  const unsigned modifiers = HIBYTE(value);
  uint16_t shortCut = LOBYTE(value);
  if (shortCut == 0) return 0;
  if (modifiers & HOTKEYF_SHIFT) shortCut |= ShortcutShift;
  if (modifiers & HOTKEYF_CONTROL) shortCut |= ShortcutCtrl;
  if (modifiers & HOTKEYF_ALT) shortCut |= ShortcutAlt;
  return shortCut;
}

WORD HotkeyValueFromShortcut(uint16_t shortCut) noexcept {
  BYTE modifiers = 0;
  if (shortCut & ShortcutShift) modifiers |= HOTKEYF_SHIFT;
  if (shortCut & ShortcutCtrl) modifiers |= HOTKEYF_CONTROL;
  if (shortCut & ShortcutAlt) modifiers |= HOTKEYF_ALT;
  // Only the low byte of the shortcut is taken as the key, the reverse of ShortcutFromHotkeyValue.
  return MAKEWORD(shortCut & 0xFF, modifiers);
}

TOptionsForm::TOptionsForm(TOptionsHost& host, TStoredSettings& settings, TWebMenu& webMenu)
    : TDialog(IDD_OPTIONS), host_(host), settings_(settings), webMenu_(webMenu) {}

win::TWindowView TOptionsForm::Control(int id) const {
  // Pages are searched in order and the first holding the id wins; ids on no page are looked up on
  // the dialog itself.
  for (const auto& page : pages_)
    if (HWND control = GetDlgItem(page->Handle(), id)) return win::TWindowView(control);
  return Item(id);
}

bool TOptionsForm::OnInit() {
  win::SizeAndCentre(Handle(), 373, 437);
  CreatePages();
  LoadControls();
  // FormShow.
  for (const auto& page : pages_) page->SetColor(White);
  ShowPage(0);
  ShowCommandPanel(false);
  FillWebList();
  Control(IDC_OPTIONS_INTERVAL).Focus();
  // Focus was set just above, so false is returned, which in the WM_INITDIALOG convention means
  // the system does not set it.
  return false;
}

void TOptionsForm::CreatePages() {
  const win::TWindowView tabs = Item(IDC_OPTIONS_PAGES);
  int tab = 0;
  for (int i = 0; i < PageCount; ++i) {
    pages_[i] = std::make_unique<TTabSheet>(Pages[i].Template);
    pages_[i]->Create(Handle());
    // The skipped page is still created, so LoadControls and OnOK can read its check box, but it
    // gets no tab and no slot in pageOfTab_.
    if (i == AffinityPage && !AffinitySupported) continue;
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char*>(Pages[i].Caption);
    tabs.Send(TCM_INSERTITEMA, tab, reinterpret_cast<LPARAM>(&item));
    pageOfTab_[tab++] = i;
  }
  RECT area = tabs.Bounds();
  // FALSE shrinks the control's rectangle to its display area; every sheet is stacked over that
  // same area and ShowPage picks the visible one.
  tabs.Send(TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
  for (const auto& page : pages_)
    SetWindowPos(page->Handle(), HWND_TOP, area.left, area.top, area.right - area.left,
                 area.bottom - area.top, SWP_NOACTIVATE);

  // Hints for the web editor's buttons.
  tips_ = win::TWindowView(CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0,
                                           Handle(), nullptr, GetModuleHandleA(nullptr), nullptr));
  const struct {
    int Id;
    const char* Hint;
  } hints[] = {{IDC_OPTIONS_WEB_NEW, "Add a menu command or a menu separator"},
               {IDC_OPTIONS_WEB_DELETE, "Delete selected item"},
               {IDC_OPTIONS_WEB_RESET, "Reset Web menu items to default values"},
               {IDC_OPTIONS_WEB_UPDOWN, "Move the selected item up or down"}};
  for (const auto& hint : hints) {
    TTTOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    // TTF_IDISHWND makes uId the button's window handle, and TTF_SUBCLASS lets the tooltip see the
    // mouse over it without relayed messages.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = pages_[WebPage]->Handle();
    tool.uId = reinterpret_cast<UINT_PTR>(Control(hint.Id).Handle());
    tool.lpszText = const_cast<char*>(hint.Hint);
    tips_.Send(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

void TOptionsForm::ShowPage(int tab) {
  Item(IDC_OPTIONS_PAGES).Send(TCM_SETCURSEL, tab);
  for (int i = 0; i < PageCount; ++i)
    ShowWindow(pages_[i]->Handle(), i == pageOfTab_[tab] ? SW_SHOW : SW_HIDE);
}

void TOptionsForm::LoadControls() {
  const TSettings& record = settings_.Record;
  FillCombo(Control(IDC_OPTIONS_INTERVAL), Intervals);
  SelectNumber(Control(IDC_OPTIONS_INTERVAL), record.Interval);
  FillCombo(Control(IDC_OPTIONS_RESULTS), ResultCounts);
  SelectNumber(Control(IDC_OPTIONS_RESULTS), record.Results);

  const win::TWindowView hotkey = Control(IDC_OPTIONS_HOTKEY);
  // With HKCOMB_NONE a key pressed with no modifier becomes Ctrl+Alt plus that key; the web hotkey
  // below also turns Shift-only combinations into Alt ones.
  hotkey.Send(HKM_SETRULES, HKCOMB_NONE, MAKELPARAM(HOTKEYF_CONTROL | HOTKEYF_ALT, 0));
  hotkey.Send(HKM_SETHOTKEY, HotkeyValueFromShortcut(record.Hotkey));
  CheckDlgButton(pages_[SettingsPage]->Handle(), IDC_OPTIONS_CLEAR_RESULTS, record.ClearResults);
  CheckDlgButton(pages_[AffinityPage]->Handle(), IDC_OPTIONS_AFFINITY, record.SetAffinity);

  const win::TWindowView webHotkey = Control(IDC_OPTIONS_WEB_HOTKEY);
  webHotkey.Send(HKM_SETRULES, HKCOMB_NONE | HKCOMB_S, MAKELPARAM(HOTKEYF_ALT, 0));
  Control(IDC_OPTIONS_WEB_ADDRESS).Send(EM_LIMITTEXT, WebAddressSize - 1);
  Control(IDC_OPTIONS_WEB_DESCRIPTION).Send(EM_LIMITTEXT, WebDescriptionSize - 1);

  // Notify refuses every change, so the position stays at 0; a range wide on both sides leaves
  // neither arrow at a limit.
  Control(IDC_OPTIONS_WEB_UPDOWN).Send(UDM_SETRANGE32, static_cast<WPARAM>(-32000), 32000);

  FillCombo(Control(IDC_OPTIONS_ICONS), IconModes);
  // The three icon modes match values 0 to 2; any other stored value shows the first.
  const bool iconsKnown = settings_.DisplayIcons >= 0 && settings_.DisplayIcons <= 2;
  Control(IDC_OPTIONS_ICONS).Send(CB_SETCURSEL, iconsKnown ? settings_.DisplayIcons : 0);
  FillCombo(Control(IDC_OPTIONS_COLOR), ColorSchemes);
  Control(IDC_OPTIONS_COLOR).Send(CB_SETCURSEL, record.ColorScheme);

  const win::TWindowView font = Control(IDC_OPTIONS_FONT);
  FillCombo(font, FontSizes);
  // Sizes 8, 9 and 10 sit at indices 0 to 2, so size 9 selects entry 1; an unlisted size shows 8
  // as text with no entry selected.
  if (settings_.FontSize >= 8 && settings_.FontSize <= 10)
    font.Send(CB_SETCURSEL, settings_.FontSize - 8);
  else
    font.SetText("8");
  FillCombo(Control(IDC_OPTIONS_MULTIMEDIA), ImageSizes);
  Control(IDC_OPTIONS_MULTIMEDIA).Send(CB_SETCURSEL, record.ImageSize);

  const win::TWindowView shading = Control(IDC_OPTIONS_SHADING);
  shading.Send(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
  LVCOLUMNA column{};
  column.mask = LVCF_WIDTH;
  column.cx = shading.ClientRect().right;
  shading.Send(LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
  // Inserting items and setting their check states raise LVN_ITEMCHANGED; filling_ keeps Notify
  // from taking those for user clicks.
  filling_ = true;
  const bool checks[] = {settings_.ShadedLines, settings_.ShadedIcons};
  for (int i = 0; i < 2; ++i) {
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = i;
    item.pszText = const_cast<char*>(ShadingOptions[i]);
    shading.Send(LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    item.stateMask = LVIS_STATEIMAGEMASK;
    // State image 2 draws a checked box and 1 an empty one.
    item.state = INDEXTOSTATEIMAGEMASK(checks[i] ? 2 : 1);
    shading.Send(LVM_SETITEMSTATE, i, reinterpret_cast<LPARAM>(&item));
  }
  filling_ = false;

  const win::TWindowView reserve = Control(IDC_OPTIONS_RESERVE);
  SYSTEM_INFO system{};
  GetSystemInfo(&system);
  reserve.Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("None"));
  for (DWORD cpu = 0; cpu < system.dwNumberOfProcessors; ++cpu)
    reserve.Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(("CPU" + std::to_string(cpu)).c_str()));
  // Entry 0 is None and CPU k sits at entry k + 1, so a reserved CPU 2 selects entry 3; OnOK
  // reverses this.
  reserve.Send(CB_SETCURSEL, record.ReserveCPU < 0 ? 0 : record.ReserveCPU + 1);
}

bool TOptionsForm::OnOK() {
  TSettings& record = settings_.Record;
  record.Hotkey = ShortcutFromHotkeyValue(static_cast<WORD>(Control(IDC_OPTIONS_HOTKEY).Send(HKM_GETHOTKEY)));
  record.Interval = SelectedNumber(Control(IDC_OPTIONS_INTERVAL), record.Interval);
  record.Results = SelectedNumber(Control(IDC_OPTIONS_RESULTS), record.Results);
  record.ClearResults =
      IsDlgButtonChecked(pages_[SettingsPage]->Handle(), IDC_OPTIONS_CLEAR_RESULTS) == BST_CHECKED;
  record.SetAffinity =
      IsDlgButtonChecked(pages_[AffinityPage]->Handle(), IDC_OPTIONS_AFFINITY) == BST_CHECKED;
  const int reserve = Selected(Control(IDC_OPTIONS_RESERVE));
  // Entry 0 (None) and no selection both store -1.
  record.ReserveCPU = reserve > 0 ? reserve - 1 : -1;
  settings_.DisplayIcons = Selected(Control(IDC_OPTIONS_ICONS));
  // A scheme or image size outside the lists gives -1 and leaves the stored value as it was.
  if (const int scheme = Selected(Control(IDC_OPTIONS_COLOR)); scheme >= 0) record.ColorScheme = scheme;
  if (const int size = EntryOf(Control(IDC_OPTIONS_MULTIMEDIA)); size >= 0) record.ImageSize = size;
  return true;
}

bool TOptionsForm::OnCommand(int id, int code, HWND) {
  switch (id) {
    case IDC_OPTIONS_COLOR:
      if (code == CBN_SELCHANGE) ColorComboChange();
      return true;
    case IDC_OPTIONS_FONT:
      if (code == CBN_SELCHANGE) FontComboChange();
      return true;
    case IDC_OPTIONS_CLEAR_RESULTS_LABEL:
    case IDC_OPTIONS_AFFINITY_LABEL:
      if (code == STN_CLICKED || code == STN_DBLCLK) {
        const int box = id == IDC_OPTIONS_AFFINITY_LABEL ? IDC_OPTIONS_AFFINITY : IDC_OPTIONS_CLEAR_RESULTS;
        const win::TWindowView check = Control(box);
        // A click on the label toggles its check box, so the text acts as part of the control.
        check.Send(BM_SETCHECK, check.Send(BM_GETCHECK) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
      }
      return true;
    case IDC_OPTIONS_WEB_NEW: WEBNewButtonClick(); return true;
    case IDC_OPTIONS_WEB_DELETE: WEBDeleteButtonClick(); return true;
    case IDC_OPTIONS_WEB_RESET: WEBResetButtonClick(); return true;
    case IDC_OPTIONS_WEB_SAVE: WEBSaveButtonClick(); return true;
    case IDC_OPTIONS_WEB_CANCEL: WEBCancelButtonClick(); return true;
    case IDC_OPTIONS_WEB_COMMAND:
    case IDC_OPTIONS_WEB_SEPARATOR:
      if (code == BN_CLICKED) ShowCommandGroup(id == IDC_OPTIONS_WEB_COMMAND);
      return true;
  }
  return false;
}

void TOptionsForm::ColorComboChange() {
  const int scheme = Selected(Control(IDC_OPTIONS_COLOR));
  if (!ColorSchemeAt(scheme)) return;
  // The scheme is stored and applied through the host at once, while the dialog is still open.
  settings_.Record.ColorScheme = scheme;
  host_.ColorSchemeChanged();
}

void TOptionsForm::OptionsListBoxClickCheck(int item) {
  const bool checked = ItemChecked(Control(IDC_OPTIONS_SHADING), item);
  // Item 0 is the shaded-lines option and any other item the shaded-icons one; the host hears only
  // of a real change.
  bool& option = item == 0 ? settings_.ShadedLines : settings_.ShadedIcons;
  if (option == checked) return;
  option = checked;
  host_.ShadingChanged();
}

void TOptionsForm::FontComboChange() {
  const int entry = Selected(Control(IDC_OPTIONS_FONT));
  if (entry < 0) return;
  // The inverse of LoadControls' selection: entry 1 gives size 9.
  settings_.FontSize = 8 + entry;
  host_.FontSizeChanged();
}

LRESULT TOptionsForm::Notify(const NMHDR& header) {
  switch (header.idFrom) {
    case IDC_OPTIONS_PAGES:
      if (header.code == TCN_SELCHANGE)
        ShowPage(static_cast<int>(Item(IDC_OPTIONS_PAGES).Send(TCM_GETCURSEL)));
      break;
    case IDC_OPTIONS_SHADING:
      if (header.code == LVN_ITEMCHANGED && !filling_) {
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
        // LVN_ITEMCHANGED also reports selection and focus; only a change in the state image bits
        // is a click on a check box.
        if ((change.uChanged & LVIF_STATE) && ((change.uNewState ^ change.uOldState) & LVIS_STATEIMAGEMASK))
          OptionsListBoxClickCheck(change.iItem);
      }
      break;
    case IDC_OPTIONS_WEB_LIST:
      if (header.code == LVN_ITEMCHANGED && !filling_) {
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
        // Only a row becoming selected counts; deselection and repeated notices for a row already
        // selected are ignored.
        if ((change.uChanged & LVIF_STATE) && (change.uNewState & LVIS_SELECTED) &&
            !(change.uOldState & LVIS_SELECTED))
          WEBListBoxSelectItem();
      }
      break;
    case IDC_OPTIONS_WEB_UPDOWN:
      if (header.code == UDN_DELTAPOS) {
        UpDownChangingEx(reinterpret_cast<const NMUPDOWN&>(header).iDelta > 0);
        return TRUE;  // the value never changes: only the direction counts
      }
      break;
  }
  return 0;
}

void TOptionsForm::PageControlDrawTab(const DRAWITEMSTRUCT& item) {
  const bool active = (item.itemState & ODS_SELECTED) != 0;
  win::TBrush brush(CreateSolidBrush(active ? ActiveTab : White));
  FillRect(item.hDC, &item.rcItem, brush.Get());
  // Without a valid tab index only the background is painted.
  if (static_cast<int>(item.itemID) < 0) return;
  char caption[64] = {};
  TCITEMA tab{};
  tab.mask = TCIF_TEXT;
  tab.pszText = caption;
  // Captions longer than the buffer are cut, and ETO_CLIPPED keeps the text inside the tab's
  // rectangle.
  tab.cchTextMax = sizeof caption;
  Item(IDC_OPTIONS_PAGES).Send(TCM_GETITEMA, item.itemID, reinterpret_cast<LPARAM>(&tab));
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, RGB(0, 0, 0));
  RECT clip = item.rcItem;
  ExtTextOutA(item.hDC, item.rcItem.left + 4, item.rcItem.top + 2, ETO_CLIPPED, &clip, caption,
              static_cast<UINT>(strlen(caption)), nullptr);
}

INT_PTR TOptionsForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NOTIFY:
      // A dialog procedure's return value only says whether the message was handled, so the
      // notification's own result goes through DWLP_MSGRESULT.
      SetWindowLongPtrA(Handle(), DWLP_MSGRESULT, Notify(*reinterpret_cast<const NMHDR*>(lParam)));
      return TRUE;
    case WM_DRAWITEM:
      // For WM_DRAWITEM wParam is the control id; only the owner-drawn tabs are drawn here.
      if (wParam != IDC_OPTIONS_PAGES) break;
      PageControlDrawTab(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
  }
  return TDialog::HandleMessage(message, wParam, lParam);
}

}  // namespace tarvolin
