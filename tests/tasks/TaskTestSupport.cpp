/*
 * Supplies the fakes and helpers the task tests share. TFakeSystem swaps the system call table for
 * functions that append a line to FakeCallLog. It also creates an owner window whose class records
 * WM_SYSCOMMAND and LVM_ARRANGE into RecordedMessages. TFakeShell and TWindowUnderCursor create
 * recording windows under the shell's class names and beneath the cursor. TDialogAnswerer presses
 * a button on the test thread's dialogs from a worker thread, and a global environment skips every
 * test unless it runs in the project's Wine prefix.
 */
#include "TaskTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace tarvolin::test {

namespace {

// Clone of the item list last passed to the fake ShellExecuteEx. It is owned here and freed when
// replaced or when a TFakeSystem ends.
LPITEMIDLIST ExecutedItems = nullptr;

// Null strings log as empty, so a missing argument shows as an empty field between bars.
std::string Text(const char* text) {
  return text ? text : "";
}

// Each fake logs its arguments along with the privilege state at the moment of the call. This lets
// tests see that the privilege was held during the call and dropped afterwards.
BOOL WINAPI FakeExitWindowsEx(UINT flags, DWORD reason) {
  FakeCallLog().push_back("ExitWindowsEx " + std::to_string(flags) + " " + std::to_string(reason) +
                          " privilege=" + std::to_string(ShutdownPrivilegeEnabled()));
  return TRUE;
}

BOOL WINAPI FakeLockWorkStation() {
  FakeCallLog().push_back("LockWorkStation");
  return TRUE;
}

BOOL WINAPI FakeSetSystemPowerState(BOOL suspend, BOOL force) {
  FakeCallLog().push_back("SetSystemPowerState " + std::to_string(suspend) + " " + std::to_string(force) +
                          " privilege=" + std::to_string(ShutdownPrivilegeEnabled()));
  return TRUE;
}

int WINAPI FakeMessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT type) {
  FakeCallLog().push_back("MessageBox " + Text(caption) + "|" + Text(text) + "|" + std::to_string(type));
  return IDOK;
}

HINSTANCE WINAPI FakeShellExecuteA(HWND, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                                   INT show) {
  FakeCallLog().push_back("ShellExecute " + Text(verb) + "|" + Text(file) + "|" + Text(parameters) + "|" +
                          Text(directory) + "|" + std::to_string(show));
  // Any value above 32 means success to ShellExecute callers.
  return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(42));
}

BOOL WINAPI FakeShellExecuteExA(SHELLEXECUTEINFOA* info) {
  // Logs 1 when cbSize matches the structure's size, followed by the mask, verb, file and show
  // command.
  FakeCallLog().push_back("ShellExecuteEx " + std::to_string(info->cbSize == sizeof *info) + "|" +
                          std::to_string(info->fMask) + "|" + Text(info->lpVerb) + "|" + Text(info->lpFile) +
                          "|" + std::to_string(info->nShow));
  if (ExecutedItems) ILFree(ExecutedItems);
  ExecutedItems = ILClone(static_cast<LPCITEMIDLIST>(info->lpIDList));
  return TRUE;
}

// Records these two messages and returns 0, so their default handling never runs on a recording
// window: no screen saver, monitor power-off or arrangement happens. All other messages take the
// default path.
LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SYSCOMMAND || message == LVM_ARRANGE) {
    RecordedMessages().push_back({window, message, wParam, lParam});
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void RegisterRecordingClass(const char* className) {
  // Registers each class name once per process, since registering an existing class name again
  // would fail.
  static std::set<std::string> registered;
  if (!registered.insert(className).second) return;
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = RecordingProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  windowClass.lpszClassName = className;
  RegisterClassA(&windowClass);
}

// Tool windows stay off the taskbar, and no-activate windows do not take the focus from the test.
constexpr DWORD ToolStyle = WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;

}  // namespace

// Function-local statics, created on first use, so fakes and window procedures reach the same log
// from any test.
std::vector<std::string>& FakeCallLog() {
  static std::vector<std::string> log;
  return log;
}

LPITEMIDLIST LastExecutedItems() {
  return ExecutedItems;
}

std::vector<TRecordedMessage>& RecordedMessages() {
  static std::vector<TRecordedMessage> messages;
  return messages;
}

HWND CreateRecordingWindow(const char* className, HWND parent, DWORD style, DWORD exStyle, int x, int y,
                           int width, int height) {
  // The class is registered on first use, so callers never register it themselves.
  RegisterRecordingClass(className);
  return CreateWindowExA(exStyle, className, "", style, x, y, width, height, parent, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

// Dispatches everything queued for this thread and returns as soon as the queue is empty; it never
// waits for new messages.
void PumpMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

// True only under Wine, detected by ntdll exporting wine_get_version, and only when the
// C:\tarvolin-test-prefix marker exists.
bool InProjectWinePrefix() {
  HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  bool wine = ntdll && GetProcAddress(ntdll, "wine_get_version");
  return wine && GetFileAttributesA("C:\\tarvolin-test-prefix") != INVALID_FILE_ATTRIBUTES;
}

namespace {

// These tests hide the taskbar, empty the recycle bin and the internet
// cache and change the volume, for real: run on Windows they would cost the
// user data and settings, so they run only in the project's Wine prefix.
class TProjectPrefixOnly : public ::testing::Environment {
 public:
  // A skip in a global environment's SetUp skips every test in the program.
  void SetUp() override {
    if (!InProjectWinePrefix())
      GTEST_SKIP() << "These tests change the system for real; they run only under Wine in the project's "
                      "prefix (scripts/wine-run).";
  }
};

// Registered during static initialisation, so the environment is in place before the tests run;
// gtest takes ownership of it.
const ::testing::Environment* const projectPrefixOnly =
    ::testing::AddGlobalTestEnvironment(new TProjectPrefixOnly);

}  // namespace

// PrivilegeCheck reports whether the shutdown privilege is currently enabled in the process token.
// A token that cannot be opened counts as not enabled.
bool ShutdownPrivilegeEnabled() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
  LUID shutdown{};
  LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &shutdown);
  PRIVILEGE_SET set{};
  set.PrivilegeCount = 1;
  set.Privilege[0].Luid = shutdown;
  BOOL enabled = FALSE;
  PrivilegeCheck(token, &set, &enabled);
  CloseHandle(token);
  return enabled != FALSE;
}

// The call table and version are saved first, so the destructor can restore them whatever a test
// changes. The six fakes are then installed in the table's order, and both logs start empty.
TFakeSystem::TFakeSystem() : savedCalls_(SystemCalls()), savedVersion_(WindowsVersion()) {
  SystemCalls() = TSystemCalls{FakeExitWindowsEx, FakeLockWorkStation, FakeSetSystemPowerState,
                               FakeMessageBoxA,   FakeShellExecuteA,   FakeShellExecuteExA};
  FakeCallLog().clear();
  RecordedMessages().clear();
  // The owner is a recording window, so messages the actions send to it end up in
  // RecordedMessages.
  owner_ = CreateRecordingWindow("TarvolinTestOwner", nullptr, WS_POPUP, ToolStyle, 0, 0, 10, 10);
  SetOwnerWindow(owner_);
}

TFakeSystem::~TFakeSystem() {
  // The owner is unset before its window is destroyed, so no handle to a dead window stays
  // registered.
  SetOwnerWindow(nullptr);
  DestroyWindow(owner_);
  SystemCalls() = savedCalls_;
  WindowsVersion() = savedVersion_;
  if (ExecutedItems) ILFree(ExecutedItems);
  ExecutedItems = nullptr;
}

TFakeShell::TFakeShell() {
  // Off the screen: Wine then never maps them, and hiding them costs no
  // wait for the X server.
  const DWORD visible = WS_POPUP | WS_VISIBLE;
  const int x = -20000;
  // Mirrors the shell's layout. Progman holds SHELLDLL_DefView, which holds the desktop list. The
  // tray holds a Button child for versions before 6, and a separate top-level Button serves from
  // version 6 on.
  HWND manager = CreateRecordingWindow("Progman", nullptr, visible, ToolStyle, x, 0, 40, 40);
  HWND view = CreateRecordingWindow("SHELLDLL_DefView", manager, WS_CHILD | WS_VISIBLE, 0, 0, 0, 30, 30);
  list_ = CreateRecordingWindow("TarvolinTestDesktopList", view, WS_CHILD | WS_VISIBLE, 0, 0, 0, 20, 20);
  HWND tray = CreateRecordingWindow("Shell_TrayWnd", nullptr, visible, ToolStyle, x, 50, 40, 40);
  CreateWindowExA(0, "Button", "Start", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, tray, nullptr, nullptr, nullptr);
  HWND start = CreateWindowExA(ToolStyle, "Button", "Start", visible, x, 100, 40, 40, nullptr, nullptr,
                               nullptr, nullptr);
  // Only top-level windows are kept, since destroying a parent destroys its children as well.
  windows_ = {manager, tray, start};
}

TFakeShell::~TFakeShell() {
  for (HWND window : windows_) DestroyWindow(window);
}

TWindowUnderCursor::TWindowUnderCursor() {
  POINT cursor{};
  GetCursorPos(&cursor);
  // A topmost 500 by 400 window with the cursor at its point (250, 200), so the root window under
  // the cursor is this one.
  window_ = CreateRecordingWindow("TarvolinTestUnderCursor", nullptr, WS_POPUP | WS_VISIBLE,
                                  WS_EX_TOPMOST | ToolStyle, cursor.x - 250, cursor.y - 200, 500, 400);
  // Placing the cursor again makes the system see it over the new window.
  SetCursorPos(cursor.x, cursor.y);
  // Delivers the messages from creating the window and moving the cursor before the test asks
  // which window is under the cursor.
  PumpMessages();
}

TWindowUnderCursor::~TWindowUnderCursor() {
  Destroy();
}

// Clears the handle after destroying it, so a later call or the destructor destroys nothing twice.
void TWindowUnderCursor::Destroy() {
  if (window_) DestroyWindow(window_);
  window_ = nullptr;
}

// thread_ is the creating thread's id, so only dialogs owned by the test thread are looked for.
TDialogAnswerer::TDialogAnswerer(int command, std::function<bool(HWND dialog)> ready)
    : command_(command),
      ready_(std::move(ready)),
      thread_(GetCurrentThreadId()),
      worker_([this] { Run(); }) {}

TDialogAnswerer::~TDialogAnswerer() {
  // The worker sees the flag on its next poll and returns, and joining waits for that.
  stop_ = true;
  worker_.join();
}

void TDialogAnswerer::Run() {
  // Polls until told to stop: it waits for the dialog, never for a time.
  while (!stop_) {
    HWND dialog = nullptr;
    EnumThreadWindows(
        thread_,
        [](HWND window, LPARAM found) -> BOOL {
          // Sixteen characters hold the dialog class name #32770; longer names are cut off and
          // cannot match.
          char name[16] = {};
          GetClassNameA(window, name, sizeof name);
          if (std::string(name) != "#32770" || !IsWindowVisible(window)) return TRUE;
          *reinterpret_cast<HWND*>(found) = window;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&dialog));
    // Without a ready check, the first visible dialog is answered at once.
    if (dialog && (!ready_ || ready_(dialog))) {
      // Posting returns at once instead of waiting for the dialog's thread to handle the click.
      PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(command_, BN_CLICKED), 0);
      // Counts the answer, then waits until this dialog is gone, so the same dialog is never
      // answered twice.
      ++answered_;
      while (!stop_ && IsWindow(dialog)) Sleep(10);
    }
    Sleep(10);
  }
}

}  // namespace tarvolin::test
