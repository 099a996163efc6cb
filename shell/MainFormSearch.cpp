// The search box: every change is a request to the engine in the chosen
// category; the keys that move through results go on to the list.
#include <windows.h>

#include <commctrl.h>

#include "core/AnsiText.h"
#include "engine/SearchCore.h"
#include "shell/Clipboard.h"
#include "shell/TextRules.h"
#include "shell/engineunit.h"
#include "tasks/SystemActions.h"
#include "win/Messages.h"

namespace tarvolin {
namespace {

// TB_ISBUTTONCHECKED returns nonzero for a checked button.
bool ButtonDown(HWND toolBar, int id) {
  return SendMessageA(toolBar, TB_ISBUTTONCHECKED, id, 0) != 0;
}

// The keys the list handles even while the box has them.
bool ForwardedKey(WPARAM key, bool suggestionsOpen) {
  // Arrows, Enter, Insert and F2 go to the list only while the suggestion list is closed; while it
  // is open, they stay with the box. Page keys always go to the list.
  switch (key) {
    case VK_DOWN:
    case VK_UP:
    case VK_RETURN:
    case VK_INSERT:
    case VK_F2: return !suggestionsOpen;
    case VK_NEXT:
    case VK_PRIOR: return true;
  }
  return false;
}

}  // namespace

// The first checked button in this order decides the category. With none of the four checked, the
// category is ccAll.
int TMainForm::SelectedCategory() const {
  if (ButtonDown(SearchToolBar, idAppsToolButton)) return ccExecutables;
  if (ButtonDown(SearchToolBar, idDocsToolButton)) return ccFiles;
  if (ButtonDown(SearchToolBar, idTasksToolButton)) return ccTasks;
  if (ButtonDown(SearchToolBar, idWEBToolButton)) return ccWeb;
  return ccAll;
}

std::string TMainForm::EditText() const {
  int length = GetWindowTextLengthA(Edit);
  // The buffer has room for the terminator that GetWindowTextA writes, given length + 1 as its
  // size; the resize drops that terminator.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  GetWindowTextA(Edit, text.data(), length + 1);
  text.resize(static_cast<size_t>(length));
  return text;
}

void TMainForm::SetEditText(const std::string& text) {
  SetWindowTextA(Edit, text.c_str());
}

void TMainForm::EditChange(bool forced) {
  // While editDetached_ is set, changes to the box send no request.
  if (editDetached_) return;
  HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_APPSTARTING));
  int category = SelectedCategory();
  // The web category never searches as the user types; EditKeyPress opens the address on Enter
  // instead.
  if (category != ccWeb) {
    std::string text = EditText();
    // An empty box always sends EmptyQuery. Other text is sent only when forced or when it differs
    // from LastQuery ignoring case, so "Note" typed after "note" sends nothing.
    if (text.empty())
      Engine->Search(EmptyQuery, category, sdNew);
    else if (forced || CompareTextIgnoreCase(text, LastQuery) != 0)
      Engine->Search(text, category, sdNew);
    // LastQuery follows the box even when no request was sent.
    LastQuery = text;
  }
  SetCursor(old);
}

bool TMainForm::EditKeyDown(WPARAM key) {
  // Alt and a letter clicks the tool bar's button underlining it. The box
  // would hand the character on as a menu key, which finds no menu and
  // beeps: it goes.
  bool alt = GetKeyState(VK_MENU) < 0 && GetKeyState(VK_CONTROL) >= 0;
  if (alt && key >= '0' && key <= 'Z' && ToolBarAccelerator(static_cast<char>(key))) {
    MSG character;
    // Takes the pending WM_SYSCHAR for this key out of the box's queue, so it is never handed on.
    PeekMessageA(&character, EditBox, WM_SYSCHAR, WM_SYSCHAR, PM_REMOVE);
    return true;
  }
  bool suggestionsOpen = editControl_.SuggestionListVisible();
  // Enter with text in the box records it in the history before the key goes on to the list.
  if (key == VK_RETURN && GetWindowTextLengthA(Edit) > 0) AddToHistory();
  if (ForwardedKey(key, suggestionsOpen)) {
    // The scan code sits in bits 16 to 23 of the key message's lParam. The key-up copy also sets
    // bits 30 and 31, which mark the key as previously down and being released.
    LPARAM scan = static_cast<LPARAM>(MapVirtualKeyA(static_cast<UINT>(key), 0)) << 16;
    PostMessageA(Listbox, WM_KEYDOWN, key, scan);
    PostMessageA(Listbox, WM_KEYUP, key, scan | static_cast<LPARAM>(0xC0000000));
    return true;
  }
  // With the suggestion list open, Escape is left to the box; with it closed, Escape hides the
  // window.
  if (key == VK_ESCAPE && !suggestionsOpen) {
    HideMainWindow(true);
    return true;
  }
  return false;
}

// In the web category, Enter opens the checked command's address with the box's text appended,
// converted to UTF-8 and URL-encoded. Returning true consumes Enter and Escape characters in every
// category.
bool TMainForm::EditKeyPress(WPARAM ch) {
  if (ch == VK_RETURN && SelectedCategory() == ccWeb) {
    std::string address = CheckedWebAddress();
    if (!address.empty()) OpenWebAddress(address + UrlEncode(AnsiToUtf8(EditText())));
  }
  return ch == VK_RETURN || ch == VK_ESCAPE;
}

// A history that cannot be saved stays in memory; the next save tries again.
void TMainForm::SelectHistorySection(const std::string& section) {
  // Any std::exception from the history is swallowed, so switching category always goes on.
  try {
    history_.Select(settingsFile_, section, *this);
  } catch (const std::exception&) {
  }
}

void TMainForm::AddToHistory() {
  history_.Add(EditText(), *this);
}

void TMainForm::SetItems(const std::vector<std::string>& items) {
  // The drop-down list is emptied, then refilled in the order of items.
  SendMessageA(Edit, CB_RESETCONTENT, 0, 0);
  for (const std::string& item : items) AddItem(item);
}

void TMainForm::AddItem(const std::string& text) {
  SendMessageA(Edit, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void TMainForm::RemoveItem(const std::string& text) {
  // A start index of -1 searches the whole list; only the first exact match is deleted.
  LRESULT at =
      SendMessageA(Edit, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
  if (at != CB_ERR) SendMessageA(Edit, CB_DELETESTRING, static_cast<WPARAM>(at), 0);
}

void TMainForm::SelectText(const std::string& text) {
  SetEditText(text);
}

std::string TMainForm::CheckedWebAddress() const {
  // An out-of-range Checked value gives an empty address, which callers take as no web command.
  if (webMenu_.Checked < 0 || webMenu_.Checked >= static_cast<int>(webMenu_.Items.size())) return {};
  return webMenu_.Items[static_cast<size_t>(webMenu_.Checked)].Data.Address;
}

std::string TMainForm::WebAddressOf(int id) const {
  for (const TWebMenuItem& item : webMenu_.Items)
    if (item.Id == id && !item.IsSeparator()) return item.Data.Address;
  return {};
}

void TMainForm::LoadWebMenu() {
  webMenu_ = ::tarvolin::LoadWebMenu(DataFolder + "webmenu.ini");
  BuildWebPopupMenu();
  for (const TWebMenuItem& item : webMenu_.Items)
    if (!item.IsSeparator() && item.ShortCut != 0) RegisterGlobalHotkey(item.ShortCut, item.Id, true);
}

// The pop-up menu mirrors the items: at start and after each change in the
// Options dialog.
void TMainForm::BuildWebPopupMenu() {
  // Reset replaces the previous menu handle, so a rebuild starts from an empty menu.
  WebPopupMenu.Reset(CreatePopupMenu());
  // At most idWebCommandLast - idWebCommandFirst + 1 items are added. Each item's command id is
  // idWebCommandFirst plus its position, which ShowWebMenu turns back into a position.
  for (size_t i = 0; i < webMenu_.Items.size() && i <= idWebCommandLast - idWebCommandFirst; ++i) {
    const TWebMenuItem& item = webMenu_.Items[i];
    if (item.IsSeparator()) {
      AppendMenuA(WebPopupMenu.Get(), MF_SEPARATOR, 0, nullptr);
      continue;
    }
    UINT flags = MF_STRING | (static_cast<int>(i) == webMenu_.Checked ? MF_CHECKED : 0);
    AppendMenuA(WebPopupMenu.Get(), flags, idWebCommandFirst + i, item.Caption.c_str());
  }
}

// The status bar shows what the checked command searches.
void TMainForm::EnterWebMode() {
  // editTag_ holds the history group: 0 for the general categories, 1 for Tasks, 2 for web.
  // Entering web from another group clears the results, switches the history section and empties
  // the box; re-entering web keeps them.
  if (editTag_ != 2) {
    PostMessageA(Handle(), WM_SEARCH_CLEAR, 0, 0);
    SelectHistorySection("WebHistory");
    SetEditText("");
  }
  editTag_ = 2;
  SendMessageA(SearchToolBar, TB_CHECKBUTTON, idWEBToolButton, TRUE);
  if (webMenu_.Checked >= 0) {
    const TWebMenuItem& item = webMenu_.Items[static_cast<size_t>(webMenu_.Checked)];
    std::string caption;
    // Accelerator marks are left out of the caption, so "&Maps" shows as "Maps".
    for (char c : item.Caption)
      if (c != '&') caption += c;
    SetStatusText(caption + " (" + item.Data.Description + ")");
  }
}

void TMainForm::WebCommandClick(int position) {
  // A position outside the items changes nothing.
  if (position < 0 || position >= static_cast<int>(webMenu_.Items.size())) return;
  // Every item is unchecked first, so exactly one item ends up checked.
  for (size_t i = 0; i < webMenu_.Items.size(); ++i)
    CheckMenuItem(WebPopupMenu.Get(), idWebCommandFirst + static_cast<UINT>(i), MF_BYCOMMAND | MF_UNCHECKED);
  CheckMenuItem(WebPopupMenu.Get(), idWebCommandFirst + static_cast<UINT>(position),
                MF_BYCOMMAND | MF_CHECKED);
  webMenu_.Checked = position;
  EnterWebMode();
}

void TMainForm::ShowWebMenu() {
  EnterWebMode();
  RECT button{};
  SendMessageA(SearchToolBar, TB_GETRECT, idWEBToolButton, reinterpret_cast<LPARAM>(&button));
  POINT at{button.left, button.bottom};
  ClientToScreen(SearchToolBar, &at);
  // The menu drops from the web button's lower-left corner. TPM_RETURNCMD returns the chosen
  // command instead of posting it; 0 means the menu was dismissed.
  UINT command =
      TrackPopupMenu(WebPopupMenu.Get(), TPM_RETURNCMD | TPM_LEFTBUTTON, at.x, at.y, 0, Handle(), nullptr);
  if (command) WebCommandClick(static_cast<int>(command) - idWebCommandFirst);
  SetFocus(Edit);
}

void TMainForm::OpenWebAddress(const std::string& address) {
  // Looks up the program associated with an .htm path and runs it with the address as its
  // parameter. With no such program, the address itself goes to ExecuteFile.
  std::string browser = GetAssociatedProgram("c:\\a.htm");
  if (!browser.empty())
    ExecuteFile(browser, address, "", "", false, false);
  else
    ExecuteFile(address, "", "", "", false, false);
}

void TMainForm::CategoryButtonClick(int button) {
  SendMessageA(SearchToolBar, TB_CHECKBUTTON, button, TRUE);
  if (button == idWEBToolButton) {
    ShowWebMenu();
    return;
  }
  // Tasks use group 1 and the other non-web categories group 0. A change of group switches history
  // section, empties the box, shows the hint and posts a results clear; within the same group, the
  // search is run again.
  int group = button == idTasksToolButton ? 1 : 0;
  if (editTag_ != group) {
    SelectHistorySection(group == 1 ? "TaskHistory" : "History");
    SetEditText("");
    SetStatusText(SearchHint);
    PostMessageA(Handle(), WM_SEARCH_CLEAR, 0, 0);
  } else {
    EditChange(true);
  }
  editTag_ = group;
  SetFocus(Edit);
}

void TMainForm::SearchToolButtonClick() {
  if (SelectedCategory() == ccWeb) {
    // The message loop translates the key into its character, which opens
    // the address; a character posted as well would open it twice.
    PostMessageA(EditBox, WM_KEYDOWN, VK_RETURN, 0);
    // The key-up lParam sets bits 30 and 31, marking the key as previously down and being
    // released.
    PostMessageA(EditBox, WM_KEYUP, VK_RETURN, static_cast<LPARAM>(0xC0000000));
  } else {
    EditChange(true);
  }
  SetFocus(Edit);
}

void TMainForm::HideToolButtonClick() {
  // The button's checked state is set from the new value, so the two always agree.
  Settings.HideAutomatically = !Settings.HideAutomatically;
  SendMessageA(SearchToolBar, TB_CHECKBUTTON, idHideToolButton, Settings.HideAutomatically);
}

// The other program copies its selection into a clipboard emptied of text,
// and gets its own clipboard text back afterwards.
void TMainForm::SearchWebForSelection(int id) {
  TClipboardText saved = ReadClipboardText(application_);
  // Only the formats that held text are emptied; the same formats are restored at the end.
  if (!saved.Unicode.empty()) WriteClipboardText(application_, CF_UNICODETEXT, "");
  if (!saved.Ansi.empty()) WriteClipboardText(application_, CF_TEXT, "");
  auto key = [](BYTE vk, DWORD flags) {
    keybd_event(vk, static_cast<BYTE>(MapVirtualKeyA(vk, 0)), flags, 0);
  };
  // Control and Alt are released first, so that only Control is down when C is pressed.
  key(VK_CONTROL, KEYEVENTF_KEYUP);
  key(VK_MENU, KEYEVENTF_KEYUP);
  key(VK_CONTROL, 0);
  key('C', 0);
  key('C', KEYEVENTF_KEYUP);
  key(VK_CONTROL, KEYEVENTF_KEYUP);
  // Waits 100 ms for the other program to place its selection on the clipboard before reading it.
  Sleep(100);
  TClipboardText copied = ReadClipboardText(application_);
  // The copied lines are joined into one search text before encoding.
  std::string text = JoinSelectionLines(copied.Unicode);
  std::string address = WebAddressOf(id);
  if (!address.empty()) OpenWebAddress(address + UrlEncode(text));
  if (!saved.Unicode.empty()) WriteClipboardText(application_, CF_UNICODETEXT, saved.Unicode);
  if (!saved.Ansi.empty()) WriteClipboardText(application_, CF_TEXT, saved.Ansi);
}

}  // namespace tarvolin
