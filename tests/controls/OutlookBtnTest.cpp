/*
 * Tests the flat button with real mouse input on the shared host. It must be flat when idle,
 * raised under the pointer and sunken while pressed with the glyph shifted. Clicks count only on a
 * release over the button, bsNormal always draws a frame and bsNone never does. The glyph is a red
 * square on magenta, the transparent colour, so a test finds the glyph by its first red pixel and
 * sees the face colour through the rest. Shot has the button paint its client area into a bitmap
 * through WM_PRINTCLIENT, and ScreenPoint turns button coordinates into the screen coordinates
 * MoveMouse needs.
 */
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "controls/OutlookBtn.h"
#include "win/Guards.h"

namespace tarvolin {
namespace {

constexpr COLORREF Magenta = RGB(0xFF, 0x00, 0xFF);  // the glyph's transparent colour
constexpr COLORREF Red = RGB(0xD0, 0x10, 0x10);

// A 16 x 16 glyph: a red 8 x 8 square in the middle, transparent around it.
win::TBitmap SquareGlyph() {
  win::TWindowDC screen;
  // Compatible with the screen, so the bitmap has the screen's depth.
  win::TBitmap bitmap(CreateCompatibleBitmap(screen.DC(), 16, 16));
  win::TMemoryDC dc(CreateCompatibleDC(screen.DC()));
  win::TSelection selected(dc.Get(), bitmap.Get());
  win::TBrush magenta(CreateSolidBrush(Magenta)), red(CreateSolidBrush(Red));
  RECT all{0, 0, 16, 16}, square{4, 4, 12, 12};
  // Magenta covers all 16 by 16 first, then red covers 4 to 12, leaving a transparent border 4
  // pixels wide.
  FillRect(dc.Get(), &all, magenta.Get());
  FillRect(dc.Get(), &square, red.Get());
  return bitmap;
}

class OutlookBtn : public ::testing::Test {
 protected:
  test::THostWindow& host = test::THostWindow::Get(200, 120, "Flat button");
  TOutlookBtn button;
  int clicks = 0;
  COLORREF face = GetSysColor(COLOR_BTNFACE);
  COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
  COLORREF dark = GetSysColor(COLOR_BTNSHADOW);

  void SetUp() override {
    ASSERT_TRUE(button.Create(host.Handle(), 1, 40, 40, 20, 20));
    // bsMSOffice is the style with no frame until the pointer is over the button.
    button.SetStyle(BStyle::bsMSOffice);
    button.SetBitmap(SquareGlyph());
    button.OnClick = [this] { ++clicks; };
    test::MoveMouse(150, 110);  // away from the button
  }

  // The button drawn into a bitmap, as it paints itself.
  test::TPixels Shot() {
    RECT client = button.View().ClientRect();
    return test::RenderToBitmap(client.right, client.bottom, [&](HDC dc) {
      // PRF_CLIENT asks for the client area only, drawn into the bitmap's DC.
      SendMessageA(button.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    });
  }
  POINT ScreenPoint(int x, int y) {
    POINT point{x, y};
    ClientToScreen(button.Handle(), &point);
    return point;
  }
  // The top-left corner of the red square in the button.
  POINT SquareCorner(const test::TPixels& pixels) {
    for (int y = 0; y < pixels.Height; ++y)
      for (int x = 0; x < pixels.Width; ++x)
        if (pixels.At(x, y) == Red) return {x, y};
    return {-1, -1};
  }
};

TEST_F(OutlookBtn, FramesFollowThePointerAndThePress) {
  test::TPixels idle = Shot();
  EXPECT_EQ(idle.At(0, 0), face) << "no frame without the pointer";
  EXPECT_EQ(idle.At(19, 19), face);
  EXPECT_EQ(idle.At(2, 2), face) << "the glyph's transparent pixels show the parent";
  POINT corner = SquareCorner(idle);
  // The 16-pixel glyph is centred at 2 in the 20-pixel button, so the square's corner is at 2 + 4
  // = 6.
  EXPECT_EQ(corner.x, 6);
  EXPECT_EQ(corner.y, 6);

  POINT inside = ScreenPoint(10, 10);
  test::MoveMouse(inside.x, inside.y);
  EXPECT_TRUE(button.MouseInside());
  test::TPixels hover = Shot();
  // Raised means the light edge at the top left and the dark one at the bottom right; sunken swaps
  // them.
  EXPECT_EQ(hover.At(0, 0), light) << "raised under the pointer";
  EXPECT_EQ(hover.At(19, 19), dark);

  test::MouseButton(true);
  EXPECT_TRUE(button.Pressed());
  test::TPixels pressed = Shot();
  EXPECT_EQ(pressed.At(0, 0), dark) << "sunken while pressed";
  EXPECT_EQ(pressed.At(19, 19), light);
  POINT moved = SquareCorner(pressed);
  EXPECT_EQ(moved.x, 7) << "the glyph one pixel right and down";
  EXPECT_EQ(moved.y, 7);

  test::MouseButton(false);
  // A release over the button counts as one click.
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Shot().At(0, 0), light) << "raised again, the pointer is still there";
}

TEST_F(OutlookBtn, ReleasingOutsideClearsTheHoverAtOnce) {
  POINT inside = ScreenPoint(10, 10);
  test::MoveMouse(inside.x, inside.y);
  test::MouseButton(true);
  // Moving out with the mouse button held and releasing there must not click.
  test::MoveMouse(150, 110);
  test::MouseButton(false);
  // The hover is gone right after the release, with no further mouse move.
  EXPECT_FALSE(button.MouseInside());
  EXPECT_FALSE(button.Pressed());
  EXPECT_EQ(clicks, 0);
  test::TPixels after = Shot();
  EXPECT_EQ(after.At(0, 0), face);
  EXPECT_EQ(after.At(19, 19), face);
}

TEST_F(OutlookBtn, NormalStyleAlwaysHasAFrameAndNoneNever) {
  button.SetStyle(BStyle::bsNormal);
  // bsNormal draws the raised frame even with the pointer away.
  EXPECT_EQ(Shot().At(0, 0), light);
  button.SetStyle(BStyle::bsNone);
  EXPECT_EQ(Shot().At(0, 0), face);
  // Over a transparent pixel of the glyph the button does not count as hovered.
  POINT transparent = ScreenPoint(3, 3);
  // Button point (3, 3) is glyph pixel (1, 1), which is magenta; (10, 10) falls inside the red
  // square.
  test::MoveMouse(transparent.x, transparent.y);
  EXPECT_FALSE(button.MouseInside());
  POINT square = ScreenPoint(10, 10);
  test::MoveMouse(square.x, square.y);
  EXPECT_TRUE(button.MouseInside());
}

TEST_F(OutlookBtn, ALongCaptionIsCutAndStaysInside) {
  button.View().Move(20, 10, 160, 60);
  button.SetStyle(BStyle::bsNone);
  // With bsNone there is no frame, so the caption's pixels are all that could differ between the
  // shots.
  button.SetCaption(std::string(40, 'i'));
  test::TPixels forty = Shot();
  button.SetCaption(std::string(40, 'i') + std::string(60, 'W'));
  test::TPixels longer = Shot();
  // The whole pixel buffers are equal, so nothing past the 40th character is drawn.
  EXPECT_EQ(forty.Rgb, longer.Rgb) << "drawn as its first 40 characters";
}

TEST_F(OutlookBtn, Screenshot) {
  TOutlookBtn captioned;
  // A second, larger button with a caption in the bsOutlook style; the pointer hovers the
  // fixture's button, so the picture shows one hovered button and one idle.
  ASSERT_TRUE(captioned.Create(host.Handle(), 2, 80, 30, 80, 50));
  captioned.SetBitmap(SquareGlyph());
  captioned.SetCaption("Restart");
  captioned.SetStyle(BStyle::bsOutlook);
  POINT inside = ScreenPoint(10, 10);
  test::MoveMouse(inside.x, inside.y);
  test::Pump();
  EXPECT_TRUE(test::SavePng(test::CaptureWindow(host.Handle()), test::ScreenshotFile("OutlookBtn")));
}

}  // namespace
}  // namespace tarvolin
