/*
 * Opens the help form on the shared host window and checks what its rich edit shows: the exact
 * paragraphs of the eight tips, the size and colour of the title, headings, explanations and
 * examples, the borderless client size, and that the edit is read-only. The fixture's Open passes
 * a close callback that counts closings and clears form. A test can therefore see the form close
 * by itself when the host is activated, and TearDown destroys only a form that is still open.
 * ExpectedTips holds each tip as heading, explanation and example, in display order.
 */
#include <gtest/gtest.h>

#include <richedit.h>

#include <string>

#include "ControlTestSupport.h"
#include "controls/Help.h"

namespace tarvolin {
namespace {

const char* const ExpectedTips[][3] = {
    {"Search Windows tools:", "Click Executables button. For example, use the following keyword:",
     "system32"},
    {"Search jpeg images by a title (requires predefined jpg tags set)",
     "Click Files button. For example, use the following keywords:", ".jpg building"},
    {"Search games (requires predefined executable description set)",
     "Click Executables button. For example, use the following keyword:", "game"},
    {"Search Word documents by an author (requires predefined document attributes set)",
     "Click Files button. For example, use the following keywords:", ".doc Vorn"},
    {"Search mp3 music by an author (requires predefined mp3 tags set)",
     "Click Files button. For example, use the following keywords:", ".mp3 Quillet"},
    {"Search bitmap images of size 32 x 32",
     "Click Files button. For example, use the following keywords:", ".bmp 32x32"},
    {"Search Internet shortcuts", "Click Files button. For example, use the following keyword:", ".url"},
    {"Search using wildcards", "You can use question mark (?) as a wildcard, for example", "cal?"},
};

// The rich edit keeps paragraphs ending in CR; line breaks count either way.
std::string Paragraphs(std::string text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A CR LF pair becomes one character, and a lone LF also becomes CR, so "a\r\nb\nc" gives
    // "a\rb\rc"; a lone CR is kept as it is.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    out += text[i] == '\n' ? '\r' : text[i];
  }
  return out;
}

// Selects the first occurrence of piece in text and reads the character format of that selection.
// The offsets come from text, so text must already be in the control's CR form, as Paragraphs
// gives it. yHeight comes back in twips.
CHARFORMAT2A FormatAt(HWND edit, const std::string& text, const std::string& piece) {
  size_t at = text.find(piece);
  EXPECT_NE(at, std::string::npos) << piece;
  SendMessageA(edit, EM_SETSEL, at, at + piece.size());
  CHARFORMAT2A format{};
  // cbSize must hold the size of the larger CHARFORMAT2A so that the control fills its extra
  // fields.
  format.cbSize = sizeof format;
  SendMessageA(edit, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
  return format;
}

class Help : public ::testing::Test {
 protected:
  test::THostWindow& host = test::THostWindow::Get(520, 440, "Main");
  THelpForm* form = nullptr;
  int closed = 0;

  void Open() {
    POINT at{10, 40};
    // The callback runs when the form closes itself; clearing form here keeps TearDown from
    // destroying a window that is already gone.
    form = THelpForm::Open(host.Handle(), at, [this] {
      ++closed;
      form = nullptr;
    });
    ASSERT_NE(form, nullptr);
    // Dispatches what opening the form queued before the test reads it.
    test::Pump();
  }
  void TearDown() override {
    if (form) DestroyWindow(form->Handle());
  }
};

TEST_F(Help, TheTextIsTheEightTipsInOrder) {
  Open();
  // The text begins with an empty paragraph, then the title and a blank line; each tip adds its
  // three lines and a blank line.
  std::string expected = "\rSearch Tips\r\r";
  for (const auto& tip : ExpectedTips)
    expected += std::string(tip[0]) + "\r" + tip[1] + "\r" + tip[2] + "\r\r";
  std::string text = Paragraphs(form->Text());
  EXPECT_EQ(text, expected);

  RECT client;
  GetClientRect(form->Handle(), &client);
  EXPECT_EQ(client.right, 479);
  EXPECT_EQ(client.bottom, 394);
  EXPECT_FALSE(GetWindowLongPtrA(form->Handle(), GWL_STYLE) & WS_CAPTION) << "borderless";

  HWND edit = form->RichEdit();
  // Heights in twips: 240 is 12 points for the title, 200 is 10 points for the headings, and 160
  // is 8 points for explanations and examples.
  CHARFORMAT2A title = FormatAt(edit, text, "Search Tips");
  EXPECT_TRUE(title.dwEffects & CFE_BOLD);
  EXPECT_EQ(title.yHeight, 240);
  EXPECT_EQ(title.crTextColor, RGB(0, 0, 0));
  CHARFORMAT2A heading = FormatAt(edit, text, "Search games");
  EXPECT_FALSE(heading.dwEffects & CFE_BOLD);
  EXPECT_EQ(heading.yHeight, 200);
  EXPECT_EQ(heading.crTextColor, RGB(0, 0, 0xFF));
  CHARFORMAT2A explanation = FormatAt(edit, text, "You can use question mark");
  EXPECT_EQ(explanation.yHeight, 160);
  EXPECT_EQ(explanation.crTextColor, RGB(0, 0, 0));
  CHARFORMAT2A example = FormatAt(edit, text, ".mp3 Quillet");
  EXPECT_TRUE(example.dwEffects & CFE_BOLD);
  EXPECT_EQ(example.yHeight, 160);
  EXPECT_EQ(example.crTextColor, RGB(0x40, 0x80, 0x40));
  EXPECT_TRUE(GetWindowLongPtrA(edit, GWL_STYLE) & ES_READONLY);
}

TEST_F(Help, ClosesWhenAnotherWindowIsActivatedAndOpensFreshAgain) {
  Open();
  HWND first = form->Handle();
  // Activating the host is what closes the form; after the pump the callback has run once and the
  // first window no longer exists.
  SetForegroundWindow(host.Handle());  // the user clicks the main window
  SetActiveWindow(host.Handle());
  test::Pump();
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(form, nullptr);
  EXPECT_FALSE(IsWindow(first));

  // Opening again must build a new form with its full text, not bring back the closed one.
  Open();
  EXPECT_TRUE(IsWindow(form->Handle()));
  EXPECT_NE(Paragraphs(form->Text()).find("cal?"), std::string::npos) << "built again";
}

TEST_F(Help, Screenshot) {
  Open();
  // The picture is saved for people to look at; only the save itself is checked.
  EXPECT_TRUE(test::SavePng(test::CaptureWindow(form->Handle()), test::ScreenshotFile("Help")));
}

}  // namespace
}  // namespace tarvolin
