/*
 * Tests the image preview: a form opened for a file at an anchor position with an image size must
 * fit the picture, play animations with their frame delays, keep to the screen and close when the
 * pointer touches it or another window becomes active. The fixture counts frames through the
 * FrameShown callback and pumps messages through a second window that it also uses to take the
 * foreground. SetUp parks the pointer in a screen corner first, since a pointer over the preview
 * closes it.
 */
#include "media/ImagePlayer.h"

#include <gtest/gtest.h>

#include "MediaSamples.h"
#include "PointerInput.h"
#include "Screenshot.h"
#include "TempFolder.h"
#include "TestWindow.h"

using namespace tarvolin;
using namespace tarvolin::media;

namespace {

// A window that handles no messages itself, used to pump messages and to take the foreground.
class TOtherWindow : public test::TTestWindow {
 protected:
  bool HandleMessage(UINT, WPARAM, LPARAM, LRESULT&) override { return false; }
};

class ImagePlayer : public testing::Test {
 protected:
  void SetUp() override { test::SendPointerMove(5, 5); }

  // Opens a preview and waits until it shows its frames (all of them when
  // frames > 1).
  TImagePlayerForm* Show(const std::string& file, int imageSize, int anchorY = 300, size_t frames = 1) {
    TImagePlayerForm* preview = TImagePlayerForm::Open(nullptr, file, 100, anchorY, imageSize);
    if (!preview) return nullptr;
    window = preview->Handle();
    ticks.clear();
    // Each shown frame's Ticks is recorded; pumping stops once enough frames have come or the
    // window has closed, and a closed preview gives null.
    preview->FrameShown = [this](const TImageFrame& frame) { ticks.push_back(frame.Ticks); };
    EXPECT_TRUE(pump.PumpUntil([&] { return ticks.size() >= frames || !IsWindow(window); })) << file;
    return IsWindow(window) ? preview : nullptr;
  }
  SIZE ClientSize() {
    RECT client{};
    GetClientRect(window, &client);
    return {client.right, client.bottom};
  }
  void Close() {
    PostMessageA(window, WM_CLOSE, 0, 0);
    pump.PumpUntil([&] { return !IsWindow(window); });
  }

  test::TTempFolder folder;
  TOtherWindow pump;
  HWND window = nullptr;
  std::vector<ULONGLONG> ticks;
};

}  // namespace

TEST_F(ImagePlayer, PicturesFitThePreview) {
  const struct {
    int width, height, shownWidth, shownHeight;
  } cases[] = {{1200, 900, 300, 225}, {900, 1200, 225, 300}, {100, 80, 100, 80}};
  for (const auto& c : cases) {
    std::string file = folder.Path(std::to_string(c.width) + "x" + std::to_string(c.height) + ".bmp");
    test::WriteBmp(file, c.width, c.height);
    ASSERT_NE(Show(file, 2), nullptr) << file;
    EXPECT_TRUE(IsWindowVisible(window));
    SIZE size = ClientSize();
    EXPECT_EQ(size.cx, c.shownWidth) << file;
    EXPECT_EQ(size.cy, c.shownHeight) << file;
    if (c.width == 1200) {
      pump.PumpPending();
      test::SavePng(test::CaptureWindow(window, false), "screenshots\\ImagePlayer.png");
    }
    Close();
  }
}

TEST_F(ImagePlayer, AnimationWaitsEachFramesDelay) {
  // The delays are in hundredths: 10 gives 100 ms, accepted from 90 to 190, while a frame with
  // delay 0 must stay between 190 and 290 ms.
  test::WriteGif(folder.Path("moving.gif"), 60, 40, {10, 0, 10});
  ASSERT_NE(Show(folder.Path("moving.gif"), 3, 300, 3), nullptr);
  ASSERT_EQ(ticks.size(), 3u);
  ULONGLONG tenths = ticks[1] - ticks[0], unset = ticks[2] - ticks[1];
  EXPECT_GE(tenths, 90u);
  EXPECT_LT(tenths, 190u);
  EXPECT_GE(unset, 190u);
  EXPECT_LT(unset, 290u);
  Close();
}

TEST_F(ImagePlayer, NearTheBottomItEndsAtTheScreensEdge) {
  test::WriteBmp(folder.Path("tall.bmp"), 200, 300);
  int screen = GetSystemMetrics(SM_CYSCREEN);
  // Anchored 20 pixels above the screen's bottom, the 300-pixel picture would run off the screen,
  // so the window is moved up until it ends at the edge.
  ASSERT_NE(Show(folder.Path("tall.bmp"), 3, screen - 20), nullptr);
  RECT bounds{};
  GetWindowRect(window, &bounds);
  EXPECT_EQ(bounds.bottom, screen);
  // The window is 2 pixels taller than its client area: a one-pixel border top and bottom.
  EXPECT_EQ(bounds.bottom - bounds.top - (ClientSize().cy), 2);  // the thin border
  Close();
}

TEST_F(ImagePlayer, PointerOnItClosesIt) {
  test::WriteBmp(folder.Path("a.bmp"), 120, 90);
  ASSERT_NE(Show(folder.Path("a.bmp"), 3), nullptr);
  RECT bounds{};
  GetWindowRect(window, &bounds);
  // The pointer moved onto the middle of the preview must close it within 10 seconds.
  test::SendPointerMove((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
  EXPECT_TRUE(pump.PumpUntil([&] { return !IsWindow(window); }, 10000));
}

TEST_F(ImagePlayer, AnotherActiveWindowClosesIt) {
  test::WriteBmp(folder.Path("b.bmp"), 120, 90);
  ASSERT_NE(Show(folder.Path("b.bmp"), 3), nullptr);
  EXPECT_EQ(GetForegroundWindow(), window);
  ShowWindow(pump.Handle(), SW_SHOW);
  SetForegroundWindow(pump.Handle());
  EXPECT_TRUE(pump.PumpUntil([&] { return !IsWindow(window); }, 10000));
}

TEST_F(ImagePlayer, UnreadablePictureShowsNothingAndCloses) {
  // The bytes begin like a PNG signature but hold no picture: Open still returns a form, which
  // never becomes visible.
  test::WriteFileBytes(folder.Path("broken.png"), {0x89, 'P', 'N', 'G', 1, 2, 3});
  TImagePlayerForm* preview = TImagePlayerForm::Open(nullptr, folder.Path("broken.png"), 100, 300, 3);
  ASSERT_NE(preview, nullptr);
  window = preview->Handle();
  pump.PumpPending();
  EXPECT_FALSE(IsWindowVisible(window));
  Close();
  EXPECT_FALSE(IsWindow(window));
}
