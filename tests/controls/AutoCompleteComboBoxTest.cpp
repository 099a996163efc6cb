/*
 * Drives an auto-complete combo box inside the shared host window with synthesized keyboard and
 * mouse input. It checks the box's text, edit selection, suggestion list and the order of the
 * events it reports. The fixture creates the box, hooks its change and key handlers to append
 * strings to events, and gives it the focus. Each test then types, presses keys or moves the
 * mouse, and every helper pumps messages before the checks run. Rows and selection are read
 * straight from the suggestion list box.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlTestSupport.h"
#include "controls/AutoCompleteComboBox.h"

namespace tarvolin {
namespace {

// What the main window would see: changes and keys, in order.
class AutoCompleteComboBox : public ::testing::Test {
 protected:
  // One host window serves every test; Get resizes it to a 300 by 260 client area and retitles it.
  test::THostWindow& host = test::THostWindow::Get(300, 260, "Search box");
  TAutoCompleteComboBox box;
  std::vector<std::string> events;

  void SetUp() override {
    ASSERT_TRUE(box.Create(host.Handle(), 10, 10, 10, 200));
    box.OnChange = [this] { events.push_back("change:" + box.Text()); };
    // Logged as "press:" with the key's number, so a key the control swallowed shows up as
    // "press:0".
    box.OnKeyPress = [this](WPARAM& key) { events.push_back("press:" + std::to_string(key)); };
    box.OnKeyDown = [this](WPARAM& key) {
      // Only Enter and Escape are logged on key down, so arrows and letters do not crowd the order
      // checks.
      if (key == VK_RETURN || key == VK_ESCAPE) events.push_back("down:" + std::to_string(key));
    };
    SetFocus(box.Handle());
    test::Pump();
  }

  void AddItems(const std::vector<std::string>& items) {
    for (const auto& item : items) box.AddItem(item);
  }

  int SuggestionRows() const {
    return static_cast<int>(SendMessageA(box.SuggestionList(), LB_GETCOUNT, 0, 0));
  }
  int VisibleRows() const {
    RECT client;
    GetClientRect(box.SuggestionList(), &client);
    // Rows that fit equal the client height divided by the row height; eight rows of equal height
    // give 8.
    return client.bottom / static_cast<int>(SendMessageA(box.SuggestionList(), LB_GETITEMHEIGHT, 0, 0));
  }
  int SelectedRow() const { return static_cast<int>(SendMessageA(box.SuggestionList(), LB_GETCURSEL, 0, 0)); }
  bool Saw(const std::string& event) const {
    return std::find(events.begin(), events.end(), event) != events.end();
  }
};

TEST_F(AutoCompleteComboBox, SuggestionsShowAtMostEightRows) {
  std::vector<std::string> items;
  // The twelve items note10..note21 all start with "n", while "other" never matches.
  for (int i = 0; i < 12; ++i) items.push_back("note" + std::to_string(10 + i));
  items.push_back("other");
  AddItems(items);
  test::TypeText("n");
  ASSERT_TRUE(box.SuggestionListVisible());
  EXPECT_EQ(SuggestionRows(), 12);
  // There are twelve matches, but the list shows at most eight rows.
  EXPECT_EQ(VisibleRows(), 8);
  EXPECT_EQ(SelectedRow(), 0);
  EXPECT_EQ(box.Text(), "n") << "the key is still typed";

  // Now only note10..note19 match, giving 10 rows; adding "9" leaves only note19.
  test::TypeText("ote1");  // note10..note19 match
  EXPECT_EQ(SuggestionRows(), 10);
  test::TypeText("9");
  EXPECT_EQ(SuggestionRows(), 1);
  EXPECT_EQ(VisibleRows(), 1);
}

TEST_F(AutoCompleteComboBox, ThreeMatchesShowThreeRowsAndUpWraps) {
  AddItems({"calc", "calendar", "call", "notepad"});
  // The text is typed in capitals, yet calc, calendar and call match.
  test::TypeText("CA");  // ignoring case
  ASSERT_TRUE(box.SuggestionListVisible());
  EXPECT_EQ(SuggestionRows(), 3);
  EXPECT_EQ(VisibleRows(), 3);
  test::PressKey(VK_UP);
  EXPECT_EQ(SelectedRow(), 2) << "Up on the first row selects the last";
  test::PressKey(VK_DOWN);
  EXPECT_EQ(SelectedRow(), 0) << "Down on the last row selects the first";
  EXPECT_EQ(box.Text(), "CA") << "arrows move in the list, not in the box";
}

TEST_F(AutoCompleteComboBox, ATextWithoutMatchesHidesTheListButIsTyped) {
  AddItems({"calc"});
  test::TypeText("c");
  ASSERT_TRUE(box.SuggestionListVisible());
  test::TypeText("x");
  EXPECT_FALSE(box.SuggestionListVisible());
  EXPECT_EQ(box.Text(), "cx");
}

TEST_F(AutoCompleteComboBox, EscapeHidesTheListAndArrivesAsZero) {
  AddItems({"calc"});
  test::TypeText("c");
  ASSERT_TRUE(box.SuggestionListVisible());
  events.clear();
  test::PressKey(VK_ESCAPE);
  EXPECT_FALSE(box.SuggestionListVisible());
  // Escape reaches the key-press handler as 0, not 27.
  EXPECT_TRUE(Saw("press:0"));
  EXPECT_FALSE(Saw("press:27"));
}

TEST_F(AutoCompleteComboBox, EnterTakesTheSuggestionAndReportsTheChangeFirst) {
  AddItems({"calc", "calendar"});
  test::TypeText("cal");
  test::PressKey(VK_DOWN);
  events.clear();
  test::PressKey(VK_RETURN);
  EXPECT_EQ(box.Text(), "calendar");
  EXPECT_FALSE(box.SuggestionListVisible());
  int start = 0, end = 0;
  box.GetEditSel(start, end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 8) << "all of it selected";
  // The change to the taken suggestion must come before the Enter key press in events.
  auto change = std::find(events.begin(), events.end(), "change:calendar");
  auto enter = std::find(events.begin(), events.end(), "press:13");
  ASSERT_NE(change, events.end());
  ASSERT_NE(enter, events.end()) << "Enter itself goes on";
  EXPECT_LT(change, enter);
}

TEST_F(AutoCompleteComboBox, BackspaceThatEmptiesTheTextHidesTheList) {
  AddItems({"calc"});
  test::TypeText("c");
  ASSERT_TRUE(box.SuggestionListVisible());
  events.clear();
  test::PressKey(VK_BACK);
  EXPECT_EQ(box.Text(), "");
  EXPECT_FALSE(box.SuggestionListVisible());
  EXPECT_TRUE(Saw("change:"));
  // Backspace also arrives as 0 here.
  EXPECT_TRUE(Saw("press:0")) << "the control consumed it";
}

TEST_F(AutoCompleteComboBox, BackspaceDeletesTheSelectionOrOneCharacter) {
  AddItems({"calc", "calendar"});
  box.SetText("calendar");
  // Selects "endar" (3..8), so the first Backspace removes the selection. The second removes one
  // character and leaves the caret at 2.
  box.SetEditSel(3, 8);
  test::PressKey(VK_BACK);
  EXPECT_EQ(box.Text(), "cal");
  EXPECT_EQ(SuggestionRows(), 2);
  test::PressKey(VK_BACK);
  EXPECT_EQ(box.Text(), "ca");
  int start = 0, end = 0;
  box.GetEditSel(start, end);
  EXPECT_EQ(start, 2);
  EXPECT_EQ(end, 2);
}

TEST_F(AutoCompleteComboBox, TheMouseHoversAndClicksSuggestions) {
  AddItems({"calc", "calendar", "call"});
  test::TypeText("ca");
  ASSERT_TRUE(box.SuggestionListVisible());
  RECT row{};
  SendMessageA(box.SuggestionList(), LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&row));
  // Aims at the middle of row 2, 10 pixels in from its left edge, then converts the point to
  // screen coordinates.
  POINT point{row.left + 10, (row.top + row.bottom) / 2};
  ClientToScreen(box.SuggestionList(), &point);
  test::MoveMouse(point.x, point.y);
  EXPECT_EQ(SelectedRow(), 2);
  events.clear();
  test::MouseButton(true);
  test::MouseButton(false);
  EXPECT_EQ(box.Text(), "call");
  EXPECT_FALSE(box.SuggestionListVisible());
  EXPECT_TRUE(Saw("change:call"));
  // The focus lands on a child of the combo box, so the test compares that child's parent.
  EXPECT_EQ(GetParent(GetFocus()), box.Handle()) << "the box has the focus again";
}

TEST_F(AutoCompleteComboBox, AppendModeCompletesAndTheNextKeyReplacesTheRest) {
  box.AutoCompleteOptions = acoAutoAppend;
  AddItems({"notepad", "notes"});
  test::TypeText("no");
  EXPECT_EQ(box.Text(), "notepad");
  int start = 0, end = 0;
  box.GetEditSel(start, end);
  EXPECT_EQ(start, 2);
  // Append mode fills in the rest of "notepad" and selects the appended part, 2..7, so the next
  // key overwrites it.
  EXPECT_EQ(end, 7);
  test::TypeText("tes");
  EXPECT_EQ(box.Text(), "notes") << "each key replaced the appended rest and completed again";
  EXPECT_FALSE(box.SuggestionListVisible());
  events.clear();
  test::TypeText("x");
  EXPECT_EQ(box.Text(), "notesx") << "no match: typed normally";
  // 120 is 'x', which shows the handler ran before completion was tried.
  EXPECT_EQ(events.front(), "press:120") << "the handler sees the key before completion";
}

TEST_F(AutoCompleteComboBox, NoCompletionOnlyReportsKeys) {
  box.AutoCompleteOptions = 0;
  AddItems({"notepad"});
  test::TypeText("no");
  EXPECT_EQ(box.Text(), "no");
  EXPECT_FALSE(box.SuggestionListVisible());
  // 110 is 'n'.
  EXPECT_TRUE(Saw("press:110"));
}

TEST_F(AutoCompleteComboBox, TheListSitsBelowTheBoxAndHidesWhenTheDropDownOpens) {
  AddItems({"calc", "calendar"});
  RECT boxRect, listRect;
  GetWindowRect(box.Handle(), &boxRect);
  GetWindowRect(box.SuggestionList(), &listRect);
  EXPECT_EQ(listRect.left, boxRect.left);
  // The list's top edge meets the box's bottom edge, with the same left edge and width.
  EXPECT_EQ(listRect.top, boxRect.bottom);
  EXPECT_EQ(listRect.right - listRect.left, boxRect.right - boxRect.left);

  test::TypeText("ca");
  ASSERT_TRUE(box.SuggestionListVisible());
  // Opening the box's own drop-down hides the suggestion list.
  box.View().Send(CB_SHOWDROPDOWN, TRUE);
  test::Pump();
  EXPECT_FALSE(box.SuggestionListVisible());
  box.View().Send(CB_SHOWDROPDOWN, FALSE);

  box.View().Move(40, 50, 180, 21);
  GetWindowRect(box.Handle(), &boxRect);
  GetWindowRect(box.SuggestionList(), &listRect);
  EXPECT_EQ(listRect.top, boxRect.bottom) << "it follows the box";
  // After Move, the list keeps to the box's new bottom edge and its 180-pixel width.
  EXPECT_EQ(listRect.right - listRect.left, 180);
}

TEST_F(AutoCompleteComboBox, Screenshot) {
  AddItems({"calc", "calendar", "call", "camera"});
  test::TypeText("ca");
  // Down moves the selection from the first of the four matches to the second before the capture.
  test::PressKey(VK_DOWN);
  test::Pump();
  EXPECT_TRUE(
      test::SavePng(test::CaptureWindow(host.Handle()), test::ScreenshotFile("AutoCompleteComboBox")));
}

}  // namespace
}  // namespace tarvolin
