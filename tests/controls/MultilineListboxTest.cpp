/*
 * Tests the owner-drawn results list on the shared host window. Rows must keep their text and
 * record, and their heights must follow the text. Each row draws with an optional gradient in the
 * icon column, alternate shading, three coloured lines, bold marked ranges and a centred icon. The
 * fixture creates the list to fill the host, and Render asks for one row through WM_DRAWITEM sent
 * to the host, as the system would, into a bitmap of the row's size so that tests can check its
 * pixels. Tests that give a record the system icon clear it again before the record goes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ControlTestSupport.h"
#include "controls/MultilineListbox.h"

namespace tarvolin {
namespace {

using test::TPixels;

constexpr int ListId = 100;
constexpr COLORREF White = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF Blue = RGB(0x00, 0x00, 0xFF);
constexpr COLORREF Black = RGB(0x00, 0x00, 0x00);
constexpr COLORREF Green = RGB(0x40, 0x80, 0x40);

// Kind 0 and empty marks unless given; the test keeps the record alive for as long as the list
// holds its pointer.
std::unique_ptr<TApplicationInfo> Record(TMark name = {}, TMark description = {}, TMark path = {}) {
  auto record = std::make_unique<TApplicationInfo>();
  record->Kind = 0;
  record->NameMark = name;
  record->DescriptionMark = description;
  record->PathMark = path;
  return record;
}

class MultilineListbox : public ::testing::Test {
 protected:
  test::THostWindow& host = test::THostWindow::Get(420, 320, "Results list");
  TMultilineListbox list;

  void SetUp() override {
    ASSERT_TRUE(list.Create(host.Handle(), ListId, RECT{0, 0, 420, 320}));
    // A white list background is what the pixel checks compare against.
    list.SetColor(White);
  }

  RECT ItemRect(int index) const {
    RECT rect{};
    // LB_GETITEMRECT gives the row in list client coordinates; Render uses its width and height
    // and drops its top.
    list.View().Send(LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
    return rect;
  }

  // The row as the system asks the list to draw it, into a bitmap of the
  // row's size; rows are drawn at the top of the bitmap.
  TPixels Render(int index, bool selected = false) {
    RECT rect = ItemRect(index);
    int height = rect.bottom - rect.top;
    return test::RenderToBitmap(rect.right, height, [&](HDC dc) {
      DRAWITEMSTRUCT draw{};
      draw.CtlType = ODT_LISTBOX;
      draw.CtlID = ListId;
      draw.itemID = static_cast<UINT>(index);
      draw.itemAction = ODA_DRAWENTIRE;
      draw.itemState = selected ? ODS_SELECTED : 0;
      draw.hwndItem = list.Handle();
      draw.hDC = dc;
      // rcItem starts at 0, so the row lands at the top of the bitmap whatever its place in the
      // list.
      draw.rcItem = RECT{0, 0, rect.right, height};
      // Passes the item data stored for the row, as a real draw request carries it.
      draw.itemData = static_cast<ULONG_PTR>(list.View().Send(LB_GETITEMDATA, static_cast<WPARAM>(index)));
      // Sending to the host follows the route a real WM_DRAWITEM takes, through the parent.
      SendMessageA(host.Handle(), WM_DRAWITEM, ListId, reinterpret_cast<LPARAM>(&draw));
    });
  }
};

TEST_F(MultilineListbox, RowsKeepTheirTextAndRecord) {
  auto record = Record();
  list.AddItem("Notepad\r\nText editor\r\nC:\\Windows\\notepad.exe", record.get());
  char text[256] = {};
  list.View().Send(LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "Notepad\r\nText editor\r\nC:\\Windows\\notepad.exe");
  EXPECT_EQ(list.Record(0), record.get());
  EXPECT_EQ(list.Count(), 1);
}

TEST_F(MultilineListbox, RowHeightIsTheTextsPlusTenAndTheTextIsCappedAt255) {
  list.AddItem("one", nullptr);
  list.AddItem("one\r\ntwo\r\nthree", nullptr);
  std::string tall = "0";
  // Forty lines, far taller than the cap.
  for (int i = 1; i < 40; ++i) tall += "\r\n" + std::to_string(i);
  list.AddItem(tall, nullptr);

  int line = list.TextHeight(0);
  EXPECT_GT(line, 8);
  // Heights add up per line: three lines are exactly three single-line heights.
  EXPECT_EQ(list.TextHeight(1), 3 * line);
  EXPECT_EQ(list.TextHeight(2), 255);
  // The answer to the system's question, through the parent as it comes.
  MEASUREITEMSTRUCT measure{};
  measure.CtlType = ODT_LISTBOX;
  measure.CtlID = ListId;
  measure.itemID = 2;
  SendMessageA(host.Handle(), WM_MEASUREITEM, ListId, reinterpret_cast<LPARAM>(&measure));
  // The system gets the capped text height plus the margin: 255 + 10 = 265.
  EXPECT_EQ(measure.itemHeight, 265u);
  EXPECT_EQ(list.View().Send(LB_GETITEMHEIGHT, 1), 3 * line + 10);
}

TEST_F(MultilineListbox, IconColumnGradientRunsFromWhiteToD8) {
  list.ShadedIcons = true;
  list.AddItem("Notepad\r\nText editor\r\nC:\\notepad.exe", nullptr);
  TPixels row = Render(0);
  // The samples fit a fall of one level per pixel: 255 − 20 = 0xEB, and 255 − 39 = 0xD8 at the
  // column's last pixel.
  EXPECT_EQ(row.At(0, 5), White);
  EXPECT_EQ(row.At(20, 5), RGB(0xEB, 0xEB, 0xEB));
  EXPECT_EQ(row.At(39, 5), RGB(0xD8, 0xD8, 0xD8));
  EXPECT_EQ(row.At(41, 1), White) << "the text area starts at 40";

  TPixels selected = Render(0, true);
  EXPECT_EQ(selected.At(0, 5), list.SelectedColor()) << "a selected row covers the icon column";
  EXPECT_EQ(selected.At(39, 5), list.SelectedColor());
}

TEST_F(MultilineListbox, OddRowsAreShaded) {
  list.ShadedLines = true;
  for (int i = 0; i < 4; ++i) list.AddItem("row " + std::to_string(i), nullptr);
  for (int i = 0; i < 4; ++i) {
    TPixels row = Render(i);
    // Sampled near the right edge, away from the text; rows 1 and 3 take ShadeColor.
    EXPECT_EQ(row.At(row.Width - 3, 2), i % 2 ? list.ShadeColor : White) << "row " << i;
  }
}

TEST_F(MultilineListbox, LinesHaveTheirColoursInThreeEqualBands) {
  auto record = Record();
  list.AddItem("Notepad\r\nText editor\r\nC:\\Windows\\notepad.exe", record.get());
  TPixels row = Render(0);
  int height = row.Height;
  // Three pixels of margin top and bottom, with the rest split in three: a 48-pixel row gives
  // bands of 14 starting at y 3, 17 and 31.
  int band = (height - 6) / 3;
  auto bandRect = [&](int i) { return RECT{40, 3 + band * i, row.Width, 3 + band * (i + 1)}; };
  // The first line draws blue, the second black and the third green, each only in its own band.
  EXPECT_TRUE(test::HasColour(row, bandRect(0), Blue));
  EXPECT_FALSE(test::HasColour(row, bandRect(0), Green));
  EXPECT_TRUE(test::HasColour(row, bandRect(1), Black));
  EXPECT_FALSE(test::HasColour(row, bandRect(1), Blue));
  EXPECT_TRUE(test::HasColour(row, bandRect(2), Green));
  EXPECT_FALSE(test::HasColour(row, bandRect(2), Blue));
  EXPECT_FALSE(test::HasColour(row, RECT{0, 0, 42, height}, Blue))
      << "text starts 40 right of the working edge";

  TPixels selected = Render(0, true);
  // A selected row draws its text in the highlight text colour instead.
  EXPECT_TRUE(test::HasColour(selected, bandRect(0), GetSysColor(COLOR_HIGHLIGHTTEXT)));
  EXPECT_FALSE(test::HasColour(selected, bandRect(0), Blue));
}

TEST_F(MultilineListbox, BoldRangesDrawWiderAndContinueAtThePen) {
  auto plain = Record();
  auto front = Record({1, 4});   // "Not" bold, "epad" normal
  auto middle = Record({3, 5});  // "No", "te" bold, "pad"
  auto past = Record({5, 200});  // a range beyond the end
  list.AddItem("Notepad", plain.get());
  list.AddItem("Notepad", front.get());
  list.AddItem("Notepad", middle.get());
  list.AddItem("Notepad", past.get());
  list.AddItem("Notepad", nullptr);
  auto inkEnd = [&](int index) {
    TPixels row = Render(index);
    // Only the text area right of the 40-pixel column is searched; bold parts widen the text, so
    // its ink ends further right.
    return test::RightmostInk(row, RECT{40, 0, row.Width, row.Height}, White);
  };
  int normal = inkEnd(0);
  EXPECT_GT(normal, 42);
  EXPECT_GT(inkEnd(1), normal);
  EXPECT_GT(inkEnd(2), normal);
  // A range running past the end still makes the part inside the text bold.
  EXPECT_GT(inkEnd(3), normal);
  EXPECT_EQ(inkEnd(4), normal) << "no record: no bold parts";
}

TEST_F(MultilineListbox, IconsAreCentredInTheColumn) {
  auto record = Record();
  HICON icon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
  record->Icon = icon;
  list.AddItem("Notepad\r\nText editor\r\nC:\\notepad.exe", record.get());
  TPixels row = Render(0);
  RECT column{0, 0, 40, row.Height};
  // Only the 40-pixel icon column is searched for ink.
  int right = test::RightmostInk(row, column, White);
  EXPECT_GE(right, 30) << "32 x 32 from x = 5";
  EXPECT_LE(right, 37);
  // ShowIcons 1 gives the small 16 by 16 icon.
  list.ShowIcons = 1;
  TPixels small = Render(0);
  EXPECT_LE(test::RightmostInk(small, column, White), 29) << "16 x 16 from x = 13";
  record->Icon = nullptr;  // the list never frees it; the system's own icon
}

TEST_F(MultilineListbox, SingleLineModeFollowsTheWidestRow) {
  list.SetMultiline(false);
  EXPECT_FALSE(list.Multiline());
  // In single-line mode the list's style is fixed-height owner drawing.
  EXPECT_TRUE(list.View().Style() & LBS_OWNERDRAWFIXED);
  list.AddItem("short", nullptr);
  int shortWidth = list.HorizontalExtent();
  EXPECT_GT(shortWidth, 0);
  list.AddItem("a much longer row of text than the first", nullptr);
  int longWidth = list.HorizontalExtent();
  EXPECT_GT(longWidth, shortWidth);
  list.DeleteItem(1);
  // Deleting the widest row brings the extent back to that of the row left.
  EXPECT_EQ(list.HorizontalExtent(), shortWidth);
  // Fixed rows all take ItemHeight().
  EXPECT_EQ(list.View().Send(LB_GETITEMHEIGHT, 0), list.ItemHeight());

  list.SetMultiline(true);
  EXPECT_TRUE(list.View().Style() & LBS_OWNERDRAWVARIABLE);
  // Multiline mode sets the horizontal extent back to 0.
  EXPECT_EQ(list.HorizontalExtent(), 0);
  EXPECT_EQ(list.Count(), 1) << "rows survive the switch";
}

TEST_F(MultilineListbox, AFontChangeResizesTheRows) {
  list.AddItem("one\r\ntwo", nullptr);
  int before = static_cast<int>(list.View().Send(LB_GETITEMHEIGHT, 0));
  LOGFONTA font{};
  // A negative lfHeight asks for a character height of 24 pixels.
  font.lfHeight = -24;
  lstrcpyA(font.lfFaceName, "Tahoma");
  HFONT big = CreateFontIndirectA(&font);
  list.View().SetFont(big);
  int after = static_cast<int>(list.View().Send(LB_GETITEMHEIGHT, 0));
  EXPECT_GT(after, before);
  // Rows are measured again with the new font: the text height plus the 10-pixel margin.
  EXPECT_EQ(after, list.TextHeight(0) + 10);
  EXPECT_GT(list.ItemHeight(), 24);
  // The stock font goes back in before the created one is deleted, so the list is never left
  // holding a deleted font.
  list.View().SetFont(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
  DeleteObject(big);
}

TEST_F(MultilineListbox, Screenshot) {
  list.ShadedIcons = true;
  list.ShadedLines = true;
  list.ShadeColor = RGB(0xE8, 0xF0, 0xFF);
  HICON icon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
  // Marks on the first row's name and description and on the second row's name and path, so the
  // picture shows bold parts on each kind of line.
  auto a = Record({1, 4}, {1, 5});
  a->Icon = icon;
  auto b = Record({3, 5}, {}, {4, 11});
  b->Icon = icon;
  auto c = Record();
  list.AddItem("Notepad\r\nText editor\r\nC:\\Windows\\notepad.exe", a.get());
  list.AddItem("Notes\r\nShortcut\r\nC:\\Users\\me\\Desktop\\Notes.lnk", b.get());
  list.AddItem("Empty Recycle Bin\r\nTask\r\nFunction", c.get());
  // Row 1 shows the selected colours; the invalidate and the pump make the list paint before the
  // capture.
  list.Select(1);
  list.View().Invalidate();
  test::Pump();
  TPixels shot = test::CaptureWindow(host.Handle());
  EXPECT_TRUE(test::SavePng(shot, test::ScreenshotFile("MultilineListbox")));
  // Cleared as in the icon test, because the icon is the system's own.
  a->Icon = b->Icon = nullptr;
}

}  // namespace
}  // namespace tarvolin
