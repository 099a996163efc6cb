// The main window's timer, Tools menu, quick actions and media buttons,
// in a real window under the test's clock, with indexing runs that only
// record their mode and system calls that only record what they were asked.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <thread>
#include <vector>

#include "PointerInput.h"
#include "Screenshot.h"
#include "TempFolder.h"
#include "controls/ControlTestSupport.h"
#include "engine/CatalogFixture.h"
#include "media/MediaPlayer.h"
#include "media/MediaSamples.h"
#include "scheduler/ScheduleSamples.h"
#include "scheduler/ScheduleTime.h"
#include "shell/engineunit.h"
#include "tasks/SystemCalls.h"
#include "win/Guards.h"
#include "win/Messages.h"

namespace tarvolin {

// The form's insides that the tests look at.
struct TMainFormTest {
  TMainForm& Form;
  TDateTime& NextIndexRun() { return Form.NextIndexRun; }
  bool& TrayIconAdded() { return Form.TrayIconAdded; }
  HMENU Tools() { return Form.PopupMenu.Get(); }
  TScheduleList& Schedules() { return Form.schedules_; }
  TLaunchedProcessList& Processes() { return Form.LaunchedProcesses; }
  bool DisplayCaptions() { return Form.stored_.DisplayCaptions; }
  HWND ToolBar() { return Form.SearchToolBar; }
  HWND Edit() { return Form.Edit; }
  TOutlookBtn& TurnOff() { return Form.TurnOffButton; }
  TOutlookBtn& ShowDesk() { return Form.ShowDeskButton; }
  TOutlookBtn& Pause() { return Form.PauseButton; }
  TOutlookBtn& Stop() { return Form.StopButton; }
  int PauseTag() { return Form.PauseButtonTag; }
  std::string Hint(HWND control) { return Form.HintOf(GetDlgCtrlID(control)); }
  HWND StatusBar() { return Form.StatusBar; }
  void ShowToolsMenu(bool fromTray) { Form.ShowToolsMenu({100, 100}, fromTray); }
  void ToolBarHot(int id) {
    NMTBHOTITEM hot{};
    hot.hdr = {Form.SearchToolBar, idSearchToolBar, static_cast<UINT>(TBN_HOTITEMCHANGE)};
    hot.idNew = id;
    SendMessageA(Form.Handle(), WM_NOTIFY, idSearchToolBar, reinterpret_cast<LPARAM>(&hot));
  }
};

namespace {

using test::TTempFolder;

// A run that never finishes on its own; stopping it releases it.
class TIdleRun : public TIndexingRun {
 public:
  void Terminate() override {}
};

void Pump() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 10000) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > timeoutMs) return false;
    Pump();
    Sleep(10);
  }
  return true;
}

bool Enabled(HMENU menu, UINT id) {
  return (GetMenuState(menu, id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) == 0;
}

// What the system calls were asked to do.
struct TCalls {
  static inline std::vector<UINT> ExitFlags;
  static inline int Locks = 0;
  static BOOL WINAPI ExitWindowsEx(UINT flags, DWORD) {
    ExitFlags.push_back(flags);
    return TRUE;
  }
  static BOOL WINAPI LockWorkStation() {
    ++Locks;
    return TRUE;
  }
};

class MainForm : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = SystemCalls();
    SystemCalls().ExitWindowsEx = TCalls::ExitWindowsEx;
    SystemCalls().LockWorkStation = TCalls::LockWorkStation;
    TCalls::ExitFlags.clear();
    TCalls::Locks = 0;
    test::BuildCatalog(folder_.Path(), {{0, "", "C:\\tools\\zephyr.exe", "Zephyr recorder"}});
    test::SwapInBuiltFiles(folder_.Path());
    TMainFormSeams seams;
    seams.DataFolder = folder_.Path();
    seams.IndexingFactory = [this](TSearchEngine&, int mode) {
      modes_.push_back(mode);
      return std::make_unique<TIdleRun>();
    };
    seams.Clock = [this] { return now_; };
    now_ = EncodeDateTime(2026, 12, 12, 12, 0, 0);
    form_ = std::make_unique<TMainForm>(std::move(seams));
    ASSERT_TRUE(form_->Create(GetModuleHandleA(nullptr)));
  }

  void TearDown() override {
    form_.reset();
    Pump();  // the quit request the window posts as it goes
    SystemCalls() = saved_;
  }

  void Tick() { SendMessageA(form_->Handle(), WM_TIMER, HousekeepingTimerId, 0); }
  void Command(int id) { SendMessageA(form_->Handle(), WM_COMMAND, id, 0); }

  void ShowForm() {
    ShowWindow(form_->Handle(), SW_SHOWNORMAL);
    SetForegroundWindow(form_->Handle());
    UpdateWindow(form_->Handle());
    Pump();
  }

  void ClickOn(HWND control, bool ctrl = false) {
    RECT r{};
    GetWindowRect(control, &r);
    SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    INPUT input[4] = {};
    int n = 0;
    auto key = [&](DWORD flags) {
      input[n].type = INPUT_KEYBOARD;
      input[n].ki.wVk = VK_CONTROL;
      input[n++].ki.dwFlags = flags;
    };
    auto mouse = [&](DWORD flags) {
      input[n].type = INPUT_MOUSE;
      input[n++].mi.dwFlags = flags;
    };
    if (ctrl) key(0);
    mouse(MOUSEEVENTF_LEFTDOWN);
    mouse(MOUSEEVENTF_LEFTUP);
    if (ctrl) key(KEYEVENTF_KEYUP);
    SendInput(n, input, sizeof input[0]);
  }

  void MoveTo(HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    test::SendPointerMove((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }

  TMainFormTest Inside() { return {*form_}; }

  TTempFolder folder_;
  std::vector<int> modes_;
  TDateTime now_ = 0;
  std::unique_ptr<TMainForm> form_;
  TSystemCalls saved_{};
};

TEST_F(MainForm, AScheduledRunStartsOnTheFirstTickAtOrAfterItsTime) {
  TMainFormTest inside = Inside();
  const TDateTime due = now_ + 1.0 / 1440;
  inside.NextIndexRun() = due;
  now_ = due - 1.0 / 86400;
  Tick();
  EXPECT_TRUE(modes_.empty());
  EXPECT_EQ(inside.NextIndexRun(), due);

  now_ = due + 3.0 / 86400;  // the ticks' phase: 3 seconds late
  Tick();
  ASSERT_EQ(modes_, std::vector<int>{imScheduled});
  EXPECT_DOUBLE_EQ(inside.NextIndexRun(), now_ + 5.0 / 24);  // Interval 5
  EXPECT_FALSE(Enabled(inside.Tools(), idIndexNow1Menu));
  EXPECT_FALSE(Enabled(inside.Tools(), idIndexNow2Menu));
  EXPECT_TRUE(Enabled(inside.Tools(), idStopIndexingMenu));

  now_ += 1.0 / 24;  // a long run: the next is still due from the tick
  Tick();
  EXPECT_EQ(modes_.size(), 1u);
  EXPECT_DOUBLE_EQ(inside.NextIndexRun(), due + 3.0 / 86400 + 5.0 / 24);

  Command(idStopIndexingMenu);
  EXPECT_TRUE(Enabled(inside.Tools(), idIndexNow1Menu));
  EXPECT_FALSE(Enabled(inside.Tools(), idStopIndexingMenu));
  EXPECT_DOUBLE_EQ(inside.NextIndexRun(), now_ + 5.0 / 24);
}

// Once a minute on the first tick at :30 or later, whatever the ticks' phase.
TEST_F(MainForm, TheLaunchedProcessesArePrunedOnceAMinute) {
  TMainFormTest inside = Inside();
  auto addEnded = [&] {  // a handle that no process answers counts as ended
    inside.Processes().Add("ended.exe", "", win::THandle(CreateEventA(nullptr, TRUE, TRUE, nullptr)), 1);
  };
  const struct {
    int Minute, Second;
    bool Pruned;
  } ticks[] = {{0, 29, false}, {0, 31, true}, {0, 36, false}, {1, 1, false}, {1, 32, true}};
  for (const auto& tick : ticks) {
    addEnded();
    const size_t before = inside.Processes().Entries().size();
    now_ = EncodeDateTime(2026, 12, 12, 12, tick.Minute, tick.Second);
    Tick();
    EXPECT_EQ(inside.Processes().Entries().empty(), tick.Pruned) << tick.Minute << ":" << tick.Second;
    EXPECT_EQ(inside.Processes().Entries().size(), tick.Pruned ? 0 : before);
  }
}

std::string StatusText(HWND statusBar) {
  char text[512] = {};
  SendMessageA(statusBar, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
  return text;
}

TEST_F(MainForm, TheIndexingItemsAndTheStatusBarFollowTheRuns) {
  TMainFormTest inside = Inside();
  EXPECT_TRUE(Enabled(inside.Tools(), idIndexNow1Menu));
  EXPECT_FALSE(Enabled(inside.Tools(), idStopIndexingMenu));  // disabled at start
  SendMessageA(form_->Handle(), WM_INDEXING_STARTED, 0, 0);
  SendMessageA(form_->Handle(), WM_INDEXING_PROGRESS, 0, reinterpret_cast<LPARAM>("Indexing C:\\Data"));
  EXPECT_EQ(StatusText(inside.StatusBar()), "Indexing C:\\Data");
  EXPECT_FALSE(Enabled(inside.Tools(), idIndexNow1Menu));
  EXPECT_FALSE(Enabled(inside.Tools(), idIndexNow2Menu));
  EXPECT_TRUE(Enabled(inside.Tools(), idStopIndexingMenu));
  SendMessageA(form_->Handle(), WM_INDEXING_ENDED, 0, 0);
  EXPECT_TRUE(Enabled(inside.Tools(), idIndexNow1Menu));
  EXPECT_TRUE(Enabled(inside.Tools(), idIndexNow2Menu));
  EXPECT_FALSE(Enabled(inside.Tools(), idStopIndexingMenu));

  // "Index files now" in both modes; a second request while a run exists
  // starts nothing but still moves the scheduled run.
  Command(idIndexNow2Menu);
  Command(idIndexNow1Menu);
  EXPECT_EQ(modes_, std::vector<int>{imFast});
  EXPECT_DOUBLE_EQ(inside.NextIndexRun(), now_ + 5.0 / 24);
  EXPECT_TRUE(Enabled(inside.Tools(), idStopIndexingMenu));
}

TEST_F(MainForm, ADueScheduleFiresFromTheTimer) {
  TMainFormTest inside = Inside();
  for (int attempt = 0; attempt < 3 && TCalls::Locks == 0; ++attempt) {
    SYSTEMTIME t;
    GetLocalTime(&t);
    const TMinute minute = CurrentMinute();
    TSchedule schedule = test::OnceAt(t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute);
    schedule.Action = saLock;
    TSchedule* added = inside.Schedules().Add(schedule);
    Tick();
    if (CurrentMinute() != minute) continue;  // the minute turned meanwhile
    EXPECT_EQ(TCalls::Locks, 1);
    EXPECT_EQ(added->LastResult, lrSucceeded);
  }
  EXPECT_EQ(TCalls::Locks, 1);
}

TEST_F(MainForm, AMissingNotificationIconIsAddedOnTheNextTick) {
  TMainFormTest inside = Inside();
  NOTIFYICONDATAA data{};
  data.cbSize = sizeof data;
  data.hWnd = form_->Handle();
  data.uID = TrayIconId;
  ASSERT_TRUE(Shell_NotifyIconA(NIM_DELETE, &data));  // the shell lost it
  EXPECT_FALSE(Shell_NotifyIconA(NIM_MODIFY, &data));
  inside.TrayIconAdded() = false;
  Tick();
  EXPECT_TRUE(inside.TrayIconAdded());
  EXPECT_TRUE(Shell_NotifyIconA(NIM_MODIFY, &data));
}

TEST_F(MainForm, ExitIsInTheToolsMenuOnlyFromTheNotificationArea) {
  TMainFormTest inside = Inside();
  auto exitShown = [&](bool fromTray) {
    bool shown = false;
    // The menu's own loop runs the check and closes it.
    PostMessageA(form_->Handle(), WM_NULL, 0, 0);
    std::thread closer([&] {
      HWND menu = nullptr;
      for (int i = 0; i < 500; ++i) {
        menu = FindWindowA("#32768", nullptr);
        if (menu && IsWindowVisible(menu)) break;
        Sleep(10);
      }
      shown = GetMenuState(inside.Tools(), idExitMenu, MF_BYCOMMAND) != static_cast<UINT>(-1);
      if (menu) PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    });
    inside.ShowToolsMenu(fromTray);
    closer.join();
    return shown;
  };
  ShowForm();
  EXPECT_FALSE(exitShown(false));
  EXPECT_TRUE(exitShown(true));
  EXPECT_TRUE(exitShown(false));  // until the mouse passes over "Tools"
  inside.ToolBarHot(idOptionsToolButton);
  EXPECT_FALSE(exitShown(false));
}

TEST_F(MainForm, TurnOffWantsCtrlAndNeverForces) {
  TMainFormTest inside = Inside();
  ShowForm();
  // Input is handled in order: once the second click has acted, the first
  // would have too.
  ClickOn(inside.TurnOff().Handle());
  ClickOn(inside.TurnOff().Handle(), true);
  ASSERT_TRUE(PumpUntil([] { return !TCalls::ExitFlags.empty(); }));
  Pump();
  ASSERT_EQ(TCalls::ExitFlags.size(), 1u);
  EXPECT_EQ(TCalls::ExitFlags[0] & (EWX_SHUTDOWN | EWX_POWEROFF), UINT(EWX_SHUTDOWN | EWX_POWEROFF));
  EXPECT_EQ(TCalls::ExitFlags[0] & EWX_FORCE, 0u);
}

TEST_F(MainForm, DisplayCaptionsSwitchesTheToolBarsCaptions) {
  TMainFormTest inside = Inside();
  ShowForm();
  auto button = [&](int id) {
    TBBUTTONINFOA info{};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_STYLE | TBIF_IMAGE;
    SendMessageA(inside.ToolBar(), TB_GETBUTTONINFOA, id, reinterpret_cast<LPARAM>(&info));
    return info;
  };
  // A button without a picture keeps its caption, or it would be blank.
  auto captionAsAsked = [&](int id) {
    const TBBUTTONINFOA info = button(id);
    const bool shown = (info.fsStyle & BTNS_SHOWTEXT) != 0;
    return shown == (inside.DisplayCaptions() || info.iImage == I_IMAGENONE);
  };
  EXPECT_TRUE(inside.DisplayCaptions());
  for (bool expected : {false, true}) {
    Command(idDisplayCaptionsMenu);
    EXPECT_EQ(inside.DisplayCaptions(), expected);
    RedrawWindow(form_->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    test::SavePng(test::CaptureWindow(form_->Handle(), false),
                  test::ScreenshotFile(expected ? "MainFormCaptions" : "MainFormNoCaptions"));
    for (int id : {idSearchToolButton, idAppsToolButton, idOptionsToolButton})
      EXPECT_TRUE(captionAsAsked(id)) << id;
    const HWND focus = GetFocus();
    EXPECT_TRUE(focus == inside.Edit() || IsChild(inside.Edit(), focus));  // back in the search box
  }
}

// A quick action's hint has no short part, so no tool tip: the status bar
// alone tells what the button does, and only while the pointer is on it.
TEST_F(MainForm, TheStatusBarShowsTheLongHintOfTheControlUnderThePointer) {
  TMainFormTest inside = Inside();
  ShowForm();
  const std::string idle = StatusText(inside.StatusBar());
  MoveTo(inside.TurnOff().Handle());
  EXPECT_TRUE(PumpUntil([&] {
    return StatusText(inside.StatusBar()) == "Turn Off Computer (hold down the CTRL key while clicking)";
  }));
  MoveTo(GetDlgItem(form_->Handle(), idListbox));
  EXPECT_TRUE(PumpUntil([&] { return StatusText(inside.StatusBar()) == idle; }));
}

// The keys the system saw, as a low-level hook gets them.
std::vector<std::pair<DWORD, bool>> Keys;
LRESULT CALLBACK KeyHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    Keys.emplace_back(key->vkCode, wParam == WM_KEYUP || wParam == WM_SYSKEYUP);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(MainForm, ShowDesktopPressesWindowsKeyAndM) {
  TMainFormTest inside = Inside();
  ShowForm();
  Keys.clear();
  HHOOK hook = SetWindowsHookExA(WH_KEYBOARD_LL, KeyHook, GetModuleHandleA(nullptr), 0);
  ASSERT_TRUE(hook);
  ClickOn(inside.ShowDesk().Handle());
  const bool all = PumpUntil([] { return Keys.size() >= 4; });
  UnhookWindowsHookEx(hook);
  ASSERT_TRUE(all);
  const std::vector<std::pair<DWORD, bool>> expected = {
      {VK_LWIN, false}, {'M', false}, {'M', true}, {VK_LWIN, true}};
  EXPECT_EQ(Keys, expected);
}

// Whether the button shows the Play picture: green where Pause is blue.
bool ShowsPlay(TOutlookBtn& button) {
  const test::TPixels pixels = test::CaptureWindow(button.Handle(), true);
  const RECT& glyph = button.GlyphRect();
  const COLORREF c = pixels.At(glyph.left + 9, glyph.top + 12);
  return GetGValue(c) > GetBValue(c);
}

// A real player on a play list of two tones. The form does not know this
// player as its own, so the Pause click leaves it playing and the second
// file comes as it would after a resume.
TEST_F(MainForm, TheMediaButtonsFollowThePreview) {
  TMainFormTest inside = Inside();
  ShowForm();
  EXPECT_FALSE(IsWindowVisible(inside.Pause().Handle()));
  win::TComInitialization com;
  test::WriteWav(folder_.Path("one.wav"), 3000);
  test::WriteWav(folder_.Path("two.wav"), 500);
  const std::string list = "one.wav\r\ntwo.wav\r\n";
  test::WriteFileBytes(folder_.Path("list.m3u"), std::vector<uint8_t>(list.begin(), list.end()));
  bool created = false;
  media::TMediaPlayerForm::Open(nullptr, folder_.Path("list.m3u"), form_->Handle(), 100, 300, 3, created);
  ASSERT_TRUE(created);
  ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(inside.Pause().Handle()); }));
  EXPECT_TRUE(IsWindowVisible(inside.Stop().Handle()));
  EXPECT_FALSE(ShowsPlay(inside.Pause()));

  ClickOn(inside.Pause().Handle());
  ASSERT_TRUE(PumpUntil([&] { return inside.PauseTag() == 1; }));
  UpdateWindow(inside.Pause().Handle());
  EXPECT_TRUE(ShowsPlay(inside.Pause()));
  EXPECT_EQ(inside.Hint(inside.Pause().Handle()), "Play|Play the audio or video");
  test::SavePng(test::CaptureWindow(form_->Handle(), false), test::ScreenshotFile("MainFormPaused"));

  ASSERT_TRUE(PumpUntil([&] { return inside.PauseTag() == 0; }));  // the second file
  UpdateWindow(inside.Pause().Handle());
  EXPECT_FALSE(ShowsPlay(inside.Pause()));
  EXPECT_EQ(inside.Hint(inside.Pause().Handle()), "Pause|Pause the audio or video");
  EXPECT_TRUE(IsWindowVisible(inside.Pause().Handle()));

  ASSERT_TRUE(PumpUntil([&] { return !IsWindowVisible(inside.Pause().Handle()); }));  // the list's end
  EXPECT_FALSE(IsWindowVisible(inside.Stop().Handle()));
  EXPECT_FALSE(media::MediaPlayerActive);
}

}  // namespace
}  // namespace tarvolin
