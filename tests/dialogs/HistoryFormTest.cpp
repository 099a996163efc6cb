/*
 * Tests the history dialog's two delete buttons together with OK and Cancel. Each test fills
 * THistoryForm's Items, queues steps through RunWhenDialogShows, shows the form modally, and then
 * checks the result code and what Items holds. ToList sends messages straight to the list box, to
 * count its rows or select some. Per these tests a deletion reaches Items only through OK, while
 * Cancel leaves them as stored.
 */
#include "dialogs/History.h"

#include <gtest/gtest.h>

#include "DialogScript.h"
#include "controls/ControlTestSupport.h"
#include "win/resource.h"

namespace tarvolin {
namespace {

using Entries = std::vector<std::string>;

const Entries Stored = {"calculator", "notepad++", "control panel", "paint brush"};

LRESULT ToList(HWND dialog, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return SendDlgItemMessageA(dialog, IDC_HISTORY_LIST, message, wParam, lParam);
}

// The steps are queued before ShowModal because that call does not return until the dialog ends.
INT_PTR Show(THistoryForm& form, std::vector<std::function<void(HWND)>> steps) {
  test::RunWhenDialogShows(std::move(steps));
  return form.ShowModal(nullptr);
}

TEST(HistoryForm, DeleteAllThenOkEmptiesTheHistory) {
  THistoryForm form;
  form.Items = Stored;
  EXPECT_EQ(Show(form, {[](HWND d) {
                          EXPECT_EQ(ToList(d, LB_GETCOUNT), 4);
                          test::ClickItem(d, IDC_HISTORY_DELETE_ALL);
                          // The list empties at once, before OK is pressed.
                          EXPECT_EQ(ToList(d, LB_GETCOUNT), 0);
                        },
                        [](HWND d) { test::ClickItem(d, IDOK); }}),
            IDOK);
  EXPECT_TRUE(form.Items.empty());
}

TEST(HistoryForm, DeleteAllThenCancelKeepsIt) {
  THistoryForm form;
  form.Items = Stored;
  // Escape goes down in one step and up in the next.
  EXPECT_EQ(Show(form, {[](HWND d) { test::ClickItem(d, IDC_HISTORY_DELETE_ALL); },
                        [](HWND) { test::SendKey(VK_ESCAPE, true); },
                        [](HWND) { test::SendKey(VK_ESCAPE, false); }}),
            IDCANCEL);
  // Cancel leaves Items as stored, even though the list was emptied.
  EXPECT_EQ(form.Items, Stored);
}

TEST(HistoryForm, DeleteSelectedWithNoCurrentRowDoesNothing) {
  THistoryForm form;
  form.Items = Stored;
  EXPECT_EQ(Show(form, {[](HWND d) {
                          // With no row selected, the button leaves all four rows.
                          test::ClickItem(d, IDC_HISTORY_DELETE_SELECTED);
                          EXPECT_EQ(ToList(d, LB_GETCOUNT), 4);
                        },
                        [](HWND d) { test::ClickItem(d, IDOK); }}),
            IDOK);
  EXPECT_EQ(form.Items, Stored);
}

TEST(HistoryForm, DeleteSelectedRemovesEveryRowPicked) {
  THistoryForm form;
  form.Items = Stored;
  // Rows picked as Ctrl+clicks pick them: Wine's X11 driver takes the
  // modifier keys from the X server, which never sees keys given through
  // SendInput, so a real Ctrl+click cannot be made here.
  auto pick = [](HWND d) {
    // The list allows multiple selection only with LBS_EXTENDEDSEL.
    EXPECT_TRUE(GetWindowLongA(GetDlgItem(d, IDC_HISTORY_LIST), GWL_STYLE) & LBS_EXTENDEDSEL);
    // LB_SETSEL with TRUE selects the row given in lParam without clearing other selections, so
    // rows 0 and 2 are both picked.
    ToList(d, LB_SETSEL, TRUE, 0);
    ToList(d, LB_SETSEL, TRUE, 2);
    EXPECT_EQ(ToList(d, LB_GETSELCOUNT), 2);
    test::SavePng(test::CaptureWindow(d, false), test::ScreenshotFile("HistoryForm"));
  };
  EXPECT_EQ(Show(form, {pick, [](HWND d) { test::ClickItem(d, IDC_HISTORY_DELETE_SELECTED); },
                        [](HWND d) { test::ClickItem(d, IDOK); }}),
            IDOK);
  // Removing rows 0 and 2 leaves rows 1 and 3.
  EXPECT_EQ(form.Items, (Entries{"notepad++", "paint brush"}));
}

}  // namespace
}  // namespace tarvolin
