// The Tools menu, shown by the "Tools" button and by the notification-area
// icon, and what its items open: the Options dialog, the scheduler, the
// process window, the About box. Also the tool bar's own menu.
#include <windows.h>

#include <commctrl.h>

#include "controls/About.h"
#include "dialogs/Processes.h"
#include "scheduler/Scheduler.h"
#include "shell/engineunit.h"
#include "tasks/SystemCalls.h"
#include "win/Messages.h"

namespace tarvolin {
namespace {

bool HasItem(HMENU menu, UINT id) {
  // GetMenuState returns (UINT)-1 when the menu has no item with this id.
  return GetMenuState(menu, id, MF_BYCOMMAND) != static_cast<UINT>(-1);
}

// Win32 menus have no hidden items: an item that is not to be seen is not
// in the menu.
void ShowItem(HMENU menu, UINT id, bool visible, UINT position, const char* text) {
  // Nothing is done when the item is already present or absent as wanted, so repeated calls never
  // add a duplicate.
  if (visible == HasItem(menu, id)) return;
  if (visible)
    InsertMenuA(menu, position, MF_BYPOSITION | MF_STRING, id, text);
  else
    DeleteMenu(menu, id, MF_BYCOMMAND);
}

// Counting from zero, Options is 0, the separator 1 and Scheduler 2, so index 3 puts the item
// right after Scheduler.
constexpr UINT AffinityMenuPosition = 3;  // after "Scheduler..."

}  // namespace

// Stop Indexing starts grayed until a run begins. The affinity and Exit items are not added here;
// ShowToolsMenu inserts them when they are to be seen.
void TMainForm::CreateToolsMenus() {
  PopupMenu.Reset(CreatePopupMenu());
  const HMENU menu = PopupMenu.Get();
  AppendMenuA(menu, MF_STRING, idOptionsMenu, "Options...");
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu, MF_STRING, idSchedulerMenu, "Scheduler...");
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu, MF_STRING, idIndexNow1Menu, "Index files now (Normal Mode)");
  AppendMenuA(menu, MF_STRING, idIndexNow2Menu, "Index files now (Fast Mode)");
  AppendMenuA(menu, MF_STRING | MF_GRAYED, idStopIndexingMenu, "Stop Indexing");
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu, MF_STRING, idAboutMenu, "About...");

  ToolBarPopupMenu.Reset(CreatePopupMenu());
  AppendMenuA(ToolBarPopupMenu.Get(), MF_STRING, idDisplayCaptionsMenu, "Display Captions");
}

// The messages of the timer, the indexing thread, the preview player and
// the tool bar's buttons and menu.
bool TMainForm::ToolsMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  // result stays 0 unless a case sets it. A false return leaves the message to the caller's other
  // handlers.
  result = 0;
  switch (message) {
    case WM_TIMER:
      // Only the housekeeping timer is handled; other timer ids go back to the caller.
      if (wParam != HousekeepingTimerId) return false;
      TimerTimer();
      return true;
    case WM_INDEXING_STARTED:
    case WM_INDEXING_ENDED: EnableIndexingMenus(message == WM_INDEXING_STARTED); return true;
    case WM_PLAYER_STARTED: WMPlayerStarted(); return true;
    case WM_PLAYER_ENDED: ShowMediaControls(false); return true;
    case WM_CONTEXTMENU:
      // Only context menus from the search tool bar are handled here.
      if (reinterpret_cast<HWND>(wParam) != SearchToolBar) return false;
      ShowToolBarMenu(lParam);
      return true;
    case WM_NOTIFY: {
      const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
      if (header.hwndFrom != SearchToolBar) return false;
      if (header.code == TBN_DROPDOWN &&
          reinterpret_cast<const NMTOOLBARA&>(header).iItem == idOptionsToolButton) {
        OptionsToolButtonDropDown();
        // TBDDRET_DEFAULT tells the tool bar that the drop-down was handled.
        result = TBDDRET_DEFAULT;
        return true;
      }
      // When the pointer enters the Options button, the next Tools menu opened from it leaves out
      // Exit. Returning false lets default processing go on.
      if (header.code == TBN_HOTITEMCHANGE &&
          reinterpret_cast<const NMTBHOTITEM&>(header).idNew == idOptionsToolButton)
        OptionsToolButtonMouseMove();
      return false;
    }
  }
  return false;
}

bool TMainForm::ToolsCommand(int id) {
  switch (id) {
    case idOptionsMenu: OptionsMenuClick(); return true;
    case idSchedulerMenu: SchedulerMenuClick(); return true;
    case idAffinityMenu: AffinityMenuClick(); return true;
    case idIndexNow1Menu: IndexNowMenuClick(imNormal); return true;
    case idIndexNow2Menu: IndexNowMenuClick(imFast); return true;
    case idStopIndexingMenu: StopIndexingMenuClick(); return true;
    case idAboutMenu: AboutMenuClick(); return true;
    case idExitMenu: ExitMenuClick(); return true;
    case idDisplayCaptionsMenu: DisplayCaptionsMenuClick(); return true;
  }
  // Ids outside these menus are left for the caller.
  return false;
}

// The chosen item comes back as WM_COMMAND, after the icon's or the
// button's message has been dealt with.
void TMainForm::ShowToolsMenu(POINT at, bool fromTray) {
  const HMENU menu = PopupMenu.Get();
  if (fromTray) {
    // Opening from the notification area shows Exit until the pointer next enters the Options
    // button. The window comes to the foreground so the menu closes when the user clicks
    // elsewhere.
    exitMenuVisible_ = true;
    SetForegroundWindow(Handle());
  }
  // The affinity item exists only on a multiprocessor machine.
  ShowItem(menu, idAffinityMenu, MultiProcessor, AffinityMenuPosition, "Set Processor Affinity...");
  // Exit goes after the last item, since the position is the current item count.
  ShowItem(menu, idExitMenu, exitMenuVisible_, GetMenuItemCount(menu), "Exit");
  TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, Handle(), nullptr);
  // The empty message after the menu closes lets a menu opened from the notification area dismiss
  // properly next time.
  PostMessageA(Handle(), WM_NULL, 0, 0);
}

void TMainForm::ShowTrayMenu() {
  POINT at{};
  GetCursorPos(&at);
  ShowToolsMenu(at, true);
}

void TMainForm::OptionsToolButtonDropDown() {
  RECT button{};
  SendMessageA(SearchToolBar, TB_GETRECT, idOptionsToolButton, reinterpret_cast<LPARAM>(&button));
  POINT at{button.left, button.bottom};
  ClientToScreen(SearchToolBar, &at);
  ShowToolsMenu(at, false);
}

void TMainForm::OptionsToolButtonMouseMove() {
  exitMenuVisible_ = false;
}

void TMainForm::ShowToolBarMenu(LPARAM position) {
  // The short casts keep negative coordinates on monitors left of or above the primary one.
  POINT at{static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
  // An lParam of -1 means the menu was asked for from the keyboard, so the pointer's position is
  // used instead.
  if (position == -1) GetCursorPos(&at);
  CheckMenuItem(ToolBarPopupMenu.Get(), idDisplayCaptionsMenu,
                MF_BYCOMMAND | (stored_.DisplayCaptions ? MF_CHECKED : MF_UNCHECKED));
  TrackPopupMenu(ToolBarPopupMenu.Get(), TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, Handle(), nullptr);
}

void TMainForm::OptionsMenuClick() {
  TOptionsForm form(*this, stored_, webMenu_);
  form.AffinitySupported = MultiProcessor && WindowsVersion().Nt;
  form.WebMenuFile = DataFolder + "webmenu.ini";
  // A cancelled dialog changes nothing here.
  if (form.ShowModal(Handle()) != IDOK) return;
  // The hotkey is unregistered and then registered again, so a key changed in the dialog takes
  // effect.
  RegisterGlobalHotkey(Settings.Hotkey, ActivationHotkeyId, false);
  RegisterGlobalHotkey(Settings.Hotkey, ActivationHotkeyId, true);
  Engine->SetResultsDisplay(Settings.Results, stored_.DisplayIcons);
  listControl_.ShowIcons = stored_.DisplayIcons;
  InvalidateRect(SearchToolBar, nullptr, TRUE);
  SaveAll();
}

void TMainForm::SchedulerMenuClick() {
  ShowSchedulerWindow(Handle(), schedules_, DataFolder);
}

void TMainForm::AffinityMenuClick() {
  // Finished processes are pruned before the process window lists them.
  PruneLaunchedProcesses(LaunchedProcesses);
  TProcessesForm form(AffinityContext());
  form.ShowModal(Handle());
}

void TMainForm::AboutMenuClick() {
  TAboutForm form;
  form.Version = "Version 1.6";
  form.ShowModal(Handle());
}

void TMainForm::ExitMenuClick() {
  // Destroying the main window ends the program's window.
  DestroyWindow(Handle());
}

void TMainForm::DisplayCaptionsMenuClick() {
  DisplayCaptions(!stored_.DisplayCaptions);
  SetFocus(Edit);
}

void TMainForm::ColorSchemeChanged() {
  ApplyColorScheme(Settings.ColorScheme);
}

void TMainForm::ShadingChanged() {
  listControl_.ShadedLines = stored_.ShadedLines;
  listControl_.ShadedIcons = stored_.ShadedIcons;
  InvalidateRect(Listbox, nullptr, TRUE);
}

// The rows are measured as they come: a new search measures them anew.
void TMainForm::FontSizeChanged() {
  ApplyFontSize(stored_.FontSize);
  // A forced search refills the list with rows measured in the new font.
  EditChange(true);
}

void TMainForm::WebMenuChanged() {
  BuildWebPopupMenu();
}

}  // namespace tarvolin
