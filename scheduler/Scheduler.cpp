/*
 * Runs the scheduler list window as a modal dialog over the shared schedule list. OnInit fills one
 * row per schedule under the list's lock. Add, edit and delete each change the list view row and
 * the schedule at the same index together, then save the whole list to the data folder. Buttons,
 * context menu, Enter and double-click all lead to the same three methods. ScheduleSelectedItem
 * reuses the properties dialog to add a once schedule for a search result without opening the list
 * window.
 */
#include "Scheduler.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

#include "SchedProp.h"
#include "ScheduleFile.h"
#include "ScheduleSystem.h"
#include "core/Errors.h"
#include "win/CommonControls.h"
#include "win/Guards.h"
#include "win/resource.h"

namespace tarvolin {
namespace {

constexpr int FormWidth = 710;
constexpr int FormHeight = 445;
constexpr int PanelWidth = 88;
constexpr int GlyphSize = 24;

enum TColumn { colTask, colSchedule, colNextRun, colStatus, colLastResult };

// The buttons' pictures: a green plus to add, a red cross to delete.
HIMAGELIST MakeGlyph(bool plus) {
  // Each list holds a single 24 by 24 image. The bitmap is filled with magenta first, and that
  // colour turns transparent because the same colour is given as the mask when the image is added.
  HIMAGELIST list = ImageList_Create(GlyphSize, GlyphSize, ILC_COLOR24 | ILC_MASK, 1, 0);
  win::TWindowDC screen;
  win::TMemoryDC dc(CreateCompatibleDC(screen.DC()));
  win::TBitmap bitmap(CreateCompatibleBitmap(screen.DC(), GlyphSize, GlyphSize));
  {
    win::TSelection selectBitmap(dc.Get(), bitmap.Get());
    const COLORREF mask = RGB(255, 0, 255);
    win::TBrush background(CreateSolidBrush(mask));
    RECT all{0, 0, GlyphSize, GlyphSize};
    FillRect(dc.Get(), &all, background.Get());
    win::TPen pen(CreatePen(PS_SOLID, 5, plus ? RGB(40, 150, 60) : RGB(200, 40, 40)));
    win::TSelection selectPen(dc.Get(), pen.Get());
    if (plus) {
      MoveToEx(dc.Get(), GlyphSize / 2, 4, nullptr);
      LineTo(dc.Get(), GlyphSize / 2, GlyphSize - 4);
      MoveToEx(dc.Get(), 4, GlyphSize / 2, nullptr);
      LineTo(dc.Get(), GlyphSize - 4, GlyphSize / 2);
    } else {
      MoveToEx(dc.Get(), 6, 6, nullptr);
      LineTo(dc.Get(), GlyphSize - 6, GlyphSize - 6);
      MoveToEx(dc.Get(), GlyphSize - 6, 6, nullptr);
      LineTo(dc.Get(), 6, GlyphSize - 6);
    }
  }
  // Out of the device context: the list copies the bitmap.
  ImageList_AddMasked(list, bitmap.Get(), RGB(255, 0, 255));
  return list;
}

// The list keeps the change when saving fails; the save at exit tries again.
void SaveQuietly(const TScheduleList& list, const std::string& folder) {
  // Only ECoreError is swallowed; any other exception still reaches the caller.
  try {
    SaveSchedules(list, folder);
  } catch (const ECoreError&) {
  }
}

}  // namespace

const char* LastResultText(uint8_t lastResult) {
  switch (lastResult) {
    case lrSucceeded: return "OK";
    case lrFailed: return "Failed";
    default: return "Not Available";
  }
}

TSchedulerForm::TSchedulerForm(TScheduleList& list, std::string folder)
    : TDialog(IDD_SCHEDULER), list_(list), folder_(std::move(folder)) {}

bool TSchedulerForm::OnInit() {
  // Centres the window at a fixed outer size, unlike CentreWithClientSize, which sizes the client
  // area.
  SetWindowPos(Handle(), nullptr, (GetSystemMetrics(SM_CXSCREEN) - FormWidth) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - FormHeight) / 2, FormWidth, FormHeight,
               SWP_NOZORDER | SWP_NOACTIVATE);
  const int buttons[2] = {IDC_SCHEDULER_ADD, IDC_SCHEDULER_DELETE};
  for (int i = 0; i < 2; ++i) {
    // glyphs_ keeps both image lists alive as long as the form, since the buttons go on drawing
    // from them after BCM_SETIMAGELIST. The margins are left 2, top 4, right 2 and bottom 0.
    glyphs_[i].Reset(MakeGlyph(i == 0));
    BUTTON_IMAGELIST images{glyphs_[i].Get(), {2, 4, 2, 0}, BUTTON_IMAGELIST_ALIGN_TOP};
    Item(buttons[i]).Send(BCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&images));
  }
  // Nothing is selected yet; LVN_ITEMCHANGED enables the button once a row is.
  Item(IDC_SCHEDULER_DELETE).Enable(false);

  HWND listView = Item(IDC_SCHEDULER_LIST).Handle();
  ListView_SetExtendedListViewStyle(listView, LVS_EX_FULLROWSELECT);
  const struct {
    const char* Caption;
    int Width;
  } columns[] = {
      {"Task", 200}, {"Schedule", 100}, {"Next Run Time", 100}, {"Status", 60}, {"Last Result", 75}};
  for (int i = 0; i < 5; ++i) win::AddListViewColumn(listView, i, columns[i].Caption, columns[i].Width);
  // The firing step takes the same lock, so records do not change while rows are built; row i
  // shows record i.
  TScheduleList::TLock lock = list_.Lock();
  for (size_t i = 0; i < list_.Count(); ++i) {
    const TSchedule& schedule = *list_.At(i);
    ShowRow(static_cast<int>(i), schedule, LastResultText(schedule.LastResult));
  }
  RECT client;
  GetClientRect(Handle(), &client);
  // Places the controls for the current client size once here; WM_SIZE handles later changes.
  Layout(client.right, client.bottom);
  return true;
}

// Adds the row when it does not exist yet; a null lastResult keeps the
// column as it is.
void TSchedulerForm::ShowRow(int row, const TSchedule& schedule, const char* lastResult) {
  HWND listView = Item(IDC_SCHEDULER_LIST).Handle();
  const std::string name = FieldText(schedule.Name);
  // A row index at or past the count appends. The index the list view reports is used for the
  // remaining cells.
  if (row >= ListView_GetItemCount(listView)) {
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.pszText = const_cast<char*>(name.c_str());
    row = static_cast<int>(SendMessageA(listView, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
  } else {
    win::SetListViewCell(listView, row, colTask, name);
  }
  // DescribeSchedule reads the clock, so the next-run text reflects the moment the row is drawn.
  const TScheduleDescription description = DescribeSchedule(schedule);
  win::SetListViewCell(listView, row, colSchedule, description.Description);
  win::SetListViewCell(listView, row, colNextRun, NextRunText(description));
  win::SetListViewCell(listView, row, colStatus, description.Status);
  if (lastResult) win::SetListViewCell(listView, row, colLastResult, lastResult);
}

int TSchedulerForm::SelectedRow() const {
  return ListView_GetNextItem(Item(IDC_SCHEDULER_LIST).Handle(), -1, LVNI_SELECTED);
}

void TSchedulerForm::UpdateDeleteButton() {
  Item(IDC_SCHEDULER_DELETE).Enable(SelectedRow() >= 0);
}

void TSchedulerForm::Layout(int width, int height) {
  Item(IDC_SCHEDULER_ADD).Move(9, 8, 70, 50);
  Item(IDC_SCHEDULER_DELETE).Move(9, 64, 70, 50);
  Item(IDC_SCHEDULER_LIST).Move(PanelWidth, 0, width - PanelWidth, height);
}

void TSchedulerForm::AddButtonClick() {
  TSchedPropForm dialog;
  if (dialog.ShowModal(Handle()) != IDOK) return;
  TSchedule schedule = EmptySchedule();
  dialog.ScheduleFromDialog(schedule);
  // The row is shown and the record appended, both at the end, so row and record indices keep
  // matching; the last-result column starts as not available.
  ShowRow(ListView_GetItemCount(Item(IDC_SCHEDULER_LIST).Handle()), schedule, "Not available");
  list_.Add(schedule);
  SaveQuietly(list_, folder_);
}

void TSchedulerForm::EditSelected() {
  const int row = SelectedRow();
  TSchedule* schedule = list_.At(static_cast<size_t>(row));
  if (row < 0 || !schedule) return;
  TSchedPropForm dialog;
  dialog.LoadSchedule(*schedule);
  if (dialog.ShowModal(Handle()) != IDOK) return;
  // The dialog was modal on this thread: the record is still the row's.
  if (!list_.Contains(schedule)) return;
  dialog.ScheduleFromDialog(*schedule);
  ShowRow(row, *schedule, nullptr);
  SaveQuietly(list_, folder_);
}

void TSchedulerForm::DeleteButtonClick() {
  const int row = SelectedRow();
  if (row < 0) return;
  // Holds a name of up to ScheduleTextSize characters plus the terminator; ListView_GetItemText
  // cuts longer text to fit.
  char caption[ScheduleTextSize + 1] = "";
  ListView_GetItemText(Item(IDC_SCHEDULER_LIST).Handle(), row, colTask, caption, sizeof caption);
  const std::string question = std::string("Are you sure you want to delete task '") + caption + "'?";
  if (MessageBoxA(Handle(), question.c_str(), "Confirm", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  // The selected row is about to go, so the button is disabled here. The row and the record at the
  // same index are then removed together.
  Item(IDC_SCHEDULER_DELETE).Enable(false);
  ListView_DeleteItem(Item(IDC_SCHEDULER_LIST).Handle(), row);
  list_.Delete(static_cast<size_t>(row));
  SaveQuietly(list_, folder_);
}

void TSchedulerForm::ListViewContextMenu(LPARAM position) {
  POINT at{GET_X_LPARAM(position), GET_Y_LPARAM(position)};
  if (at.x == -1 && at.y == -1) {  // from the keyboard: under the selected row
    RECT row{};
    // With no selection, the menu appears under the first row.
    ListView_GetItemRect(Item(IDC_SCHEDULER_LIST).Handle(), std::max(SelectedRow(), 0), &row, LVIR_LABEL);
    at = {row.left, row.bottom};
    ClientToScreen(Item(IDC_SCHEDULER_LIST).Handle(), &at);
  }
  win::TMenu menu(CreatePopupMenu());
  AppendMenuA(menu.Get(), MF_STRING, IDM_SCHEDULER_DELETE, "Delete");
  AppendMenuA(menu.Get(), MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu.Get(), MF_STRING, IDM_SCHEDULER_PROPERTIES, "Properties");
  // The chosen item comes back as WM_COMMAND to this window, where OnCommand maps the two menu
  // ids.
  TrackPopupMenu(menu.Get(), TPM_RIGHTBUTTON, at.x, at.y, 0, Handle(), nullptr);
}

bool TSchedulerForm::OnOK() {
  // Enter on the list edits the selected schedule; the window stays.
  if (GetFocus() == Item(IDC_SCHEDULER_LIST).Handle()) EditSelected();
  return false;
}

bool TSchedulerForm::OnCommand(int id, int /*code*/, HWND /*control*/) {
  switch (id) {
    case IDC_SCHEDULER_ADD: AddButtonClick(); return true;
    case IDC_SCHEDULER_DELETE:
    case IDM_SCHEDULER_DELETE: DeleteButtonClick(); return true;
    case IDM_SCHEDULER_PROPERTIES: EditSelected(); return true;
    default: return false;
  }
}

INT_PTR TSchedulerForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      Layout(LOWORD(lParam), HIWORD(lParam));
      // The whole window is invalidated so the panel's edge is redrawn at the new height.
      InvalidateRect(Handle(), nullptr, TRUE);
      return TRUE;
    case WM_PAINT: {
      // The panel of the buttons, raised from the window.
      win::TPaint paint(Handle());
      // Only the left panel strip is painted; the list view covers the rest.
      RECT panel{0, 0, PanelWidth, View().ClientRect().bottom};
      DrawEdge(paint.DC(), &panel, BDR_RAISEDINNER, BF_RECT);
      return TRUE;
    }
    case WM_GETMINMAXINFO:
      // Keeps the window at least PanelWidth + 160 pixels wide and 200 pixels tall.
      reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = {PanelWidth + 160, 200};
      return TRUE;
    case WM_CONTEXTMENU:
      // wParam is the window clicked; context menus anywhere else go to the default handling.
      if (reinterpret_cast<HWND>(wParam) != Item(IDC_SCHEDULER_LIST).Handle()) break;
      ListViewContextMenu(lParam);
      return TRUE;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->idFrom != IDC_SCHEDULER_LIST) break;
      if (header->code == NM_DBLCLK) EditSelected();
      if (header->code == LVN_ITEMCHANGED) UpdateDeleteButton();
      // Both notifications also continue to the base handler.
      break;
    }
  }
  return TDialog::HandleMessage(message, wParam, lParam);
}

void ShowSchedulerWindow(HWND owner, TScheduleList& list, const std::string& folder) {
  TSchedulerForm form(list, folder);
  form.ShowModal(owner);
}

bool ScheduleSelectedItem(HWND owner, TScheduleList& list, const std::string& folder, int itemType,
                          const std::vector<std::string>& lines, const std::string& taskCommand) {
  if (lines.size() < 3) return false;
  TSchedPropForm dialog;
  std::string parameters;
  // A task shows its description and runs its command. An applet shows its name and passes its
  // path as parameters. Any other item shows its path with empty parameters.
  if (itemType == ItemTypeTask) {
    dialog.ExtraEntry = lines[1];
    parameters = taskCommand;
  } else if (itemType == ItemTypeApplet) {
    dialog.ExtraEntry = lines[0];
    parameters = lines[2];
  } else {
    dialog.ExtraEntry = lines[2];
  }
  dialog.Preselected = 6;
  dialog.Parameters = parameters;
  // Locked whenever the item supplied parameters, as a task with a non-empty command or an applet
  // with a path does.
  dialog.ParametersLocked = !parameters.empty();
  dialog.Recurrence = srOnce;
  if (dialog.ShowModal(owner) != IDOK) return false;
  TSchedule schedule = EmptySchedule();
  // The item type is set on the record here; Perform later chooses task, applet or launch by it.
  schedule.ItemType = static_cast<uint8_t>(itemType);
  dialog.ScheduleFromDialog(schedule);
  list.Add(schedule);
  SaveQuietly(list, folder);
  return true;
}

}  // namespace tarvolin
