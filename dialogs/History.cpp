/*
 * Runs the history manager on a white background. OnInit fills the list box from Items, and the
 * two buttons delete rows from the list box only. OnOK reads the rows that remain back into Items;
 * until then Items is untouched.
 */
#include "History.h"

#include "win/DialogLayout.h"
#include "win/resource.h"

namespace tarvolin {

THistoryForm::THistoryForm() : TDialog(IDD_HISTORY), white_(CreateSolidBrush(RGB(255, 255, 255))) {}

bool THistoryForm::OnInit() {
  win::SizeAndCentre(Handle(), 371, 274);
  const win::TWindowView list = Item(IDC_HISTORY_LIST);
  for (const std::string& entry : Items) list.Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
  return true;
}

bool THistoryForm::OnOK() {
  const win::TWindowView list = Item(IDC_HISTORY_LIST);
  const int count = static_cast<int>(list.Send(LB_GETCOUNT));
  std::vector<std::string> rows;
  for (int i = 0; i < count; ++i) {
    // Each row is read at its own length, so rows of any length come back whole.
    std::string row(static_cast<size_t>(list.Send(LB_GETTEXTLEN, i)), '\0');
    list.Send(LB_GETTEXT, i, reinterpret_cast<LPARAM>(row.data()));
    rows.push_back(std::move(row));
  }
  Items = std::move(rows);
  return true;
}

bool THistoryForm::OnCommand(int id, int code, HWND) {
  if (code != BN_CLICKED) return false;
  if (id == IDC_HISTORY_DELETE_SELECTED)
    ButtonDeleteSelectedClick();
  else if (id == IDC_HISTORY_DELETE_ALL)
    ButtonDeleteAllClick();
  else
    return false;
  return true;
}

void THistoryForm::ButtonDeleteSelectedClick() {
  const win::TWindowView list = Item(IDC_HISTORY_LIST);
  if (list.Send(LB_GETCOUNT) <= 0 || list.Send(LB_GETSELCOUNT) <= 0) return;  // no current row
  // Walking from the last row down keeps the indices of rows not yet visited valid while selected
  // ones are deleted.
  for (int i = static_cast<int>(list.Send(LB_GETCOUNT)) - 1; i >= 0; --i)
    if (list.Send(LB_GETSEL, i) > 0) list.Send(LB_DELETESTRING, i);
}

void THistoryForm::ButtonDeleteAllClick() {
  Item(IDC_HISTORY_LIST).Send(LB_RESETCONTENT);
}

INT_PTR THistoryForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // Returning the white brush paints the dialog's background; static controls get the same brush
    // and background colour below, and the note alone is drawn in the highlight colour.
    case WM_CTLCOLORDLG: return reinterpret_cast<INT_PTR>(white_.Get());
    case WM_CTLCOLORSTATIC: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetBkColor(dc, RGB(255, 255, 255));
      if (GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) == IDC_HISTORY_NOTE)
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHT));
      return reinterpret_cast<INT_PTR>(white_.Get());
    }
  }
  return TDialog::HandleMessage(message, wParam, lParam);
}

}  // namespace tarvolin
