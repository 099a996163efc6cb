/*
 * Lists the processes the context's launched-process register still holds and lets the user set
 * the affinity of the selected one. OnInit builds three columns, fills rows_ from the pruned
 * register and selects the first row. Each list item's lParam is its index in rows_, which
 * AffinityButtonClick reads back to reach the row's duplicated handle, ask for a mask and apply
 * it. WM_SIZE reruns LayOut, which keeps the list above a bottom strip holding the two buttons.
 */
#include "Processes.h"

#include <commctrl.h>

#include "win/CommonControls.h"
#include "win/DialogLayout.h"
#include "win/resource.h"

namespace tarvolin {
namespace {

constexpr int MinimumWidth = 250;
constexpr int PanelHeight = 41;

}  // namespace

TProcessesForm::TProcessesForm(const TAffinityContext& context) : TDialog(IDD_PROCESSES), context_(context) {}

bool TProcessesForm::OnInit() {
  win::SizeAndCentre(Handle(), 581, 347);
  ListView = GetDlgItem(Handle(), IDC_PROCESSES_LIST);
  SendMessageA(ListView, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  win::AddListViewColumn(ListView, 0, "Name", 150);
  win::AddListViewColumn(ListView, 1, "PID", 60);
  win::AddListViewColumn(ListView, 2, "Description", 330);
  FillRows();
  const RECT client = View().ClientRect();
  LayOut(client.right, client.bottom);
  FormShow();
  return true;
}

void TProcessesForm::FillRows() {
  // Without a register the list stays empty.
  if (!context_.Processes) return;
  PruneLaunchedProcesses(*context_.Processes);
  for (const TLaunchedProcess& entry : context_.Processes->Entries()) {
    // If DuplicateHandle fails, copy stays null and the row gets an empty handle, which
    // AffinityButtonClick refuses.
    HANDLE copy = nullptr;
    DuplicateHandle(GetCurrentProcess(), entry.Handle.Get(), GetCurrentProcess(), &copy, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    rows_.push_back({entry.Name, entry.Description, GetProcessId(entry.Handle.Get()), win::THandle(copy)});
  }
  for (size_t i = 0; i < rows_.size(); ++i) {
    const int row = static_cast<int>(i);
    LVITEMA item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = row;
    item.pszText = const_cast<char*>(rows_[i].Name.c_str());
    // The index into rows_ travels with the item, so the row is found from the item itself.
    item.lParam = static_cast<LPARAM>(i);
    SendMessageA(ListView, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    win::SetListViewCell(ListView, row, 1, std::to_string(rows_[i].ProcessId));
    win::SetListViewCell(ListView, row, 2, rows_[i].Description);
  }
}

void TProcessesForm::FormShow() {
  // Selecting row 0 lets the button act at once; an empty list selects nothing.
  if (rows_.empty()) return;
  LVITEMA item{};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageA(ListView, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
}

void TProcessesForm::AffinityButtonClick() {
  const int selected =
      static_cast<int>(SendMessageA(ListView, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  if (selected < 0) return;
  LVITEMA item{};
  item.mask = LVIF_PARAM;
  item.iItem = selected;
  SendMessageA(ListView, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
  const size_t index = static_cast<size_t>(item.lParam);
  if (index >= rows_.size() || !rows_[index].Process) return;
  HANDLE process = rows_[index].Process.Get();
  // The copy carries this window's handle as Owner while context_ keeps its own.
  TAffinityContext context = context_;
  context.Owner = Handle();
  const TAffinityChoice choice = AskProcessorAffinity(context, true, process);
  // A cancelled choice or an empty mask leaves the process as it was.
  if (!choice.Cancelled && choice.Mask != 0) ApplyProcessorAffinity(context, process, choice.Mask);
}

bool TProcessesForm::OnCommand(int id, int code, HWND) {
  if (id != IDC_PROCESSES_AFFINITY || code != BN_CLICKED) return false;
  AffinityButtonClick();
  return true;
}

void TProcessesForm::LayOut(int width, int height) {
  MoveWindow(ListView, 0, 0, width, height - PanelHeight, TRUE);
  const RECT button = Item(IDC_PROCESSES_AFFINITY).Bounds();
  const int buttonWidth = button.right - button.left, buttonHeight = button.bottom - button.top;
  // Buttons are centred in the bottom PanelHeight strip: a client 300 high with 25-high buttons
  // gives top 259 + 8 = 267. Both take the Affinity button's size, 8 pixels in from the left and
  // right edges.
  const int top = height - PanelHeight + (PanelHeight - buttonHeight) / 2;
  Item(IDC_PROCESSES_AFFINITY).Move(8, top, buttonWidth, buttonHeight);
  Item(IDCANCEL).Move(width - 8 - buttonWidth, top, buttonWidth, buttonHeight);
}

INT_PTR TProcessesForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      // WM_SIZE can arrive before OnInit has found the list; the null check skips layout then.
      if (ListView) LayOut(LOWORD(lParam), HIWORD(lParam));
      return TRUE;
    case WM_GETMINMAXINFO:
      reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize.x = MinimumWidth;
      return TRUE;
  }
  return TDialog::HandleMessage(message, wParam, lParam);
}

}  // namespace tarvolin
