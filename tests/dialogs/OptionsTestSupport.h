// What the Options dialog's tests share: a stand-in for the main window,
// the dialog's controls found on its pages, and real clicks and keys on them.
#pragma once

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "DialogScript.h"
#include "TempFolder.h"
#include "controls/ControlTestSupport.h"
#include "dialogs/Options.h"
#include "win/resource.h"

namespace tarvolin::test {

using Step = std::function<void(HWND)>;

// Stands in for the main window: keeps the registered hotkeys and counts
// the live changes.
struct THost : TOptionsHost {
  std::map<int, uint16_t> Registered;
  int ColorChanges = 0, ShadingChanges = 0, FontChanges = 0, MenuChanges = 0;
  void ColorSchemeChanged() override { ++ColorChanges; }
  void ShadingChanged() override { ++ShadingChanges; }
  void FontSizeChanged() override { ++FontChanges; }
  void WebMenuChanged() override { ++MenuChanges; }
  bool RegisterGlobalHotkey(uint16_t shortCut, int id, bool registerKey) override {
    if (registerKey)
      Registered[id] = shortCut;
    else
      Registered.erase(id);
    return registerKey;
  }
};

// The dialog's controls sit on its pages, one level down.
inline HWND Find(HWND dialog, int id) {
  struct TSearch {
    int id;
    HWND found;
  } search{id, nullptr};
  EnumChildWindows(
      dialog,
      [](HWND child, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<TSearch*>(data);
        if (GetDlgCtrlID(child) != s->id) return TRUE;
        s->found = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

inline LRESULT To(HWND dialog, int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return SendMessageA(Find(dialog, id), message, wParam, lParam);
}

// A real click left to the dialog's loop: what it opens (a question, a
// message) must run in the loop that calls the next step, not inside this one.
inline void ClickAt(HWND window, POINT point) {
  ClientToScreen(window, &point);
  SetCursorPos(point.x, point.y);
  INPUT input[3] = {};
  input[0].type = INPUT_MOUSE;
  input[0].mi.dx = (point.x * 65535) / (GetSystemMetrics(SM_CXSCREEN) - 1);
  input[0].mi.dy = (point.y * 65535) / (GetSystemMetrics(SM_CYSCREEN) - 1);
  input[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  input[1].type = input[2].type = INPUT_MOUSE;
  input[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  input[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(3, input, sizeof input[0]);
}

inline void Click(HWND dialog, int id) {
  HWND control = Find(dialog, id);
  RECT r;
  GetClientRect(control, &r);
  ClickAt(control, {r.right / 2, r.bottom / 2});
}

inline void ClickTab(HWND dialog, int tab) {
  RECT r;
  To(dialog, IDC_OPTIONS_PAGES, TCM_GETITEMRECT, tab, reinterpret_cast<LPARAM>(&r));
  ClickAt(Find(dialog, IDC_OPTIONS_PAGES), {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

inline void ClickRow(HWND dialog, int id, int row, int x = -1) {
  RECT r{LVIR_BOUNDS, 0, 0, 0};
  To(dialog, id, LVM_ENSUREVISIBLE, row, FALSE);
  To(dialog, id, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&r));
  ClickAt(Find(dialog, id), {x < 0 ? (r.left + r.right) / 2 : r.left + x, (r.top + r.bottom) / 2});
}

inline void ClickUpDown(HWND dialog, bool up) {
  RECT r;
  GetClientRect(Find(dialog, IDC_OPTIONS_WEB_UPDOWN), &r);
  ClickAt(Find(dialog, IDC_OPTIONS_WEB_UPDOWN), {r.right / 2, up ? r.bottom / 4 : r.bottom * 3 / 4});
}

// Focuses a control and gives it real keys.
inline void Keys(HWND dialog, int id, std::initializer_list<WORD> keys) {
  SetFocus(Find(dialog, id));
  for (WORD key : keys) test::PressKey(key);
}

inline std::string Text(HWND dialog, int id) {
  char text[512] = {};
  GetWindowTextA(Find(dialog, id), text, sizeof text);
  return text;
}

inline std::string Cell(HWND dialog, int row, int column) {
  char text[300] = {};
  LVITEMA item{};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  To(dialog, IDC_OPTIONS_WEB_LIST, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
  return text;
}

inline bool Visible(HWND dialog, int id) {
  return IsWindowVisible(Find(dialog, id)) != FALSE;
}

inline int ComboSelection(HWND dialog, int id) {
  return static_cast<int>(To(dialog, id, CB_GETCURSEL));
}

// The rows, as "caption|shortcut", and the menu they must mirror.
inline std::vector<std::string> Rows(HWND dialog) {
  std::vector<std::string> rows;
  const int count = static_cast<int>(To(dialog, IDC_OPTIONS_WEB_LIST, LVM_GETITEMCOUNT));
  for (int i = 0; i < count; ++i) rows.push_back(Cell(dialog, i, 0) + "|" + Cell(dialog, i, 1));
  return rows;
}
inline std::vector<std::string> Rows(const TWebMenu& menu) {
  std::vector<std::string> rows;
  for (const TWebMenuItem& item : menu.Items)
    rows.push_back(WithoutAccelerators(item.Caption) + "|" + ShortCutToText(item.ShortCut));
  return rows;
}

// The message box the last step opened: its text, then the button clicked.
inline Step Answer(std::string& text, int button) {
  return [&text, button](HWND) {
    HWND box = GetActiveWindow();
    char buffer[512] = {};
    GetDlgItemTextA(box, 0xFFFF, buffer, sizeof buffer);
    text = buffer;
    test::ClickItem(box, button);
  };
}

// Closes a question a failed step left open, so the dialog can end.
inline const Step PressOK = [](HWND d) {
  if (HWND active = GetActiveWindow(); active != d) EndDialog(active, IDNO);
  test::ClickItem(d, IDOK);
};

struct TFixture : ::testing::Test {
  test::TTempFolder folder;
  THost host;
  TStoredSettings settings;
  TWebMenu menu = DefaultWebMenu();

  INT_PTR Show(std::vector<Step> steps, bool affinity = true) {
    TOptionsForm form(host, settings, menu);
    form.AffinitySupported = affinity;
    form.WebMenuFile = folder.Path("webmenu.ini");
    // The first step waits for the dialog's first painting.
    steps.insert(steps.begin(), [](HWND d) {
      RedrawWindow(d, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    });
    test::RunWhenDialogShows(std::move(steps));
    return form.ShowModal(nullptr);
  }
};

}  // namespace tarvolin::test
