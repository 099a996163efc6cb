/*
 * Exercises the desktop and window actions against fake shell windows and a window placed under
 * the cursor. It also covers the clipboard, the internet cache, program and folder launching, the
 * screen saver and the folder and network browse dialogs. Toggle actions are checked by flipping
 * visibility or enabled state twice. Window actions are checked through the window's style,
 * layered attributes and region, and launches through the fake system's call log. Dialogs are
 * closed by a TDialogAnswerer thread that presses OK or Cancel.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>
#include <shlobj.h>
#include <wininet.h>

#include <functional>
#include <string>

#include "TaskTestSupport.h"
#include "TempFolder.h"
#include "tasks/Browse.h"
#include "tasks/SystemCalls.h"
#include "tasks/TaskActions.h"

namespace tarvolin {
namespace {

using test::FakeCallLog;
using test::TFakeShell;
using test::TFakeSystem;
using test::TWindowUnderCursor;

// Finds the start button where TFakeShell puts it for the version under test: a Button child of
// the tray before version 6, a top-level Button window from 6 on.
HWND StartButtonWindow() {
  if (WindowsVersion().Major < 6)
    return FindWindowExA(FindWindowA("Shell_TrayWnd", nullptr), nullptr, "Button", nullptr);
  return FindWindowA("Button", nullptr);
}

TEST(ToggleActions, EachIsItsOwnInverse) {
  // Both lookup paths are tried. Each pass sets the major version before the actions run, and the
  // pass's fake restores it at the end.
  for (DWORD major : {5u, 6u}) {
    TFakeSystem fake;
    TFakeShell shell;
    WindowsVersion().Major = major;
    struct {
      const char* Name;
      void (*Action)();
      std::function<HWND()> Target;
      BOOL (*State)(HWND);
    } const cases[] = {
        {"desktop icons", ToggleDesktopIcons,
         [] { return GetWindow(FindWindowA("Progman", nullptr), GW_CHILD); }, IsWindowVisible},
        {"taskbar", ToggleTaskbar, [] { return FindWindowA("Shell_TrayWnd", nullptr); }, IsWindowVisible},
        {"start button", ToggleStartButton, StartButtonWindow, IsWindowVisible},
        {"desktop icons enabled", ToggleDesktopIconsEnabled,
         [] { return FindWindowExA(FindWindowA("Progman", nullptr), nullptr, "SHELLDLL_DefView", nullptr); },
         IsWindowEnabled},
        {"taskbar enabled", ToggleTaskbarEnabled, [] { return FindWindowA("Shell_TrayWnd", nullptr); },
         IsWindowEnabled},
        {"start button enabled", ToggleStartButtonEnabled, StartButtonWindow, IsWindowEnabled},
    };
    for (const auto& c : cases) {
      HWND target = c.Target();
      ASSERT_NE(target, nullptr) << c.Name;
      // Toggling twice must flip the state and then bring it back, whatever it was to begin with.
      BOOL before = c.State(target);
      c.Action();
      EXPECT_NE(c.State(target), before) << c.Name << " on version " << major;
      c.Action();
      EXPECT_EQ(c.State(target), before) << c.Name << " on version " << major;
    }
  }
}

// Without TFakeShell no recording windows exist under the shell's class names, so none of these
// actions may leave a recorded message.
TEST(ToggleActions, DoNothingWithoutTheShellsWindows) {
  TFakeSystem fake;
  ToggleDesktopIcons();
  ToggleTaskbar();
  ToggleStartButton();
  ToggleDesktopIconsEnabled();
  ToggleTaskbarEnabled();
  ArrangeDesktopIcons();
  EXPECT_TRUE(test::RecordedMessages().empty());
}

TEST(ArrangeDesktopIcons, SnapsTheDesktopListToTheGrid) {
  TFakeSystem fake;
  TFakeShell shell;
  ArrangeDesktopIcons();
  ASSERT_EQ(test::RecordedMessages().size(), 1u);
  EXPECT_EQ(test::RecordedMessages()[0].Window, shell.DesktopList());
  EXPECT_EQ(test::RecordedMessages()[0].Message, static_cast<UINT>(LVM_ARRANGE));
  // LVA_SNAPTOGRID as wParam snaps the icons to the grid, and the message goes to the list inside
  // SHELLDLL_DefView.
  EXPECT_EQ(test::RecordedMessages()[0].WParam, static_cast<WPARAM>(LVA_SNAPTOGRID));
}

TEST(WindowUnderCursor, BecomesTranslucent) {
  TWindowUnderCursor window;
  ASSERT_EQ(RootWindowUnderCursor(), window.Get());
  MakeWindowTransparent();
  EXPECT_NE(GetWindowLongA(window.Get(), GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  BYTE alpha = 0;
  DWORD flags = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(window.Get(), nullptr, &alpha, &flags));
  // Alpha 200 out of 255 with only LWA_ALPHA: the whole window is partly see-through, with no
  // colour key.
  EXPECT_EQ(alpha, 200);
  EXPECT_EQ(flags, static_cast<DWORD>(LWA_ALPHA));
}

TEST(WindowUnderCursor, SmilesThroughItsRegion) {
  TWindowUnderCursor window;
  ASSERT_EQ(RootWindowUnderCursor(), window.Get());
  MakeWindowSmile();
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  ASSERT_EQ(GetWindowRgn(window.Get(), region), COMPLEXREGION);
  // Points are in the coordinates of the 500 by 400 window, so (250, 200) is the cursor's spot at
  // its middle; the inside and outside points check the region's shape.
  struct {
    int X, Y;
    bool Inside;
  } const points[] = {{50, 50, true},    {250, 250, false}, {125, 125, false},
                      {375, 125, false}, {250, 150, false}, {250, 100, true}};
  for (const auto& p : points)
    EXPECT_EQ(PtInRegion(region, p.X, p.Y) != FALSE, p.Inside) << p.X << "," << p.Y;
  DeleteObject(region);
}

TEST(WindowUnderCursor, IsHiddenAndShownAgainWhereverTheCursorIs) {
  TFakeSystem fake;
  TWindowUnderCursor window;
  ASSERT_EQ(RootWindowUnderCursor(), window.Get());
  // The first toggle hides the root window under the cursor and remembers it as the hidden one.
  ToggleWindowUnderCursor();
  EXPECT_FALSE(IsWindowVisible(window.Get()));
  EXPECT_EQ(HiddenWindowUnderCursor(), window.Get());
  {
    // Another window under the cursor does not matter: the hidden one returns.
    TWindowUnderCursor other;
    ToggleWindowUnderCursor();
    EXPECT_TRUE(IsWindowVisible(window.Get()));
    EXPECT_TRUE(IsWindowVisible(other.Get()));
    EXPECT_EQ(HiddenWindowUnderCursor(), nullptr);
  }
}

TEST(WindowUnderCursor, AClosedHiddenWindowIsForgotten) {
  TFakeSystem fake;
  TWindowUnderCursor closed;
  ASSERT_EQ(RootWindowUnderCursor(), closed.Get());
  ToggleWindowUnderCursor();
  ASSERT_EQ(HiddenWindowUnderCursor(), closed.Get());
  // Destroying the hidden window leaves its remembered handle stale. The next toggle must hide the
  // window now under the cursor rather than try to show the closed one.
  closed.Destroy();
  TWindowUnderCursor window;
  ASSERT_EQ(RootWindowUnderCursor(), window.Get());
  ToggleWindowUnderCursor();
  EXPECT_FALSE(IsWindowVisible(window.Get()));
  // The second toggle shows the new window again and clears the remembered handle.
  ToggleWindowUnderCursor();
  EXPECT_TRUE(IsWindowVisible(window.Get()));
  EXPECT_EQ(HiddenWindowUnderCursor(), nullptr);
}

TEST(ClearClipboard, EmptiesIt) {
  TFakeSystem fake;
  ASSERT_TRUE(OpenClipboard(fake.Owner()));
  EmptyClipboard();
  // Six bytes hold hello and its terminating null. After SetClipboardData the clipboard owns the
  // memory, so it is not freed here.
  HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE, 6);
  memcpy(GlobalLock(text), "hello", 6);
  GlobalUnlock(text);
  SetClipboardData(CF_TEXT, text);
  CloseClipboard();
  ASSERT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  ClearClipboard();
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  // No format at all may remain, not just the text.
  EXPECT_EQ(CountClipboardFormats(), 0);
}

TEST(DeleteInternetCache, RemovesTheCachedEntries) {
  const char* urls[] = {"http://tarvolin.test/one.txt", "http://tarvolin.test/two.txt"};
  for (const char* url : urls) {
    char file[MAX_PATH] = {};
    // Creates a local file for the URL's entry, writes a few bytes to it and commits it as a
    // normal entry, so the cache holds something real to delete.
    ASSERT_TRUE(CreateUrlCacheEntryA(url, 0, "txt", file, 0));
    HANDLE handle = CreateFileA(file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(handle, "cached", 6, &written, nullptr);
    CloseHandle(handle);
    // Zero expiry and modification times; the entries only need to exist.
    FILETIME never{};
    ASSERT_TRUE(
        CommitUrlCacheEntryA(url, file, never, never, NORMAL_CACHE_ENTRY, nullptr, 0, nullptr, nullptr));
  }
  DeleteInternetCache();
  for (const char* url : urls) {
    DWORD size = 0;
    // With a null buffer the call fails either way. ERROR_FILE_NOT_FOUND rather than
    // ERROR_INSUFFICIENT_BUFFER shows the entry is gone.
    EXPECT_FALSE(GetUrlCacheEntryInfoA(url, nullptr, &size));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND)) << url;
  }
}

TEST(ShellActions, OpenWhatTheyNameThroughTheShell) {
  TFakeSystem fake;
  EXPECT_TRUE(RunProgram("taskmgr.exe", ""));
  EXPECT_TRUE(RunProgram("rundll32.exe", "shell32.dll,Control_RunDLL"));
  // The log lines show the verb open, the program, its parameters, no directory and show command 1
  // (SW_SHOWNORMAL).
  EXPECT_EQ(FakeCallLog(),
            (std::vector<std::string>{"ShellExecute open|taskmgr.exe|||1",
                                      "ShellExecute open|rundll32.exe|shell32.dll,Control_RunDLL||1"}));
  FakeCallLog().clear();
  ASSERT_TRUE(OpenSpecialFolder(CSIDL_BITBUCKET));
  // The log shows a matching structure size, mask 4, no verb or file and show 1. The item list
  // itself is then compared with the recycle bin's.
  EXPECT_EQ(FakeCallLog(), std::vector<std::string>{"ShellExecuteEx 1|4|||1"});
  LPITEMIDLIST recycleBin = nullptr;
  ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_BITBUCKET, &recycleBin), S_OK);
  EXPECT_TRUE(ILIsEqual(recycleBin, test::LastExecutedItems()));
  CoTaskMemFree(recycleBin);
  FakeCallLog().clear();
  // A folder number the shell does not know opens nothing.
  EXPECT_FALSE(OpenSpecialFolder(0x7E));
  EXPECT_TRUE(FakeCallLog().empty());
}

TEST(ShellActions, AProgramThatDoesNotExistFails) {
  TFakeSystem fake;
  // Puts the real ShellExecuteA back inside the fake, so the failure comes from the system while
  // the other calls stay faked.
  SystemCalls().ShellExecuteA = RealSystemCalls().ShellExecuteA;
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  EXPECT_FALSE(RunProgram("Z:\\no\\such\\folder\\program.exe", ""));
}

TEST(ScreenSaver, IsStartedThroughTheOwnerWindow) {
  TFakeSystem fake;
  EXPECT_TRUE(StartScreenSaver());
  ASSERT_EQ(test::RecordedMessages().size(), 1u);
  EXPECT_EQ(test::RecordedMessages()[0].Window, fake.Owner());
  EXPECT_EQ(test::RecordedMessages()[0].WParam, static_cast<WPARAM>(SC_SCREENSAVE));
  EXPECT_EQ(test::RecordedMessages()[0].LParam, 0);
}

TEST(BrowseForFolder, OpensOnTheGivenFolderAndReturnsTheChoice) {
  TFakeSystem fake;
  test::TTempFolder temp;
  std::string folder = temp.Path();
  // Drops the trailing backslash of the temporary folder's path, since the chosen folder is
  // compared without one.
  folder.pop_back();
  std::string chosen = folder;
  {
    // Wine's dialog may show before its tree reaches the folder asked for;
    // OK is pressed only once the folder is selected.
    const std::string leaf = folder.substr(folder.find_last_of('\\') + 1);
    test::TDialogAnswerer answerer(IDOK, [&leaf](HWND dialog) {
      HWND tree = FindWindowExA(dialog, nullptr, "SysTreeView32", nullptr);
      HTREEITEM selected = tree ? TreeView_GetSelection(tree) : nullptr;
      if (!selected) return false;
      char text[MAX_PATH] = {};
      TVITEMA item{};
      item.mask = TVIF_TEXT;
      item.hItem = selected;
      item.pszText = text;
      item.cchTextMax = MAX_PATH;
      SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
      return lstrcmpiA(text, leaf.c_str()) == 0;
    });
    EXPECT_TRUE(BrowseForFolder("Choose a folder", L"", chosen));
    EXPECT_EQ(answerer.Answered(), 1);
  }
  EXPECT_EQ(lstrcmpiA(chosen.c_str(), folder.c_str()), 0) << chosen << " / " << folder;
  // The owner window is enabled again once the dialog has closed.
  EXPECT_TRUE(IsWindowEnabled(fake.Owner()));

  // Cancel leaves the string as it was. A start folder that does not exist clears the string, and
  // a dialog is still answered for it, which is why two answers are counted.
  std::string cancelled = folder;
  test::TDialogAnswerer answerer(IDCANCEL);
  EXPECT_FALSE(BrowseForFolder("Choose a folder", L"C:\\", cancelled));
  EXPECT_EQ(cancelled, folder);
  std::string missing = "C:\\no\\such\\folder";
  EXPECT_FALSE(BrowseForFolder("", L"", missing));
  EXPECT_EQ(missing, "");
  EXPECT_EQ(answerer.Answered(), 2);
}

TEST(BrowseNetwork, CancelledGivesNoComputer) {
  test::TDialogAnswerer answerer(IDCANCEL);
  // Starts with a value so that the test shows cancelling clears it.
  std::string computer = "old";
  BrowseNetwork("Choose a computer", computer);
  EXPECT_EQ(computer, "");
  EXPECT_EQ(answerer.Answered(), 1);
}

}  // namespace
}  // namespace tarvolin
