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

bool ButtonDown(HWND toolBar, int id) {
  return SendMessageA(toolBar, TB_ISBUTTONCHECKED, id, 0) != 0;
}

// The keys the list handles even while the box has them.
bool ForwardedKey(WPARAM key, bool suggestionsOpen) {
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

int TMainForm::SelectedCategory() const {
  if (ButtonDown(SearchToolBar, idAppsToolButton)) return ccExecutables;
  if (ButtonDown(SearchToolBar, idDocsToolButton)) return ccFiles;
  if (ButtonDown(SearchToolBar, idTasksToolButton)) return ccTasks;
  if (ButtonDown(SearchToolBar, idWEBToolButton)) return ccWeb;
  return ccAll;
}

std::string TMainForm::EditText() const {
  int length = GetWindowTextLengthA(Edit);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  GetWindowTextA(Edit, text.data(), length + 1);
  text.resize(static_cast<size_t>(length));
  return text;
}

void TMainForm::SetEditText(const std::string& text) {
  SetWindowTextA(Edit, text.c_str());
}

void TMainForm::EditChange(bool forced) {
  HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_APPSTARTING));
  int category = SelectedCategory();
  if (category != ccWeb) {
    std::string text = EditText();
    if (text.empty())
      Engine->Search(EmptyQuery, category, sdNew);
    else if (forced || CompareTextIgnoreCase(text, LastQuery) != 0)
      Engine->Search(text, category, sdNew);
    LastQuery = text;
  }
  SetCursor(old);
}

bool TMainForm::EditKeyDown(WPARAM key) {
  bool suggestionsOpen = SendMessageA(Edit, CB_GETDROPPEDSTATE, 0, 0) != 0;
  if (key == VK_RETURN && GetWindowTextLengthA(Edit) > 0) AddToHistory();
  if (ForwardedKey(key, suggestionsOpen)) {
    LPARAM scan = static_cast<LPARAM>(MapVirtualKeyA(static_cast<UINT>(key), 0)) << 16;
    PostMessageA(Listbox, WM_KEYDOWN, key, scan);
    PostMessageA(Listbox, WM_KEYUP, key, scan | static_cast<LPARAM>(0xC0000000));
    return true;
  }
  if (key == VK_ESCAPE && !suggestionsOpen) {
    HideMainWindow(true);
    return true;
  }
  return false;
}

bool TMainForm::EditKeyPress(WPARAM ch) {
  if (ch == VK_RETURN && SelectedCategory() == ccWeb) {
    std::string address = CheckedWebAddress();
    if (!address.empty()) OpenWebAddress(address + UrlEncode(AnsiToUtf8(EditText())));
  }
  return ch == VK_RETURN || ch == VK_ESCAPE;
}

// The histories live in memory until the settings file keeps them.
void TMainForm::SelectHistorySection(const std::string& section) {
  histories_[historySection_] = HistoryList;
  historySection_ = section;
  HistoryList = histories_[section];
  SendMessageA(Edit, CB_RESETCONTENT, 0, 0);
  for (const std::string& entry : HistoryList)
    SendMessageA(Edit, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
}

void TMainForm::AddToHistory() {
  std::string text = EditText();
  if (text.size() < 5) return;
  for (auto entry = HistoryList.begin(); entry != HistoryList.end(); ++entry)
    if (CompareTextIgnoreCase(*entry, text) == 0) {
      std::string kept = *entry;
      HistoryList.erase(entry);
      HistoryList.push_back(kept);
      return;
    }
  if (HistoryList.size() == 100) {
    LRESULT oldest = SendMessageA(Edit, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                  reinterpret_cast<LPARAM>(HistoryList.front().c_str()));
    if (oldest != CB_ERR) SendMessageA(Edit, CB_DELETESTRING, static_cast<WPARAM>(oldest), 0);
    HistoryList.erase(HistoryList.begin());
  }
  HistoryList.push_back(text);
  SendMessageA(Edit, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

std::string TMainForm::CheckedWebAddress() const {
  return webAddress_;
}

std::string TMainForm::WebAddressOf(int id) const {
  return id == 0 ? webAddress_ : std::string();
}

void TMainForm::OpenWebAddress(const std::string& address) {
  std::string browser = GetAssociatedProgram("c:\\a.htm");
  if (!browser.empty())
    ExecuteFile(browser, address, "", "", false, false);
  else
    ExecuteFile(address, "", "", "", false, false);
}

void TMainForm::CategoryButtonClick(int button) {
  SendMessageA(SearchToolBar, TB_CHECKBUTTON, button, TRUE);
  if (button == idWEBToolButton) {
    if (editTag_ != 2) {
      PostMessageA(window_, WM_SEARCH_CLEAR, 0, 0);
      SelectHistorySection("WebHistory");
      SetEditText("");
    }
    editTag_ = 2;
    SetFocus(Edit);
    return;
  }
  int group = button == idTasksToolButton ? 1 : 0;
  if (editTag_ != group) {
    SelectHistorySection(group == 1 ? "TaskHistory" : "History");
    SetEditText("");
    PostMessageA(window_, WM_SEARCH_CLEAR, 0, 0);
  } else {
    EditChange(true);
  }
  editTag_ = group;
  SetFocus(Edit);
}

void TMainForm::SearchToolButtonClick() {
  if (SelectedCategory() == ccWeb) {
    PostMessageA(EditBox, WM_KEYDOWN, VK_RETURN, 0);
    PostMessageA(EditBox, WM_CHAR, VK_RETURN, 0);
    PostMessageA(EditBox, WM_KEYUP, VK_RETURN, static_cast<LPARAM>(0xC0000000));
  } else {
    EditChange(true);
  }
  SetFocus(Edit);
}

void TMainForm::HideToolButtonClick() {
  Settings.HideAutomatically = !Settings.HideAutomatically;
  SendMessageA(SearchToolBar, TB_CHECKBUTTON, idHideToolButton, Settings.HideAutomatically);
}

// The other program copies its selection into a clipboard emptied of text,
// and gets its own clipboard text back afterwards.
void TMainForm::SearchWebForSelection(int id) {
  TClipboardText saved = ReadClipboardText(application_);
  if (!saved.Unicode.empty()) WriteClipboardText(application_, CF_UNICODETEXT, "");
  if (!saved.Ansi.empty()) WriteClipboardText(application_, CF_TEXT, "");
  auto key = [](BYTE vk, DWORD flags) {
    keybd_event(vk, static_cast<BYTE>(MapVirtualKeyA(vk, 0)), flags, 0);
  };
  key(VK_CONTROL, KEYEVENTF_KEYUP);
  key(VK_MENU, KEYEVENTF_KEYUP);
  key(VK_CONTROL, 0);
  key('C', 0);
  key('C', KEYEVENTF_KEYUP);
  key(VK_CONTROL, KEYEVENTF_KEYUP);
  Sleep(100);
  TClipboardText copied = ReadClipboardText(application_);
  std::string text = JoinSelectionLines(copied.Unicode);
  std::string address = WebAddressOf(id);
  if (!address.empty()) OpenWebAddress(address + UrlEncode(text));
  if (!saved.Unicode.empty()) WriteClipboardText(application_, CF_UNICODETEXT, saved.Unicode);
  if (!saved.Ansi.empty()) WriteClipboardText(application_, CF_TEXT, saved.Ansi);
}

LRESULT CALLBACK TMainForm::EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                     DWORD_PTR data) noexcept {
  auto* form = reinterpret_cast<TMainForm*>(data);
  try {
    switch (message) {
      case WM_KEYDOWN:
        if (form->EditKeyDown(wParam)) return 0;
        break;
      case WM_CHAR:
        if (form->EditKeyPress(wParam)) return 0;
        break;
      case WM_GETDLGCODE: return DLGC_WANTALLKEYS | DefSubclassProc(window, message, wParam, lParam);
    }
  } catch (...) {
    return 0;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace tarvolin
