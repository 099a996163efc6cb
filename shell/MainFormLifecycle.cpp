// The main window's life: creation in its fixed order, the notification-area
// icon, the hotkeys, showing and hiding, the system commands, shutdown.
#include <windows.h>

#include <commctrl.h>
#include <shlwapi.h>

#include "engine/ApplicationInfo.h"
#include "scheduler/MessageForm.h"
#include "scheduler/ScheduleFile.h"
#include "shell/Screen.h"
#include "shell/engineunit.h"
#include "tasks/Drawing.h"
#include "tasks/SystemActions.h"
#include "tasks/SystemCalls.h"
#include "win/Messages.h"

namespace tarvolin {
namespace {

// The main window class name ends in "Form", but OtherFormOpen never counts it because it excludes
// the main window by handle before looking at class names.
constexpr const char* MainFormClass = "TMainForm";
constexpr const char* ApplicationClass = "TApplication";

// lstrcpynA copies at most size - 1 characters and then a terminating null, so text longer than
// the field is cut short rather than overrunning it.
void CopyText(char* field, size_t size, const std::string& text) {
  lstrcpynA(field, text.c_str(), static_cast<int>(size));
}

// Counts the program's forms besides the main window: its dialogs and
// message windows, visible or not. Only the media player may be open while
// the icon, the hotkey or a second start acts.
bool OtherFormOpen(HWND mainWindow, HWND application) {
  // The callback lambda captures nothing so that it converts to a plain enumeration function
  // pointer; this struct carries the two excluded handles and the tally through the LPARAM
  // instead.
  struct TCount {
    HWND main, application;
    int others = 0;
  } count{mainWindow, application};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM data) -> BOOL {
        auto* c = reinterpret_cast<TCount*>(data);
        if (window == c->main || window == c->application || !IsWindowVisible(window)) return TRUE;
        char name[64] = {};
        GetClassNameA(window, name, sizeof name);
        std::string cls(name);
        if (cls == "TMediaPlayerForm") return TRUE;
        // "#32770" is the system dialog class; any other window counts only when its class name is
        // longer than four characters and ends in "Form", so "TOptionsForm" counts while "Form"
        // and "Edit" do not.
        if (cls == "#32770" || (cls.size() > 4 && cls.compare(cls.size() - 4, 4, "Form") == 0)) ++c->others;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&count));
  return count.others > 0;
}

}  // namespace

int ShellVersion() {
  // The static is computed once, on the first call, and packs the version as major * 100 + minor:
  // shell 6.0 gives 600 and 5.0 gives 500. If shell32 is not loaded, or DllGetVersion is missing
  // or fails, the value is 400.
  static const int version = [] {
    HMODULE shell = GetModuleHandleA("shell32.dll");
    using TGetVersion = HRESULT(CALLBACK*)(DLLVERSIONINFO*);
    auto get = shell ? win::ModuleFunction<TGetVersion>(shell, "DllGetVersion") : nullptr;
    DLLVERSIONINFO info{};
    info.cbSize = sizeof info;
    if (!get || FAILED(get(&info))) return 400;
    return static_cast<int>(info.dwMajorVersion * 100 + info.dwMinorVersion);
  }();
  return version;
}

// Picks the structure size this shell accepts: below 500 the first layout, 500 to 599 the second,
// 600 and up the full structure. For example, shell 5.0 reports 500 and gets
// NOTIFYICONDATAA_V2_SIZE.
DWORD TrayDataSize() {
  int version = ShellVersion();
  if (version < 500) return NOTIFYICONDATAA_V1_SIZE;
  if (version >= 600) return sizeof(NOTIFYICONDATAA);
  return NOTIFYICONDATAA_V2_SIZE;
}

// The application's own window owns every form and carries the title a
// second instance looks for; it never shows. Its activation is the
// program's: losing it may hide the main window.
class TMainForm::TApplicationWindow : public win::TWindow {
 public:
  // Only a reference is held, so the form must outlive this window; the destructor below releases
  // it last.
  explicit TApplicationWindow(TMainForm& form) : form_(form) {}

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The activation is reported to the form first, and then the message still reaches the base
    // handler.
    if (message == WM_ACTIVATEAPP) form_.AppActivate(wParam != 0);
    return win::TWindow::HandleMessage(message, wParam, lParam);
  }

 private:
  TMainForm& form_;
};

TMainForm::TMainForm(TMainFormSeams seams) : seams_(std::move(seams)) {}

TMainForm::~TMainForm() {
  // Destroying the main window first lets its shutdown run while the application window that owns
  // it still exists; only after that is the application window released.
  Destroy();
  applicationWindow_.reset();
}

bool TMainForm::Create(HINSTANCE instance) {
  instance_ = instance;
  HICON icon = static_cast<HICON>(LoadImageA(instance, "Rocket_16", IMAGE_ICON, 16, 16, LR_SHARED));
  // Both classes are registered before any window is created; if either registration fails, no
  // window is made.
  if (!RegisterClass(ApplicationClass, nullptr, 0, icon) ||
      !RegisterClass(MainFormClass, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)), CS_DBLCLKS, icon))
    return false;

  applicationWindow_ = std::make_unique<TApplicationWindow>(*this);
  win::TCreateParams application;
  application.ClassName = ApplicationClass;
  application.Title = "Tarvolin";
  application.Style = WS_POPUP;
  application.ExStyle = WS_EX_APPWINDOW;
  // The application window is a zero-sized popup at the origin: it gives every form an owner and
  // carries the title, but it is never meant to be seen.
  application.X = application.Y = application.Width = application.Height = 0;
  if (!applicationWindow_->Create(application)) return false;
  application_ = applicationWindow_->Handle();
  SetOwnerWindow(application_);

  win::TCreateParams main;
  main.ClassName = MainFormClass;
  main.Title = "Tarvolin";
  main.Style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  main.ExStyle = WS_EX_APPWINDOW;
  main.Width = 797;
  main.Height = 583;
  // For an overlapped window, the parent handle passed at creation becomes its owner, so the main
  // window is owned by the application window rather than made its child.
  main.Parent = application_;
  return win::TWindow::Create(main);
}

bool TMainForm::OnCreate(const CREATESTRUCTA&) {
  FormCreate();
  return true;
}

void TMainForm::OnSize(UINT, int, int) {
  LayoutControls();
}

void TMainForm::OnDestroy() {
  FormDestroy();
  // FormDestroy saves everything before the quit request ends the message loop.
  PostQuitMessage(0);
}

bool TMainForm::OnCommand(int id, int code, HWND) {
  // The tools commands get the first chance at every ID. Returning false leaves the command to the
  // caller's default handling.
  if (ToolsCommand(id)) return true;
  switch (id) {
    case idSearchToolButton: SearchToolButtonClick(); return true;
    case idAppsToolButton:
    case idDocsToolButton:
    case idTasksToolButton:
    case idAllToolButton:
    case idWEBToolButton: CategoryButtonClick(id); return true;
    case idHideToolButton: HideToolButtonClick(); return true;
    case idHelpToolButton: HelpToolButtonClick(); return true;
    case idScheduleSelected: ScheduleSelectedClick(); return true;
    case idNavigateNext: NavigateClick(true); return true;
    case idNavigatePrevious: NavigateClick(false); return true;
    case idListbox:
      // Only a double-click acts; every other list notification is swallowed.
      if (code == LBN_DBLCLK) ListboxDblClick();
      return true;
  }
  // Web commands use one contiguous ID range, and the index is the offset from its start, so
  // idWebCommandFirst maps to entry 0.
  if (id >= idWebCommandFirst && id <= idWebCommandLast) {
    WebCommandClick(id - idWebCommandFirst);
    return true;
  }
  return false;
}

LRESULT TMainForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (LRESULT result = 0; ToolsMessage(message, wParam, lParam, result)) return result;
  switch (message) {
    case WM_TARVOLIN_ACTIVATE: ShowMainWindow(); return 0;
    case WM_TARVOLIN_TRAYICON: WMTrayIcon(lParam); return 0;
    case WM_HOTKEY: WMHotKey(wParam); return 0;
    case WM_SYSCOMMAND: return WMSysCommand(wParam, lParam);
    case WM_GETMINMAXINFO: WMGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam)); return 0;
    case WM_ACTIVATE:
      if (WMActivate(wParam)) return 0;
      break;
    // The caption's close button arrives as SC_CLOSE and only hides the window; a WM_CLOSE sent
    // from elsewhere destroys the window, which ends the program.
    case WM_CLOSE: DestroyWindow(Handle()); return 0;
    // Settings are saved when the session may end, and saved again if it really ends (wParam
    // nonzero). Returning TRUE never blocks the logoff.
    case WM_QUERYENDSESSION: SaveAll(); return TRUE;
    case WM_ENDSESSION:
      if (wParam) SaveAll();
      return 0;
    case WM_INDEXING_ERROR: ShowFatalError(wParam); return 0;
    case WM_INDEXING_STATUS: {
      TApplicationInfoPtr info = TakeApplicationInfo(wParam);
      // A nonzero low byte of lParam asks for a balloon; otherwise ShowTrayBalloon shows the
      // window with a message window instead.
      ShowTrayBalloon("Tarvolin Info", info->Text, (lParam & 0xFF) != 0);
      return 0;
    }
    case WM_SETFOCUS: SetFocus(Edit); return 0;
    case WM_DELETEITEM:
      if (wParam == idListbox) {
        auto* item = reinterpret_cast<DELETEITEMSTRUCT*>(lParam);
        // The list box's item data holds a TApplicationInfo pointer; it is handed to a
        // TApplicationInfoPtr that goes out of scope at once.
        TApplicationInfoPtr record(reinterpret_cast<TApplicationInfo*>(item->itemData));
        return TRUE;
      }
      break;
    case WM_SEARCH_CLEAR: ClearResults(lParam); return 0;
    case WM_SEARCH_SHORTCUT:
    case WM_SEARCH_RESULT: AddResult(wParam, message == WM_SEARCH_SHORTCUT); return 0;
    case WM_SEARCH_FINISHED: SearchFinished(); return 0;
    case WM_SEARCH_STATUS: ShowStatus(wParam); return 0;
    case WM_INDEXING_PROGRESS: SetStatusText(reinterpret_cast<const char*>(lParam)); return 0;
    case WM_DROPFILES: WMDropFiles(reinterpret_cast<HDROP>(wParam)); return 0;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      // Only the search tool bar's custom draw is painted here; every other notification goes to
      // HintNotify.
      if (header->hwndFrom == SearchToolBar && header->code == NM_CUSTOMDRAW)
        return ToolBarCustomDraw(reinterpret_cast<NMTBCUSTOMDRAW*>(lParam));
      return HintNotify(header);
    }
    case WM_DRAWITEM:
      // Controls send their nonzero ID in wParam. Any other WM_DRAWITEM falls through to the menu
      // branch, where wParam 0 marks a menu item.
      if (wParam != 0 && reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->CtlType == ODT_BUTTON) {
        DrawPictureButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
      }
      [[fallthrough]];
    case WM_MEASUREITEM:
    case WM_INITMENUPOPUP:
    case WM_MENUCHAR:
      // The shell draws the submenus of its context menu while it is open.
      if (ContextMenu2 && (message == WM_INITMENUPOPUP || message == WM_MENUCHAR || wParam == 0)) {
        ContextMenu2->HandleMenuMsg(message, wParam, lParam);
        if (message != WM_MENUCHAR) return message == WM_INITMENUPOPUP ? 0 : TRUE;
      }
      break;
  }
  // Explorer broadcasts TaskbarCreated when it restarts, which removes the icon, so the icon is
  // added again. The ID is known only at run time, so it cannot be a case label, and the zero test
  // keeps WM_NULL from matching a failed registration.
  if (message == TaskbarCreatedMessage && TaskbarCreatedMessage != 0) TrayIconAdded = AddTrayIcon();
  return win::TWindow::HandleMessage(message, wParam, lParam);
}

// The creation steps, in the order that lets each one use the ones before.
void TMainForm::FormCreate() {
  LONG_PTR style = GetWindowLongPtrA(application_, GWL_EXSTYLE);
  // The application window loses its taskbar button (tool window, no app-window style); the main
  // window keeps its own.
  SetWindowLongPtrA(application_, GWL_EXSTYLE, (style & ~WS_EX_APPWINDOW) | WS_EX_TOOLWINDOW);
  // Critical errors, such as a drive without media, come back to the caller as failures instead of
  // system message boxes.
  SetErrorMode(SEM_FAILCRITICALERRORS);
  // A folder supplied through the seams wins; an empty one means the local application-data folder
  // is resolved.
  DataFolder = seams_.DataFolder.empty() ? GetDataFolder(CSIDL_LOCAL_APPDATA) : seams_.DataFolder;
  HoverIndex = -1;
  char comspec[261] = {};
  // An unset variable leaves the buffer zeroed, so ComspecPath is then empty.
  GetEnvironmentVariableA("Comspec", comspec, sizeof comspec);
  ComspecPath = comspec;
  // The controls exist before LoadSettings sizes the window and checks a tool bar button. The
  // settings are loaded before the hotkey and the engine, which read them.
  CreateControls();
  LoadSettings();
  LoadWebMenu();
  CreateToolsMenus();
  SelectHistorySection("History");
  RegisterGlobalHotkey(Settings.Hotkey, ActivationHotkeyId, true);
  // Registered before the first AddTrayIcon, so a taskbar restart arriving from then on is
  // recognised.
  TaskbarCreatedMessage = RegisterWindowMessageA("TaskbarCreated");
  Engine = std::make_unique<TSearchEngine>(DataFolder, Handle(), stored_.DisplayIcons, Settings.Results,
                                           seams_.IndexingFactory);
  SYSTEM_INFO system{};
  GetSystemInfo(&system);
  // Affinity masks are read only on NT with more than one processor. The process mask is
  // discarded; only SystemAffinityMask is kept.
  MultiProcessor = system.dwNumberOfProcessors > 1 && WindowsVersion().Nt;
  if (MultiProcessor) {
    DWORD_PTR processMask = 0;
    GetProcessAffinity(GetCurrentProcess(), processMask, SystemAffinityMask);
  }
  // Without this, WM_DROPFILES never arrives.
  DragAcceptFiles(Handle(), TRUE);
  TrayIcon = static_cast<HICON>(LoadImageA(instance_, "Rocket_16", IMAGE_ICON, 16, 16, LR_SHARED));
  TrayIconPressed =
      static_cast<HICON>(LoadImageA(instance_, "Rocket_16_down", IMAGE_ICON, 16, 16, LR_SHARED));
  SendMessageA(application_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(TrayIcon));
  SendMessageA(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(TrayIcon));
  // The icon handles loaded just above must be set before the icon is added, because AddTrayIcon
  // reads TrayIcon.
  TrayIconAdded = AddTrayIcon();
  StartTimer();
}

// Saved before anything is released, so that an error while the engine
// stops cannot cost the user's settings.
void TMainForm::FormDestroy() {
  // The timer stops first, so housekeeping cannot run during shutdown.
  KillTimer(Handle(), HousekeepingTimerId);
  SaveAll();
  // A zeroed structure with only the window and icon ID identifies the icon for NIM_DELETE.
  NOTIFYICONDATAA data{};
  data.cbSize = TrayDataSize();
  data.hWnd = Handle();
  data.uID = TrayIconId;
  Shell_NotifyIconA(NIM_DELETE, &data);
  // Anything the engine throws while stopping is swallowed, so OnDestroy still reaches
  // PostQuitMessage.
  try {
    Engine.reset();
  } catch (...) {
  }
}

void TMainForm::LoadSettings() {
  char program[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, program, MAX_PATH);
  settingsFile_ = SettingsFileName(DataFolder, program);
  stored_ = ::tarvolin::LoadSettings(settingsFile_, QueryScreenFacts());
  const TRect& r = stored_.Window;
  // The stored rectangle is applied without changing the z-order or activating the window.
  SetWindowPos(Handle(), nullptr, r.Left, r.Top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  SendMessageA(SearchToolBar, TB_CHECKBUTTON, idHideToolButton, Settings.HideAutomatically);
  ApplyFontSize(stored_.FontSize);
  listControl_.ShowIcons = stored_.DisplayIcons;
  listControl_.ShadedLines = stored_.ShadedLines;
  listControl_.ShadedIcons = stored_.ShadedIcons;
  // Autocomplete and captions are changed only when they differ from the defaults the controls
  // start with.
  if (stored_.AutoComplete != TAutoCompleteMark::None) AutoCompleteClick(stored_.AutoComplete);
  ApplyColorScheme(Settings.ColorScheme);
  if (!stored_.DisplayCaptions) DisplayCaptions(false);
  try {
    LoadSchedules(schedules_, DataFolder);
  } catch (const std::exception&) {
    // An unreadable schedule file leaves the list empty; the next save
    // writes what the user schedules from now on.
  }
}

// Each file on its own: one that cannot be written costs no other. Also
// called when Windows ends the session with the program running.
void TMainForm::SaveAll() {
  try {
    ::tarvolin::SaveWebMenu(DataFolder + "webmenu.ini", webMenu_.Items);
  } catch (const std::exception&) {
  }
  try {
    SaveSchedules(schedules_, DataFolder);
  } catch (const std::exception&) {
  }
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  // rcNormalPosition is the restored rectangle even while the window is minimized or maximized, so
  // that is what gets saved.
  if (GetWindowPlacement(Handle(), &placement)) {
    const RECT& r = placement.rcNormalPosition;
    stored_.Window = {r.left, r.top, r.right, r.bottom};
  }
  try {
    SaveSettings(settingsFile_, stored_, history_);
  } catch (const std::exception&) {
  }
}

std::string TMainForm::GetDataFolder(int folder) {
  char program[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, program, MAX_PATH);
  std::string result(program);
  // Everything after the last backslash is cut off, leaving the program's folder with its trailing
  // backslash; this is the fallback when no special folder resolves.
  result.erase(result.find_last_of('\\') + 1);
  auto resolve = [&](int which) {
    LPITEMIDLIST list = nullptr;
    // resolve reports false only when the folder location fails. If the path conversion fails, it
    // still reports true and the result stays the program's folder.
    if (FAILED(SHGetSpecialFolderLocation(GetActiveWindow(), which, &list))) return false;
    char path[MAX_PATH] = {};
    if (SHGetPathFromIDListA(list, path)) {
      result = path;
      if (result.empty() || result.back() != '\\') result += '\\';
      result += "Tarvolin";
    }
    CoTaskMemFree(list);
    return true;
  };
  if (!resolve(folder)) resolve(CSIDL_APPDATA);
  // This turns "...\Tarvolin" into "...\Tarvolin\". Only that last level is created, and only when
  // it is missing.
  if (result.back() != '\\') result += '\\';
  if (GetFileAttributesA(result.c_str()) == INVALID_FILE_ATTRIBUTES)
    CreateDirectoryA(result.c_str(), nullptr);
  return result;
}

bool TMainForm::AddTrayIcon() {
  // TrayData is reset as a whole here; ShowTrayBalloon and HideMainWindow later modify it in place
  // and rely on the window, ID and callback set now.
  TrayData = NOTIFYICONDATAA{};
  TrayData.cbSize = TrayDataSize();
  TrayData.hWnd = Handle();
  TrayData.uID = TrayIconId;
  TrayData.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  TrayData.uCallbackMessage = WM_TARVOLIN_TRAYICON;
  TrayData.hIcon = TrayIcon;
  CopyText(TrayData.szTip, sizeof TrayData.szTip,
           "Tarvolin\r\nClick here to activate.\r\nRight-click for options.");
  // Deleting first means a leftover icon with the same ID cannot make NIM_ADD fail.
  Shell_NotifyIconA(NIM_DELETE, &TrayData);
  return Shell_NotifyIconA(NIM_ADD, &TrayData) != FALSE;
}

void TMainForm::ShowTrayBalloon(const std::string& title, const std::string& text, bool useBalloon) {
  if (ShellVersion() >= 500 && useBalloon) {
    TrayData.cbSize = TrayDataSize();
    // With only NIF_INFO set, the modify changes the balloon fields and leaves the icon and tip
    // alone. HideMainWindow sets the other flags back.
    TrayData.uFlags = NIF_INFO;
    // 256 and 64 are the sizes of the szInfo and szInfoTitle fields; uTimeout is in milliseconds.
    CopyText(TrayData.szInfo, 256, text);
    TrayData.uTimeout = 3000;
    CopyText(TrayData.szInfoTitle, 64, title);
    TrayData.dwInfoFlags = NIIF_INFO;
    Shell_NotifyIconA(NIM_MODIFY, &TrayData);
    return;
  }
  ShowMainWindow();
  OpenMessageWindow(text);
}

bool TMainForm::MayShowOrHide() const {
  // Nothing is shown or hidden while the window is disabled or another form is open.
  return IsWindowEnabled(Handle()) && !OtherFormOpen(Handle(), application_);
}

void TMainForm::WMTrayIcon(LPARAM lParam) {
  if (!MayShowOrHide()) return;
  switch (lParam) {
    case WM_LBUTTONDOWN:
    case NIN_BALLOONUSERCLICK: ShowMainWindow(); break;
    case WM_RBUTTONDOWN: ShowTrayMenu(); break;
  }
}

void TMainForm::ShowMainWindow() {
  if (!MayShowOrHide()) return;
  ShowWindow(Handle(), SW_SHOWNORMAL);
  SetForegroundWindow(Handle());
  SetFocus(Edit);
}

void TMainForm::HideMainWindow(bool force) {
  if (!Settings.HideAutomatically && !force) return;
  if (!MayShowOrHide()) return;
  // Cleared before hiding so that the deactivation caused by hiding cannot re-enter AppActivate
  // and hide again.
  deactivateAttached_ = false;
  ShowWindow(Handle(), SW_HIDE);
  RECT from{};
  GetWindowRect(Handle(), &from);
  RECT to{};
  HWND tray = FindWindowA("Shell_TrayWnd", nullptr);
  HWND notify = tray ? FindWindowExA(tray, nullptr, "TrayNotifyWnd", nullptr) : nullptr;
  if (notify && GetWindowRect(notify, &to)) {
    // On NT 6 and later the zoom collapses to the bottom-right corner of the notification area;
    // older systems animate the caption into the whole notification rectangle.
    if (WindowsVersion().Nt && WindowsVersion().Major >= 6) {
      to.left = to.right;
      to.top = to.bottom;
      AnimateZoom(from, to, 0);
    } else {
      DrawAnimatedRects(Handle(), IDANI_CAPTION, &from, &to);
    }
  }
  // The pressed icon for a second tells where the window went.
  TrayData.cbSize = TrayDataSize();
  // The flags are reset because ShowTrayBalloon may have left only NIF_INFO set.
  TrayData.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  TrayData.hIcon = TrayIconPressed;
  Shell_NotifyIconA(NIM_MODIFY, &TrayData);
  // The user may act meanwhile, even choose Exit: the quit request then
  // goes back to the main loop, and the window is gone.
  DWORD start = GetTickCount();
  // Unsigned subtraction keeps the one-second wait correct even when GetTickCount wraps around.
  // The loop pumps messages every 10 ms.
  while (GetTickCount() - start < 1000) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        // WM_QUIT is posted again so the outer loop still sees it; returning here skips restoring
        // the icon.
        PostQuitMessage(static_cast<int>(message.wParam));
        return;
      }
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    Sleep(10);
  }
  if (!Handle()) return;
  TrayData.hIcon = TrayIcon;
  Shell_NotifyIconA(NIM_MODIFY, &TrayData);
}

void TMainForm::AppActivate(bool active) {
  InvalidateRect(SearchToolBar, nullptr, TRUE);
  if (active) {
    // Deactivation hides the window only after a real activation has set this flag; minimizing and
    // hiding clear it.
    deactivateAttached_ = true;
    if (IsWindowVisible(Handle())) SetFocus(Edit);
    return;
  }
  if (!deactivateAttached_ || !IsWindowVisible(Handle())) return;
  if (Settings.ClearResults) {
    SetEditText("");
    // The clear is posted rather than done now, so it runs later from the message loop as
    // WM_SEARCH_CLEAR with lParam 0.
    PostMessageA(Handle(), WM_SEARCH_CLEAR, 0, 0);
  }
  HideMainWindow(false);
}

LRESULT TMainForm::WMSysCommand(WPARAM wParam, LPARAM lParam) {
  // The low four bits of wParam are used by the system, so they are masked off before comparing.
  switch (wParam & 0xFFF0) {
    case SC_MINIMIZE:
      deactivateAttached_ = false;
      ShowWindow(Handle(), SW_MINIMIZE);
      return 0;
    case SC_CLOSE: HideMainWindow(true); return 0;
    case SC_RESTORE: ShowWindow(Handle(), SW_RESTORE); return 0;
    case SC_KEYMENU:
      // For SC_KEYMENU, lParam is the character pressed with Alt, and zero means Alt alone. A tool
      // bar accelerator that matches takes the key.
      if (lParam != 0 && ToolBarAccelerator(static_cast<char>(lParam))) return 0;
      break;
  }
  return DefaultHandler(WM_SYSCOMMAND, wParam, lParam);
}

void TMainForm::WMGetMinMaxInfo(MINMAXINFO* info) {
  RECT work{};
  // A maximized window fills the work area, which leaves the taskbar visible. The minimum width is
  // 500 pixels; the height has no minimum.
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  info->ptMaxPosition = {work.left, work.top};
  info->ptMaxSize = {work.right - work.left, work.bottom - work.top};
  info->ptMinTrackSize.x = 500;
}

bool TMainForm::WMActivate(WPARAM wParam) {
  // While the window is disabled, activating it moves activation to the application window
  // instead.
  if (LOWORD(wParam) == WA_ACTIVE && !IsWindowEnabled(Handle())) {
    SetActiveWindow(application_);
    return true;
  }
  return false;
}

bool TMainForm::RegisterGlobalHotkey(WORD shortCut, int id, bool registerKey) {
  if (!registerKey) {
    UnregisterHotKey(Handle(), id);
    return false;
  }
  // A zero hotkey registers nothing but still reports success. In the key, 0x4000 is Ctrl, 0x2000
  // Shift, 0x8000 Alt and the low byte the virtual key, so 0x4046 means Ctrl+F.
  if (Settings.Hotkey == 0) return true;
  UINT modifiers = 0;
  if (shortCut & 0x4000) modifiers |= MOD_CONTROL;
  if (shortCut & 0x2000) modifiers |= MOD_SHIFT;
  if (shortCut & 0x8000) modifiers |= MOD_ALT;
  return RegisterHotKey(Handle(), id, modifiers, shortCut & 0xFF) != FALSE;
}

void TMainForm::WMHotKey(WPARAM wParam) {
  // Every other hotkey ID is treated as a web search for the selection.
  if (static_cast<int>(wParam) == ActivationHotkeyId)
    ShowMainWindow();
  else
    SearchWebForSelection(static_cast<int>(wParam));
}

// The program ends here at once: the catalog it would search is unusable.
void TMainForm::ShowFatalError(WPARAM wParam) {
  TApplicationInfoPtr info = TakeApplicationInfo(wParam);
  if (!IsWindowVisible(Handle())) ShowWindow(Handle(), SW_SHOWNORMAL);
  std::string text = info->Text + "\r\nClosing application.";
  MessageBoxA(nullptr, text.c_str(), "Fatal Error", MB_ICONERROR | MB_SYSTEMMODAL);
  // ExitProcess ends the process without destroying the window, so FormDestroy and SaveAll never
  // run on this path.
  ExitProcess(1);
}

}  // namespace tarvolin
