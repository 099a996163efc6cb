// The results list: filled and cleared by the search thread's messages,
// paged by the navigation buttons, driven by keys and mouse buttons.
#include <windows.h>

#include <commctrl.h>
#include <windowsx.h>

#include "engine/SearchCore.h"
#include "scheduler/Scheduler.h"
#include "shell/TextRules.h"
#include "shell/engineunit.h"

namespace tarvolin {
// Turns LB_ERR, which the list box returns when no row is selected, into -1, so that callers test
// one value only.
int TMainForm::SelectedRow() const {
  LRESULT row = SendMessageA(Listbox, LB_GETCURSEL, 0, 0);
  return row == LB_ERR ? -1 : static_cast<int>(row);
}

// Returns the row's text split into lines, or an empty vector for a row that does not exist.
// Callers take lines[2] as the item's path and check for at least three lines first.
std::vector<std::string> TMainForm::RowLines(int row) const {
  LRESULT length = SendMessageA(Listbox, LB_GETTEXTLEN, row, 0);
  if (length == LB_ERR) return {};
  // One extra byte leaves room for the terminator that LB_GETTEXT writes; the resize below drops
  // it again.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  SendMessageA(Listbox, LB_GETTEXT, row, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return SplitLines(text);
}

// The item data is the record that AddResult attached to the row. The row still owns it, so the
// pointer is valid only until that row is deleted.
TApplicationInfo* TMainForm::RowRecord(int row) const {
  LRESULT data = SendMessageA(Listbox, LB_GETITEMDATA, row, 0);
  return data == LB_ERR ? nullptr : reinterpret_cast<TApplicationInfo*>(data);
}

// Deleting a row frees its record and icon (WM_DELETEITEM).
void TMainForm::ClearResults(LPARAM lParam) {
  // Redrawing is switched off while the rows go one by one, so the list repaints once, at the
  // InvalidateRect below, and not after every deletion.
  SendMessageA(Listbox, WM_SETREDRAW, FALSE, 0);
  // Rows are deleted from the last one upward, so the indexes of the rows still waiting never
  // shift.
  for (int row = static_cast<int>(SendMessageA(Listbox, LB_GETCOUNT, 0, 0)) - 1; row >= 0; --row)
    SendMessageA(Listbox, LB_DELETESTRING, row, 0);
  SendMessageA(Listbox, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(Listbox, nullptr, TRUE);
  // With LastQuery empty, EditChange sends the next text even when it matches the query before the
  // clear.
  LastQuery.clear();
  // A zero lParam is a full clear that also disarms both page buttons, blanks the status caption
  // and disables scheduling. A nonzero lParam removes only the rows.
  if (lParam == 0) {
    EnableNavigate(NavigateNext, nextArmed_, false);
    EnableNavigate(NavigatePrevious, previousArmed_, false);
    statusCaption_.clear();
    SetWindowTextA(NavigatePanel, "");
    InvalidateRect(NavigatePanel, nullptr, FALSE);
    EnableWindow(ScheduleSelected, FALSE);
  }
}

// The record is inserted at index 0 when onTop is set, otherwise with index -1. If InsertItem
// fails and returns a negative index, ownership is not released and the record stays with info.
void TMainForm::AddResult(WPARAM wParam, bool onTop) {
  TApplicationInfoPtr info = TakeApplicationInfo(wParam);
  // The row owns its record from here; deleting the row frees it.
  if (listControl_.InsertItem(onTop ? 0 : -1, info->Text, info.get()) >= 0) info.release();
}

void TMainForm::SearchFinished() {
  // An empty result keeps the selection and the Schedule button as they are.
  if (SendMessageA(Listbox, LB_GETCOUNT, 0, 0) <= 0) return;
  SendMessageA(Listbox, LB_SETCURSEL, 0, 0);
  EnableWindow(ScheduleSelected, TRUE);
}

// The armed flag is kept next to the window state, so NavigateClick can ignore clicks made while
// the button is meant to be off.
void TMainForm::EnableNavigate(HWND button, bool& armed, bool enable) {
  EnableWindow(button, enable);
  armed = enable;
}

void TMainForm::ShowStatus(WPARAM wParam) {
  TApplicationInfoPtr info = TakeApplicationInfo(wParam);
  statusCaption_ = info->Text;
  SetWindowTextA(NavigatePanel, statusCaption_.c_str());
  InvalidateRect(NavigatePanel, nullptr, FALSE);
  // Each page button follows what the status record reports: Next is armed only if HasNext,
  // Previous only if HasPrevious.
  EnableNavigate(NavigateNext, nextArmed_, info->HasNext());
  EnableNavigate(NavigatePrevious, previousArmed_, info->HasPrevious());
  // Scheduling stays enabled only when the record reports both a next and a previous page.
  if (!info->HasNext() || !info->HasPrevious()) EnableWindow(ScheduleSelected, FALSE);
}

// A click before the page arrives finds the button disarmed: one page turns.
void TMainForm::NavigateClick(bool next) {
  SetFocus(Edit);  // typing goes on in the box
  bool& armed = next ? nextArmed_ : previousArmed_;
  if (!armed) return;
  int category = SelectedCategory();
  // Paging in the web category asks the engine for all categories instead.
  if (category == ccWeb) category = ccAll;
  std::string text = EditText();
  // With an empty box no request is made, and the button stays armed.
  if (text.empty()) return;
  // The button is disarmed before the request, and ShowStatus arms it again when the new page's
  // status arrives.
  armed = false;
  Engine->Search(text, category, next ? sdNext : sdPrevious);
}

void TMainForm::PressNavigateButton(bool next) {
  HWND button = next ? NavigateNext : NavigatePrevious;
  if (!IsWindowEnabled(button)) return;
  // A button press is replayed at client point (1,1), so Page Up and Page Down take the same path
  // as a mouse click. Disabled buttons are skipped above.
  SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
  SendMessageA(button, WM_LBUTTONUP, MK_LBUTTON, MAKELPARAM(1, 1));
}

// Returns true for every key it handles, so the caller skips default handling. Enter is swallowed
// even when no row is selected.
bool TMainForm::ListboxKeyDown(WPARAM key) {
  int selected = SelectedRow();
  switch (key) {
    case VK_RETURN:
      if (selected != -1) OpenItem(selected, "", 0);
      return true;
    case VK_ESCAPE: HideMainWindow(true); return true;
    case VK_PRIOR: PressNavigateButton(false); return true;
    case VK_NEXT: PressNavigateButton(true); return true;
    case VK_INSERT:
      if (IsWindowEnabled(ScheduleSelected)) ScheduleSelectedClick();
      return true;
    case VK_F2:
      // F2 opens the folder of the row's path with the "explore" verb, except in the Tasks
      // category.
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
  // The target is 20 pixels in from the row's left edge, at its vertical middle. For example, a
  // row with top 40 and bottom 60 gives client y 50.
  POINT target{row.left + 20, row.top + (row.bottom - row.top) / 2};
  ClientToScreen(Listbox, &target);
  POINT cursor{};
  GetCursorPos(&cursor);
  RECT frame{};
  GetWindowRect(Handle(), &frame);
  // When the pointer is already over the window's horizontal span, starting 2 pixels inside the
  // left edge, only its height changes. Otherwise it jumps onto the row.
  if (cursor.x >= frame.left + 2 && cursor.x <= frame.right)
    SetCursorPos(cursor.x, target.y);
  else
    SetCursorPos(target.x, target.y);
}

void TMainForm::ListboxMouseDown(int button, int x, int y) {
  LRESULT hit = SendMessageA(Listbox, LB_ITEMFROMPOINT, 0, MAKELPARAM(x, y));
  // A nonzero high word means the point lies below the last row; such clicks are ignored.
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
      // Anything from ",@" on is cut off before the shell menu is asked for. For example,
      // "x.cpl,@2" becomes "x.cpl".
      std::string::size_type applet = path.find(",@");
      if (applet != std::string::npos) path.erase(applet);
      ShowShellContextMenu(path, x, y);
    }
  }
  // Focus goes back to the box after every click on a row, so typing continues.
  SetFocus(Edit);
}

void TMainForm::ListboxDblClick() {
  int selected = SelectedRow();
  if (selected < 0) return;
  // A double-click records the current search text in the history before opening the row, but only
  // when the box is not empty.
  if (GetWindowTextLengthA(Edit) > 0) AddToHistory();
  OpenItem(selected, "", 0);
}

// The schedule properties dialog for the selected result.
void TMainForm::ScheduleSelectedClick() {
  int selected = SelectedRow();
  const TApplicationInfo* record = selected < 0 ? nullptr : RowRecord(selected);
  // Nothing happens when no row is selected or the row carries no record.
  if (!record) return;
  ScheduleSelectedItem(Handle(), schedules_, DataFolder, record->Kind, RowLines(selected), record->Command);
  SetFocus(Edit);
}

void TMainForm::ListboxMouse(UINT message, int x, int y) {
  switch (message) {
    case WM_MOUSEMOVE: ListboxMouseMove(x, y); break;
    case WM_LBUTTONDOWN: ListboxMouseDown(VK_LBUTTON, x, y); break;
    case WM_MBUTTONDOWN: ListboxMouseDown(VK_MBUTTON, x, y); break;
    case WM_RBUTTONDOWN: ListboxMouseDown(VK_RBUTTON, x, y); break;
  }
}

}  // namespace tarvolin
