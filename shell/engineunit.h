// The main window: the search box, the results and the notification-area
// icon. One class split by concern over several files:
//   MainFormLifecycle.cpp  creation, shutdown, icon, hotkeys, show and hide
//   MainFormLayout.cpp     the child windows and their placement
//   MainFormSearch.cpp     the search box, the categories, web mode
//   MainFormResults.cpp    the results list, its messages and paging
//   MainFormLaunch.cpp     opening results, the shell's context menu
//   MainFormPreviews.cpp   image and media previews of the hovered result
//   MainFormTimer.cpp      the housekeeping timer and the indexing commands
//   MainFormTools.cpp      the Tools menu, the Options dialog, the tool bar's menu
//   MainFormButtons.cpp    the quick-action and media buttons
//   MainFormPaint.cpp      the colour scheme, the font, the drawn controls
//   MainFormHints.cpp      tool tips, long hints in the status bar, Alt keys
//   MainFormHistory.cpp    the history picture and its menu, the search tips
#pragma once

#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/AutoCompleteComboBox.h"
#include "controls/Help.h"
#include "controls/MultilineListbox.h"
#include "controls/OutlookBtn.h"
#include "core/DateTime.h"
#include "dialogs/LaunchedProcesses.h"
#include "dialogs/Options.h"
#include "engine/Engine.h"
#include "scheduler/ScheduleList.h"
#include "scheduler/ScheduleSystem.h"
#include "shell/PaintBox.h"
#include "shell/SearchHistory.h"
#include "shell/Settings.h"
#include "shell/TimerRules.h"
#include "shell/WebMenu.h"
#include "win/Handles.h"
#include "win/Window.h"

namespace tarvolin {

// Control identifiers of the main window.
enum : int {
  idSearchToolBar = 1000,
  idEdit,
  idNavigatePanel,
  idNavigatePrevious,
  idNavigateNext,
  idScheduleSelected,
  idListbox,
  idStatusPanel,
  idStatusBar,
  idEditImage,
  idSearchToolButton = 1100,
  idHelpToolButton,
  idAppsToolButton,
  idDocsToolButton,
  idTasksToolButton,
  idAllToolButton,
  idWEBToolButton,
  idHideToolButton,
  idOptionsToolButton,
  idExitMenu = 1200,
  idOptionsMenu,
  idSchedulerMenu,
  idAffinityMenu,
  idIndexNow1Menu,
  idIndexNow2Menu,
  idStopIndexingMenu,
  idAboutMenu,
  idDisplayCaptionsMenu,
  idManageHistoryMenu = 1250,
  idAutoCompleteDisabledMenu,
  idAutoCompleteAppendMenu,
  idAutoCompleteSuggestMenu,
  idWebCommandFirst = 1300,  // plus the item's position in the web menu
  idWebCommandLast = 1399,
  idToolPanel = 1400,
  idShowDeskButton,
  idLockButton,
  idStandByMonitorButton,
  idStandByComputerButton,
  idTurnOffButton,
  idRestartButton,
  idPauseButton,
  idStopButton,
  idVolumeDownButton,
  idVolumeUpButton,
};

constexpr UINT_PTR HousekeepingTimerId = 1;

// What tests replace; an empty member takes the real thing.
struct TMainFormSeams {
  std::string DataFolder;            // the user's data folder
  TIndexingFactory IndexingFactory;  // the indexing thread
  std::function<TDateTime()> Clock;  // the local time, as the timer sees it
};

constexpr UINT TrayIconId = 123;

// The long part of the search box's hint, which the status bar shows.
extern const char* const SearchHint;

// The Web button has no engine category.
constexpr int ccWeb = -1;

class TMainForm : public win::TWindow, private THistoryBox, private TOptionsHost, private TItemOpener {
 public:
  explicit TMainForm(TMainFormSeams seams = {});
  ~TMainForm() override;
  TMainForm(const TMainForm&) = delete;
  TMainForm& operator=(const TMainForm&) = delete;

  // Runs the creation steps; false when the window could not be made.
  bool Create(HINSTANCE instance);
  HWND ApplicationWindow() const noexcept { return application_; }

  // Lifecycle and notification area.
  void ShowMainWindow();
  void HideMainWindow(bool force);
  bool RegisterGlobalHotkey(WORD shortCut, int id, bool registerKey) override;
  void ShowTrayBalloon(const std::string& title, const std::string& text, bool useBalloon);
  bool AddTrayIcon();
  static std::string GetDataFolder(int folder);

  // Launching, for the search box and the schedules.
  void OpenItem(int index, std::string path, int itemType);
  bool ExecuteFile(const std::string& fileName, const std::string& parameters, const std::string& idListPath,
                   const std::string& verb, bool askAffinity, bool notFromList);

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool OnCreate(const CREATESTRUCTA&) override;
  void OnSize(UINT kind, int width, int height) override;
  bool OnCommand(int id, int code, HWND control) override;
  void OnDestroy() override;

 private:
  class TApplicationWindow;

  // Lifecycle (MainFormLifecycle.cpp).
  void FormCreate();
  void FormDestroy();
  bool MayShowOrHide() const;
  void WMTrayIcon(LPARAM lParam);
  void WMHotKey(WPARAM wParam);
  LRESULT WMSysCommand(WPARAM wParam, LPARAM lParam);
  void WMGetMinMaxInfo(MINMAXINFO* info);
  bool WMActivate(WPARAM wParam);
  void AppActivate(bool active);
  void ShowFatalError(WPARAM wParam);
  void LoadSettings();
  void SaveAll();
  void ShowTrayMenu();

  // Layout (MainFormLayout.cpp).
  void CreateControls();
  void LayoutControls();
  void WrapToolBar(int width);
  void AddToolButtons();
  void DisplayCaptions(bool show);
  void SetStatusText(const std::string& text);

  // Painting (MainFormPaint.cpp).
  void ApplyColorScheme(int index);
  void ApplyFontSize(int points);
  void PaintSchemeGradient(HDC dc, HWND area, HWND within);
  LRESULT ToolBarCustomDraw(NMTBCUSTOMDRAW* draw);
  void DrawNavigatePanel(HDC dc, const RECT& client);
  void DrawPictureButton(const DRAWITEMSTRUCT& draw);
  void PaintEditImage(HDC dc, const RECT& client);

  // Hints and the tool bar's keys (MainFormHints.cpp).
  void CreateHints();
  void AddHint(HWND control);
  std::string HintOf(int id) const;
  LRESULT HintNotify(NMHDR* header);
  static LRESULT CALLBACK HintedControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                            DWORD_PTR data) noexcept;
  void ShowLongHint(const char* hint);
  bool ToolBarAccelerator(char key);

  // History picture, auto-complete modes, search tips (MainFormHistory.cpp).
  void EditImageMouseDown();
  void EditImageMouseMove();
  void ManageHistoryClick();
  void AutoCompleteClick(TAutoCompleteMark mark);
  void HelpToolButtonClick();

  // Search box (MainFormSearch.cpp).
  void EditChange(bool forced);
  bool EditKeyDown(WPARAM key);
  bool EditKeyPress(WPARAM ch);
  void CategoryButtonClick(int button);
  void SearchToolButtonClick();
  void HideToolButtonClick();
  int SelectedCategory() const;
  std::string EditText() const;
  void SetEditText(const std::string& text);
  void AddToHistory();
  void SelectHistorySection(const std::string& section);
  std::string CheckedWebAddress() const;
  std::string WebAddressOf(int id) const;
  void LoadWebMenu();
  void EnterWebMode();
  void WebCommandClick(int position);
  void ShowWebMenu();

  // The search box as the histories see it.
  void Detach() override { editDetached_ = true; }
  void Attach() override { editDetached_ = false; }
  void SetItems(const std::vector<std::string>& items) override;
  void AddItem(const std::string& text) override;
  void RemoveItem(const std::string& text) override;
  void SelectText(const std::string& text) override;
  void OpenWebAddress(const std::string& address);
  void SearchWebForSelection(int id);

  // Results (MainFormResults.cpp).
  void ClearResults(LPARAM lParam);
  void AddResult(WPARAM wParam, bool onTop);
  void SearchFinished();
  void ShowStatus(WPARAM wParam);
  void NavigateClick(bool next);
  void PressNavigateButton(bool next);
  bool ListboxKeyDown(WPARAM key);
  void ListboxKeyUp(WPARAM key);
  void ListboxMouseDown(int button, int x, int y);
  void ListboxMouseMove(int x, int y);  // MainFormPreviews.cpp
  void ListboxDblClick();
  void ListboxMouse(UINT message, int x, int y);
  int SelectedRow() const;
  std::vector<std::string> RowLines(int row) const;
  TApplicationInfo* RowRecord(int row) const;
  void EnableNavigate(HWND button, bool& armed, bool enable);
  void ScheduleSelectedClick();

  // Launching (MainFormLaunch.cpp).
  void WMDropFiles(HDROP drop);
  TAffinityContext AffinityContext();
  void RegisterLaunchedProcess(HANDLE process, std::uint32_t mask, const std::string& fileName,
                               bool notFromList);
  void ShowShellContextMenu(const std::string& path, int x, int y);
  void OpenConsoleProgram(const std::string& path);

  // Timer and indexing commands (MainFormTimer.cpp).
  void StartTimer();
  TDateTime Now() const;
  void TimerTimer();
  static void TrimWorkingSet();
  void IndexNowMenuClick(int mode);
  void StopIndexingMenuClick();
  void EnableIndexingMenus(bool running);
  void OpenApplet(const std::string& applet) override;
  bool Launch(const std::string& fileName, const std::string& parameters) override;

  // Menus and dialogs (MainFormTools.cpp).
  void CreateToolsMenus();
  bool ToolsMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  bool ToolsCommand(int id);
  void ShowToolsMenu(POINT at, bool fromTray);
  void OptionsToolButtonDropDown();
  void OptionsToolButtonMouseMove();
  void ShowToolBarMenu(LPARAM position);
  void OptionsMenuClick();
  void SchedulerMenuClick();
  void AffinityMenuClick();
  void AboutMenuClick();
  void ExitMenuClick();
  void DisplayCaptionsMenuClick();
  void ColorSchemeChanged() override;
  void ShadingChanged() override;
  void FontSizeChanged() override;
  void WebMenuChanged() override;
  void BuildWebPopupMenu();

  // Quick-action and media buttons (MainFormButtons.cpp).
  void CreateToolControls();
  void LayoutToolControls();
  void ShowDeskButtonClick();
  void LockButtonClick();
  void StandByMonitorButtonClick();
  void StandByComputerButtonClick();
  void TurnOffButtonClick();
  void RestartButtonClick();
  void PauseButtonClick(bool fromButton);
  void StopButtonClick();
  void VolumeDownButtonClick();
  void VolumeUpButtonClick();
  void WMPlayerStarted();
  void ShowMediaControls(bool show);

  TMainFormSeams seams_;
  HINSTANCE instance_ = nullptr;
  std::unique_ptr<TApplicationWindow> applicationWindow_;
  HWND application_ = nullptr;
  HWND SearchToolBar = nullptr;
  HWND Edit = nullptr;
  HWND EditBox = nullptr;  // the text field inside Edit
  HWND NavigatePanel = nullptr;
  HWND EditImage = nullptr;
  HWND NavigatePrevious = nullptr;
  HWND NavigateNext = nullptr;
  HWND ScheduleSelected = nullptr;
  HWND Listbox = nullptr;
  HWND StatusPanel = nullptr;
  HWND StatusBar = nullptr;
  TAutoCompleteComboBox editControl_;  // Edit
  TMultilineListbox listControl_;      // Listbox
  TPaintBox navigatePanel_;            // NavigatePanel
  TPaintBox editImage_;                // EditImage
  TPaintBox statusPanel_;              // StatusPanel
  win::TFont font_;
  win::TFont editFont_;
  win::TBitmap previousPicture_, nextPicture_, schedulePicture_, historyPicture_;
  win::TMenu HistoryPopupMenu;
  win::TImageList toolBarPictures_;
  int editImageTag_ = 0;  // -1: the press that opened the history menu
  THelpForm* HelpForm = nullptr;
  HWND hints_ = nullptr;    // the tool tips of the controls beside the tool bar
  std::string statusHint_;  // what the status bar shows between hints
  std::string shownHint_;   // what it shows now

  TStoredSettings stored_;
  TSettings& Settings = stored_.Record;
  std::string settingsFile_;
  TSearchHistory history_;
  std::vector<std::string>& HistoryList = history_.List;
  TWebMenu webMenu_;
  win::TMenu WebPopupMenu;
  TScheduleList schedules_;
  std::unique_ptr<TSearchEngine> Engine;
  NOTIFYICONDATAA TrayData{};
  HICON TrayIcon = nullptr;
  HICON TrayIconPressed = nullptr;
  std::string ComspecPath;
  std::string LastQuery;
  UINT TaskbarCreatedMessage = 0;
  DWORD_PTR SystemAffinityMask = 0;
  TLaunchedProcessList LaunchedProcesses;
  IContextMenu2* ContextMenu2 = nullptr;
  int HoverIndex = -1;
  std::string DataFolder;
  bool TrayIconAdded = false;
  bool MultiProcessor = false;
  bool deactivateAttached_ = true;
  bool nextArmed_ = false;
  bool previousArmed_ = false;
  int editTag_ = 0;  // history group: 0 engine categories, 1 tasks, 2 web
  std::string statusCaption_;
  bool editDetached_ = false;

  TDateTime NextIndexRun = 0;
  TPruneGate pruneGate_;
  win::TMenu PopupMenu;
  win::TMenu ToolBarPopupMenu;
  bool exitMenuVisible_ = false;
  win::TWindow ToolPanel;
  TOutlookBtn ShowDeskButton, LockButton, StandByMonitorButton, StandByComputerButton, TurnOffButton,
      RestartButton;
  TOutlookBtn PauseButton, StopButton, VolumeDownButton, VolumeUpButton;
  HWND MPBevel = nullptr;
  int PauseButtonTag = 0;  // 0: playing, the button offers Pause; 1: paused, it offers Play

  friend struct TMainFormTest;
};

// Shell version as major * 100 + minor, and the size announced in the
// notification-area records; both measured once at start.
int ShellVersion();
DWORD TrayDataSize();

}  // namespace tarvolin
