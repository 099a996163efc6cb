/*
 * Implements the processor affinity dialog and its two helper windows. TCheckListBox subclasses
 * the owner-drawn list box, keeps a state and an enabled flag per row in two vectors indexed like
 * the list box rows, draws rows on the reflected WM_DRAWITEM and toggles them on click, double
 * click or space. TDynamicHintWindow creates its pop-up on the first ShowText and loses it on
 * HideHint. TSetCPUAffinityForm fills one row per processor from CurrentMask, grays and disables
 * the reserved row, ties the track bar position to the number of checked rows, and on OK turns the
 * checked rows into Mask.
 */
#include "SetProcessorAffinity.h"

#include <commctrl.h>
#include <windowsx.h>

#include "win/DialogLayout.h"
#include "win/Guards.h"
#include "win/Messages.h"
#include "win/resource.h"

namespace tarvolin {
namespace {

constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Blue = RGB(0, 0, 255);
constexpr int RowHeight = 18;
constexpr int CheckSize = 13;
constexpr char HintClass[] = "TarvolinDynamicHint";

}  // namespace

void TCheckListBox::AddRow(const std::string& text, TState state) {
  // The vectors grow before LB_ADDSTRING so a draw raised by the add already finds the row within
  // Count.
  states_.push_back(state);
  enabled_.push_back(true);
  View().Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void TCheckListBox::SetState(int row, TState state) noexcept {
  states_[static_cast<size_t>(row)] = state;
  RECT r;
  // Only that row's rectangle is repainted, and nothing when the list box cannot give one.
  if (View().Send(LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r)) != LB_ERR)
    InvalidateRect(Handle(), &r, FALSE);
}

std::vector<bool> TCheckListBox::CheckedRows() const {
  std::vector<bool> checked;
  // A grayed row counts as unchecked, so the grayed reserved row adds nothing to Mask.
  for (TState state : states_) checked.push_back(state == TState::Checked);
  return checked;
}

int TCheckListBox::RowAt(int x, int y) const noexcept {
  const LRESULT hit = View().Send(LB_ITEMFROMPOINT, 0, MAKELPARAM(x, y));
  const int row = LOWORD(hit);
  // A non-zero high word means the point lies outside the client area; that and an index past the
  // last row both give -1.
  return HIWORD(hit) == 0 && row < Count() ? row : -1;
}

std::string TCheckListBox::RowText(int row) const {
  std::string text(static_cast<size_t>(View().Send(LB_GETTEXTLEN, static_cast<WPARAM>(row))), '\0');
  View().Send(LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
  return text;
}

void TCheckListBox::Toggle(int row) {
  // Rejects -1 (LB_GETCURSEL with no selection), rows past the end and disabled rows such as the
  // reserved one.
  if (row < 0 || row >= Count() || !RowEnabled(row)) return;
  SetState(row, State(row) == TState::Checked ? TState::Unchecked : TState::Checked);
}

LRESULT TCheckListBox::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_REFLECT + WM_DRAWITEM: DrawRow(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
    case WM_LBUTTONDOWN: {
      // The box toggles as in any check list; the rest of the row selects.
      const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
      const int row = RowAt(x, y);
      RECT r{};
      if (row != -1) View().Send(LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
      // The box spans CheckSize pixels from 2 in, so x within 17 pixels of the row's left edge
      // counts as the box; break rather than return lets the list box select the row as well.
      if (row != -1 && x < r.left + CheckSize + 4) Toggle(row);
      break;
    }
    case WM_LBUTTONDBLCLK: Toggle(RowAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))); break;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE) {
        Toggle(static_cast<int>(View().Send(LB_GETCURSEL)));
        return 0;
      }
      break;
    case WM_CHAR:
      // The space already toggled on WM_KEYDOWN; swallowing its character keeps the list box from
      // handling it as typed text too.
      if (wParam == ' ') return 0;
      break;
    case WM_MOUSEMOVE:
      if (OnMouseMove) OnMouseMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      break;
  }
  return TWindow::HandleMessage(message, wParam, lParam);
}

void TCheckListBox::DrawRow(const DRAWITEMSTRUCT& item) const {
  // itemID is -1 when focus is drawn on an empty list; such items and any beyond the rows are not
  // drawn.
  if (item.itemID == static_cast<UINT>(-1) || static_cast<int>(item.itemID) >= Count()) return;
  const int row = static_cast<int>(item.itemID);
  // The row's own colours whether or not it is selected: what uses the
  // processor matters more than the selection.
  COLORREF back = White, fore = RGB(0, 0, 0);
  // Reserved wins over used: a reserved processor whose bit is in UsedMask is still drawn red.
  if (row == ReservedCPU) {
    back = Red;
    fore = White;
  } else if (UsedMask & ProcessorBit(row)) {
    back = Blue;
    fore = White;
  }
  HDC dc = item.hDC;
  RECT r = item.rcItem;
  SetBkColor(dc, back);
  ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
  // With 18-pixel rows and 13-pixel boxes the box starts (18 - 13) / 2 = 2 pixels below the row's
  // top.
  RECT box{r.left + 2, r.top + (r.bottom - r.top - CheckSize) / 2, 0, 0};
  box.right = box.left + CheckSize;
  box.bottom = box.top + CheckSize;
  UINT state = DFCS_BUTTONCHECK | DFCS_FLAT;
  if (State(row) == TState::Checked) state |= DFCS_CHECKED;
  if (State(row) == TState::Grayed) state |= DFCS_BUTTON3STATE | DFCS_CHECKED | DFCS_INACTIVE;
  DrawFrameControl(dc, &box, DFC_BUTTON, state);
  RECT text = r;
  text.left = box.right + 4;
  SetTextColor(dc, fore);
  SetBkMode(dc, TRANSPARENT);
  const std::string caption = RowText(row);
  DrawTextA(dc, caption.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) DrawFocusRect(dc, &r);
}

void TDynamicHintWindow::ShowText(HWND owner, const std::string& text) {
  // Created on first use and again after each HideHint has destroyed it.
  if (!Handle()) {
    RegisterClass(HintClass, reinterpret_cast<HBRUSH>(COLOR_INFOBK + 1), CS_SAVEBITS);
    win::TCreateParams params;
    params.ClassName = HintClass;
    params.Style = WS_POPUP | WS_BORDER;
    params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
    params.Parent = owner;
    params.X = params.Y = params.Width = params.Height = 0;
    if (!Create(params)) return;
  }
  text_ = text;
  // Measured with the same font and wrapping as OnPaint, at width 200, so DT_CALCRECT returns the
  // height the wrapped text needs; the block releases the DC before the move.
  RECT r{0, 0, 200, 0};
  {
    win::TWindowDC dc(Handle());
    win::TSelection font(dc.DC(), GetStockObject(DEFAULT_GUI_FONT));
    DrawTextA(dc.DC(), text_.c_str(), -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  }
  POINT at{};
  GetCursorPos(&at);
  // The extra 8 and 6 pixels leave room for OnPaint's 3 and 2 pixel insets on each side; the hint
  // sits 16 pixels right of and below the pointer.
  SetWindowPos(Handle(), HWND_TOPMOST, at.x + 16, at.y + 16, r.right + 8, r.bottom + 6,
               SWP_NOACTIVATE | SWP_SHOWWINDOW);
  View().Invalidate();
}

bool TDynamicHintWindow::OnPaint(HDC dc, const RECT&) {
  RECT r = View().ClientRect();
  FillRect(dc, &r, GetSysColorBrush(COLOR_INFOBK));
  win::TSelection font(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
  SetBkMode(dc, TRANSPARENT);
  InflateRect(&r, -3, -2);
  DrawTextA(dc, text_.c_str(), -1, &r, DT_WORDBREAK | DT_NOPREFIX);
  return true;
}

TSetCPUAffinityForm::TSetCPUAffinityForm()
    : TDialog(IDD_SET_CPU_AFFINITY),
      white_(CreateSolidBrush(White)),
      red_(CreateSolidBrush(Red)),
      blue_(CreateSolidBrush(Blue)) {}

bool TSetCPUAffinityForm::OnInit() {
  win::SizeAndCentre(Handle(), 372, 321);
  CheckListBox.Subclass(GetDlgItem(Handle(), IDC_AFFINITY_LIST));
  CheckListBox.OnMouseMove = [this](int x, int y) { CheckListBoxMouseMove(x, y); };
  TrackBar = GetDlgItem(Handle(), IDC_AFFINITY_TRACKBAR);
  const win::TWindowView list = CheckListBox.View();
  list.Send(LB_SETITEMHEIGHT, 0, RowHeight);
  const RECT client = list.ClientRect();
  // Half the client width per column, so a multi-column list box shows two columns of rows.
  list.Send(LB_SETCOLUMNWIDTH, static_cast<WPARAM>(client.right / 2));
  // Each row starts from its bit of CurrentMask: with CurrentMask 5 and 4 processors, CPU0 and
  // CPU2 start checked.
  for (int k = 0; k < Processors; ++k)
    CheckListBox.AddRow("CPU" + std::to_string(k), CurrentMask & ProcessorBit(k)
                                                       ? TCheckListBox::TState::Checked
                                                       : TCheckListBox::TState::Unchecked);
  CheckListBox.ReservedCPU = ReservedRow(ReservedCPU, Processors);
  CheckListBox.UsedMask = UsedMask;

  trackBarTip_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0,
                                 0, Handle(), nullptr, GetModuleHandleA(nullptr), nullptr);
  TOOLINFOA tool{};
  tool.cbSize = sizeof tool;
  // TTF_IDISHWND makes uId the track bar's window handle; TTF_SUBCLASS lets the tooltip take that
  // window's mouse messages itself.
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = Handle();
  tool.uId = reinterpret_cast<UINT_PTR>(TrackBar);
  tool.lpszText = const_cast<char*>("");
  SendMessageA(trackBarTip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  FormShow();
  return true;
}

void TSetCPUAffinityForm::FormShow() {
  const TTrackBarScale scale = TrackBarScale(CheckListBox.Count(), CheckListBox.ReservedCPU);
  SendMessageA(TrackBar, TBM_SETRANGE, TRUE, MAKELPARAM(0, scale.Maximum));
  SendMessageA(TrackBar, TBM_SETPAGESIZE, 0, 1);
  SetItemText(IDC_AFFINITY_MIN, scale.MinLabel);
  SetItemText(IDC_AFFINITY_MED, scale.MedLabel);
  SetItemText(IDC_AFFINITY_MAX, scale.MaxLabel);
  int checked = 0;
  // Checked rows are counted before the reserved row is grayed below, so a reserved processor set
  // in CurrentMask still counts here.
  for (bool on : CheckListBox.CheckedRows()) checked += on ? 1 : 0;
  // Cleared around TBM_SETPOS so a scroll message raised while the code sets the position does not
  // re-check rows at random.
  trackBarChangeAttached_ = false;
  SendMessageA(TrackBar, TBM_SETPOS, TRUE, checked);
  trackBarChangeAttached_ = true;
  SetTrackBarHint(static_cast<int>(SendMessageA(TrackBar, TBM_GETPOS, 0, 0)));
  if (const int reserved = CheckListBox.ReservedCPU; reserved != -1) {
    CheckListBox.SetState(reserved, TCheckListBox::TState::Grayed);
    CheckListBox.SetRowEnabled(reserved, false);
  }
}

void TSetCPUAffinityForm::SetTrackBarHint(int position) {
  trackBarHint_ = std::to_string(position);
  TOOLINFOA tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = Handle();
  tool.uId = reinterpret_cast<UINT_PTR>(TrackBar);
  tool.lpszText = trackBarHint_.data();
  SendMessageA(trackBarTip_, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
}

void TSetCPUAffinityForm::TrackBarChange() {
  const int position = static_cast<int>(SendMessageA(TrackBar, TBM_GETPOS, 0, 0));
  std::vector<bool> checked = CheckListBox.CheckedRows();
  // CheckRandomRows gets the current checks, the enabled rows, the target count and a picker
  // returning a uniform index in 0..n-1 from random_.
  CheckRandomRows(checked, CheckListBox.EnabledRows(), position,
                  [this](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); });
  // Disabled rows are skipped, so the reserved row keeps its grayed state.
  for (int k = 0; k < CheckListBox.Count(); ++k)
    if (CheckListBox.RowEnabled(k))
      CheckListBox.SetState(k, checked[static_cast<size_t>(k)] ? TCheckListBox::TState::Checked
                                                               : TCheckListBox::TState::Unchecked);
  SetTrackBarHint(position);
}

void TSetCPUAffinityForm::CheckListBoxMouseMove(int x, int y) {
  const int row = CheckListBox.RowAt(x, y);
  if (row == -1) {
    Hint.HideHint();
    return;
  }
  Hint.ShowText(Handle(), ProcessorHint(CheckListBox.RowText(row), row, Uses));
}

bool TSetCPUAffinityForm::OnOK() {
  const std::vector<bool> checked = CheckListBox.CheckedRows();
  bool any = false;
  // A row counts only when it is both checked and enabled.
  for (int k = 0; k < CheckListBox.Count(); ++k)
    any = any || (checked[static_cast<size_t>(k)] && CheckListBox.RowEnabled(k));
  if (!any) {
    MessageBoxA(Handle(), "The process must have affinity with at least one processor.", "Error",
                MB_OK | MB_ICONERROR | MB_SYSTEMMODAL);
    return false;
  }
  Mask = MaskOfRows(checked);
  Hint.HideHint();
  return true;
}

INT_PTR TSetCPUAffinityForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_VSCROLL:
      if (reinterpret_cast<HWND>(lParam) == TrackBar && trackBarChangeAttached_ &&
          LOWORD(wParam) != TB_ENDTRACK) {
        TrackBarChange();
        return TRUE;
      }
      break;
    // Moves over the list go to the list; one reaching the dialog means the pointer left the rows,
    // so the hint goes.
    case WM_MOUSEMOVE: Hint.HideHint(); break;
    case WM_CTLCOLORDLG: return reinterpret_cast<INT_PTR>(white_.Get());
    case WM_CTLCOLORSTATIC: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
      // The legend squares take the red and blue of reserved and used rows; other statics draw on
      // white to match the dialog.
      if (id == IDC_AFFINITY_RESERVED_SQUARE) return reinterpret_cast<INT_PTR>(red_.Get());
      if (id == IDC_AFFINITY_USED_SQUARE) return reinterpret_cast<INT_PTR>(blue_.Get());
      SetBkColor(dc, White);
      return reinterpret_cast<INT_PTR>(white_.Get());
    }
    case WM_DESTROY: Hint.HideHint(); break;
  }
  return TDialog::HandleMessage(message, wParam, lParam);
}

}  // namespace tarvolin
