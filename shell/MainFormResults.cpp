// The results list: filled and cleared by the search thread's messages,
// paged by the navigation buttons, driven by keys and mouse buttons.
#include <windows.h>

#include <commctrl.h>
#include <windowsx.h>

#include "engine/SearchCore.h"
#include "shell/TextRules.h"
#include "shell/engineunit.h"

namespace tarvolin {
namespace {

constexpr int IconColumn = 40;

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string::size_type start = 0;
  for (;;) {
    std::string::size_type end = text.find("\r\n", start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return lines;
    start = end + 2;
  }
}

}  // namespace

int TMainForm::SelectedRow() const {
  LRESULT row = SendMessageA(Listbox, LB_GETCURSEL, 0, 0);
  return row == LB_ERR ? -1 : static_cast<int>(row);
}

std::vector<std::string> TMainForm::RowLines(int row) const {
  LRESULT length = SendMessageA(Listbox, LB_GETTEXTLEN, row, 0);
  if (length == LB_ERR) return {};
  std::string text(static_cast<size_t>(length) + 1, '\0');
  SendMessageA(Listbox, LB_GETTEXT, row, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return SplitLines(text);
}

TApplicationInfo* TMainForm::RowRecord(int row) const {
  LRESULT data = SendMessageA(Listbox, LB_GETITEMDATA, row, 0);
  return data == LB_ERR ? nullptr : reinterpret_cast<TApplicationInfo*>(data);
}

// Deleting a row frees its record and icon (WM_DELETEITEM).
void TMainForm::ClearResults(LPARAM lParam) {
  SendMessageA(Listbox, WM_SETREDRAW, FALSE, 0);
  for (int row = static_cast<int>(SendMessageA(Listbox, LB_GETCOUNT, 0, 0)) - 1; row >= 0; --row)
    SendMessageA(Listbox, LB_DELETESTRING, row, 0);
  SendMessageA(Listbox, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(Listbox, nullptr, TRUE);
  LastQuery.clear();
  if (lParam == 0) {
    EnableNavigate(NavigateNext, nextArmed_, false);
    EnableNavigate(NavigatePrevious, previousArmed_, false);
    statusCaption_.clear();
    SetWindowTextA(NavigatePanel, "");
    InvalidateRect(NavigatePanel, nullptr, FALSE);
    EnableWindow(ScheduleSelected, FALSE);
  }
}

void TMainForm::AddResult(WPARAM wParam, bool onTop) {
  TApplicationInfoPtr info = TakeApplicationInfo(wParam);
  insertedLines_ = static_cast<UINT>(SplitLines(info->Text).size());
  LRESULT row = SendMessageA(Listbox, LB_INSERTSTRING, onTop ? 0 : static_cast<WPARAM>(-1),
                             reinterpret_cast<LPARAM>(info->Text.c_str()));
  if (row == LB_ERR || row == LB_ERRSPACE) return;
  SendMessageA(Listbox, LB_SETITEMDATA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(info.release()));
}

void TMainForm::SearchFinished() {
  if (SendMessageA(Listbox, LB_GETCOUNT, 0, 0) <= 0) return;
  SendMessageA(Listbox, LB_SETCURSEL, 0, 0);
  EnableWindow(ScheduleSelected, TRUE);
}

void TMainForm::EnableNavigate(HWND button, bool& armed, bool enable) {
  EnableWindow(button, enable);
  armed = enable;
}

void TMainForm::ShowStatus(WPARAM wParam) {
  TApplicationInfoPtr info = TakeApplicationInfo(wParam);
  statusCaption_ = info->Text;
  SetWindowTextA(NavigatePanel, statusCaption_.c_str());
  InvalidateRect(NavigatePanel, nullptr, FALSE);
  EnableNavigate(NavigateNext, nextArmed_, info->HasNext());
  EnableNavigate(NavigatePrevious, previousArmed_, info->HasPrevious());
  if (!info->HasNext() || !info->HasPrevious()) EnableWindow(ScheduleSelected, FALSE);
}

// A click before the page arrives finds the button disarmed: one page turns.
void TMainForm::NavigateClick(bool next) {
  SetFocus(Edit);  // typing goes on in the box
  bool& armed = next ? nextArmed_ : previousArmed_;
  if (!armed) return;
  int category = SelectedCategory();
  if (category == ccWeb) category = ccAll;
  std::string text = EditText();
  if (text.empty()) return;
  armed = false;
  Engine->Search(text, category, next ? sdNext : sdPrevious);
}

void TMainForm::PressNavigateButton(bool next) {
  HWND button = next ? NavigateNext : NavigatePrevious;
  if (!IsWindowEnabled(button)) return;
  SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
  SendMessageA(button, WM_LBUTTONUP, MK_LBUTTON, MAKELPARAM(1, 1));
}

bool TMainForm::ListboxKeyDown(WPARAM key) {
  int selected = SelectedRow();
  switch (key) {
    case VK_RETURN:
      if (selected != -1) OpenItem(selected, "", 0);
      return true;
    case VK_ESCAPE: HideMainWindow(true); return true;
    case VK_PRIOR: PressNavigateButton(false); return true;
    case VK_NEXT: PressNavigateButton(true); return true;
    case VK_F2:
      if (selected != -1 && SelectedCategory() != ccTasks) {
        std::vector<std::string> lines = RowLines(selected);
        if (lines.size() >= 3) ExecuteFile(FolderOf(lines[2]), "", "", "explore", false, false);
      }
      return true;
  }
  return false;
}

// The pointer follows the keyboard's selection.
void TMainForm::ListboxKeyUp(WPARAM key) {
  if (key != VK_UP && key != VK_DOWN) return;
  int selected = SelectedRow();
  RECT row{};
  if (selected < 0 ||
      SendMessageA(Listbox, LB_GETITEMRECT, selected, reinterpret_cast<LPARAM>(&row)) == LB_ERR)
    return;
  POINT target{row.left + 20, row.top + (row.bottom - row.top) / 2};
  ClientToScreen(Listbox, &target);
  POINT cursor{};
  GetCursorPos(&cursor);
  RECT frame{};
  GetWindowRect(Handle(), &frame);
  if (cursor.x >= frame.left + 2 && cursor.x <= frame.right)
    SetCursorPos(cursor.x, target.y);
  else
    SetCursorPos(target.x, target.y);
}

void TMainForm::ListboxMouseDown(int button, int x, int y) {
  LRESULT hit = SendMessageA(Listbox, LB_ITEMFROMPOINT, 0, MAKELPARAM(x, y));
  if (HIWORD(hit) != 0) return;
  int row = LOWORD(hit);
  SendMessageA(Listbox, LB_SETCURSEL, row, 0);
  std::vector<std::string> lines = RowLines(row);
  if (lines.size() >= 3) {
    if (button == VK_LBUTTON) {
      EnableWindow(ScheduleSelected, TRUE);
    } else if (button == VK_MBUTTON) {
      ExecuteFile(FolderOf(lines[2]), "", "", "explore", false, false);
    } else if (button == VK_RBUTTON) {
      std::string path = lines[2];
      std::string::size_type applet = path.find(",@");
      if (applet != std::string::npos) path.erase(applet);
      ShowShellContextMenu(path, x, y);
    }
  }
  SetFocus(Edit);
}

void TMainForm::ListboxDblClick() {
  int selected = SelectedRow();
  if (selected < 0) return;
  if (GetWindowTextLengthA(Edit) > 0) AddToHistory();
  OpenItem(selected, "", 0);
}

LRESULT CALLBACK TMainForm::ListboxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                        DWORD_PTR data) noexcept {
  auto* form = reinterpret_cast<TMainForm*>(data);
  try {
    switch (message) {
      case WM_KEYDOWN:
        if (form->ListboxKeyDown(wParam)) return 0;
        break;
      case WM_KEYUP: {
        LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        form->ListboxKeyUp(wParam);
        return result;
      }
      case WM_MOUSEMOVE: form->ListboxMouseMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); break;
      case WM_LBUTTONDOWN:
      case WM_MBUTTONDOWN:
      case WM_RBUTTONDOWN: {
        LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        int button = message == WM_LBUTTONDOWN   ? VK_LBUTTON
                     : message == WM_MBUTTONDOWN ? VK_MBUTTON
                                                 : VK_RBUTTON;
        form->ListboxMouseDown(button, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return result;
      }
    }
  } catch (...) {
    return 0;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

void TMainForm::MeasureResult(MEASUREITEMSTRUCT* item) {
  HDC dc = GetDC(Listbox);
  HGDIOBJ old = SelectObject(dc, font_.Get());
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(Listbox, dc);
  item->itemHeight = static_cast<UINT>(metrics.tmHeight) * insertedLines_ + 10;
}

// Name in blue, description in black, path in green; the matched parts
// of each line in bold.
void TMainForm::DrawResult(const DRAWITEMSTRUCT* item) {
  HDC dc = item->hDC;
  RECT rect = item->rcItem;
  bool selected = (item->itemState & ODS_SELECTED) != 0;
  FillRect(dc, &rect, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  if (static_cast<int>(item->itemID) < 0) return;
  std::vector<std::string> lines = RowLines(static_cast<int>(item->itemID));
  auto* record = reinterpret_cast<TApplicationInfo*>(item->itemData);
  int height = rect.bottom - rect.top;
  if (record && record->Icon) {
    int size = stored_.DisplayIcons == 0 ? 32 : 16;
    DrawIconEx(dc, rect.left + 2 + (IconColumn - 2 - size) / 2, rect.top + (height - size) / 2,
               static_cast<HICON>(record->Icon), size, size, 0, nullptr, DI_NORMAL);
  }
  SetBkMode(dc, TRANSPARENT);
  static const COLORREF LineColors[] = {RGB(0, 0, 255), RGB(0, 0, 0), RGB(0x40, 0x80, 0x40)};
  int band = lines.empty() ? 0 : (height - 6) / static_cast<int>(lines.size());
  HGDIOBJ old = SelectObject(dc, font_.Get());
  for (size_t i = 0; i < lines.size(); ++i) {
    SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : LineColors[i < 2 ? i : 2]);
    TMark mark{};
    if (record) mark = i == 0 ? record->NameMark : i == 1 ? record->DescriptionMark : record->PathMark;
    const std::string& line = lines[i];
    size_t start = mark.Start ? std::min<size_t>(mark.Start - 1u, line.size()) : line.size();
    size_t end =
        mark.Start ? std::min<size_t>(std::max<size_t>(mark.End, mark.Start) - 1u, line.size()) : line.size();
    int x = rect.left + 2 + IconColumn;
    int y = rect.top + 3 + band * static_cast<int>(i);
    struct TPart {
      size_t from, to;
      HFONT font;
    } parts[] = {{0, start, font_.Get()}, {start, end, boldFont_.Get()}, {end, line.size(), font_.Get()}};
    for (const TPart& part : parts) {
      if (part.to <= part.from) continue;
      SelectObject(dc, part.font);
      int count = static_cast<int>(part.to - part.from);
      TextOutA(dc, x, y, line.c_str() + part.from, count);
      SIZE size{};
      GetTextExtentPoint32A(dc, line.c_str() + part.from, count, &size);
      x += size.cx;
    }
  }
  SelectObject(dc, old);
}

}  // namespace tarvolin
