/*
 * Each test opens a generated WAV, AVI or playlist through TMediaPlayerForm::Open and pumps
 * messages until the player reports a start or an end, or has closed. The fixture owns COM
 * initialisation, a temporary folder for the sample files, and a window that counts
 * WM_PLAYER_STARTED and WM_PLAYER_ENDED. It also keeps the player's window handle, so Gone can
 * check that the window is destroyed and that MediaPlayerActive is cleared. The tests cover these
 * cases: audio plays in a hidden, empty window; video is scaled into the preview square; a
 * playlist plays file by file; input with nothing to play closes without a notification.
 */
#include "media/MediaPlayer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "MediaSamples.h"
#include "Screenshot.h"
#include "TempFolder.h"
#include "TestWindow.h"
#include "win/Guards.h"
#include "win/Messages.h"

using namespace tarvolin;
using namespace tarvolin::media;

namespace {

// Stands in for the main window: counts what the player tells it.
class TNotifyWindow : public test::TTestWindow {
 public:
  int started = 0, ended = 0;

 protected:
  // Ids other than the two player messages return false, so they are left to TTestWindow. The two
  // counted ones are answered with result 0.
  bool HandleMessage(UINT id, WPARAM, LPARAM, LRESULT& result) override {
    if (id == WM_PLAYER_STARTED)
      ++started;
    else if (id == WM_PLAYER_ENDED)
      ++ended;
    else
      return false;
    result = 0;
    return true;
  }
};

class MediaPlayer : public testing::Test {
 protected:
  // The player is opened at x 100 and reports to the notify window. Open must create a new player
  // and set the active flag. The handle is stored even when Open returns null, so Gone and
  // ClientSize then act on a null window. The default imageSize 3 gives a 400-pixel preview side.
  TMediaPlayerForm* Play(const std::string& file, int imageSize = 3, int anchorY = 300) {
    bool created = false;
    TMediaPlayerForm* player =
        TMediaPlayerForm::Open(nullptr, file, notify.Handle(), 100, anchorY, imageSize, created);
    EXPECT_TRUE(created);
    EXPECT_TRUE(MediaPlayerActive);
    window = player ? player->Handle() : nullptr;
    return player;
  }
  // Both conditions must hold: the window is destroyed and the global flag is cleared.
  bool Gone() { return !IsWindow(window) && !MediaPlayerActive; }
  SIZE ClientSize() {
    RECT client{};
    GetClientRect(window, &client);
    return {client.right, client.bottom};
  }

  win::TComInitialization com;
  test::TTempFolder folder;
  TNotifyWindow notify;
  HWND window = nullptr;
};

}  // namespace

TEST_F(MediaPlayer, AudioPlaysUnseenAndTheEndClosesThePlayer) {
  test::WriteWav(folder.Path("tone.wav"), 300);
  TMediaPlayerForm* player = Play(folder.Path("tone.wav"));
  ASSERT_NE(player, nullptr);
  // Waiting for either a start or the window vanishing ends the pump early when opening fails, so
  // the next assert can report why.
  ASSERT_TRUE(notify.PumpUntil([&] { return notify.started == 1 || !IsWindow(window); }));
  ASSERT_EQ(notify.started, 1) << "the WAV did not start playing";
  EXPECT_FALSE(player->HasVideo());
  EXPECT_FALSE(IsWindowVisible(window));
  RECT bounds{};
  GetWindowRect(window, &bounds);
  // Audio gets a hidden window of zero size.
  EXPECT_TRUE(IsRectEmpty(&bounds));
  ASSERT_TRUE(notify.PumpUntil([&] { return notify.ended == 1 && Gone(); }));
}

TEST_F(MediaPlayer, VideoIsSizedToThePreview) {
  const struct {
    int width, height, imageSize, shownWidth, shownHeight;
  } cases[] = {{1280, 720, 3, 400, 225}, {480, 640, 3, 300, 400}, {320, 240, 3, 320, 240}};
  for (const auto& c : cases) {
    std::string file = folder.Path(std::to_string(c.width) + "x" + std::to_string(c.height) + ".avi");
    test::WriteAvi(file, c.width, c.height, 3);
    // The notify window lives for the whole test, so its counters are reset for each case.
    notify.started = notify.ended = 0;
    TMediaPlayerForm* player = Play(file, c.imageSize);
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(notify.PumpUntil([&] { return notify.started == 1 || !IsWindow(window); }));
    ASSERT_EQ(notify.started, 1) << file << ": " << (IsWindow(window) ? "" : "closed");
    EXPECT_TRUE(player->HasVideo());
    EXPECT_TRUE(IsWindowVisible(window));
    SIZE size = ClientSize();
    EXPECT_EQ(size.cx, c.shownWidth) << file;
    EXPECT_EQ(size.cy, c.shownHeight) << file;
    // The 3-frame clip ends by itself, which must give exactly one end notice.
    ASSERT_TRUE(notify.PumpUntil([&] { return Gone(); }));
    EXPECT_EQ(notify.ended, 1);
  }
}

TEST_F(MediaPlayer, PlayListPlaysEachFileInTurn) {
  test::WriteWav(folder.Path("one.wav"), 200);
  std::filesystem::create_directory(folder.Path("sub"));
  test::WriteAvi(folder.Path("sub\\two.avi"), 320, 240, 2);
  // The lines are CRLF and include header and EXTINF lines. missing.wav does not exist, so the
  // list holds two files. The AVI's path is relative to the list's folder.
  const std::string list = "#EXTM3U\r\n#EXTINF:1,One\r\none.wav\r\nmissing.wav\r\nsub\\two.avi\r\n";
  test::WriteFileBytes(folder.Path("list.m3u"), std::vector<uint8_t>(list.begin(), list.end()));
  TMediaPlayerForm* player = Play(folder.Path("list.m3u"));
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->PlayList().size(), 2u);
  ASSERT_TRUE(notify.PumpUntil([&] { return Gone(); }));
  // Each file's start is reported, but only one end notice comes for the whole run.
  EXPECT_EQ(notify.started, 2);
  EXPECT_EQ(notify.ended, 1);
}

TEST_F(MediaPlayer, NothingToPlayClosesAtOnce) {
  const std::string list = "gone.mp3\r\n";
  test::WriteFileBytes(folder.Path("empty.m3u"), std::vector<uint8_t>(list.begin(), list.end()));
  test::WriteFileBytes(folder.Path("noise.wav"), {1, 2, 3, 4});
  // Three inputs: a list whose only entry is missing, a WAV of four junk bytes, and a PNG that was
  // never written. A null player is skipped. Otherwise the window must close by itself.
  for (const char* name : {"empty.m3u", "noise.wav", "picture.png"}) {
    if (!Play(folder.Path(name))) continue;
    ASSERT_TRUE(notify.PumpUntil([&] { return Gone(); })) << name;
  }
  EXPECT_EQ(notify.started, 0);
  EXPECT_EQ(notify.ended, 0);
}

TEST_F(MediaPlayer, PausesResumesTogglesFullScreenAndCloses) {
  test::WriteAvi(folder.Path("long.avi"), 320, 240, 100);
  // 100 frames at 10 per second run for ten seconds. An anchor of 2000 is below the screen, so the
  // window must be pushed up to end at the screen's bottom.
  TMediaPlayerForm* player = Play(folder.Path("long.avi"), 3, 2000);
  ASSERT_NE(player, nullptr);
  ASSERT_TRUE(notify.PumpUntil([&] { return notify.started == 1 || !IsWindow(window); }));
  ASSERT_TRUE(IsWindow(window));
  RECT before{};
  GetWindowRect(window, &before);
  EXPECT_EQ(before.bottom, GetSystemMetrics(SM_CYSCREEN))
      << "a player near the bottom ends at the screen's edge";

  // The renderer draws the first frame soon after the run starts.
  test::TPixels shot;
  EXPECT_TRUE(notify.PumpUntil(
      [&] {
        shot = test::CaptureWindow(window);
        // The generated frames hold no white pixel because their red byte is always 160. A
        // non-white centre therefore means a frame has been drawn.
        return shot.Width > 0 && shot.At(shot.Width / 2, shot.Height / 2) != RGB(255, 255, 255);
      },
      10000))
      << "no video frame drawn";
  test::SavePng(test::CaptureWindow(window, false), "screenshots\\MediaPlayer.png");

  // SendMessage returns only after the handler has run, so the rectangle read next already shows
  // the toggled state. A double click switches to full screen and a second one restores the first
  // rectangle.
  SendMessageA(window, WM_PLAYER_PAUSE, 0, 0);
  SendMessageA(window, WM_PLAYER_RESUME, 0, 0);
  SendMessageA(window, WM_LBUTTONDBLCLK, 0, 0);
  RECT full{};
  GetWindowRect(window, &full);
  EXPECT_EQ(full.right - full.left, GetSystemMetrics(SM_CXSCREEN));
  SendMessageA(window, WM_LBUTTONDBLCLK, 0, 0);
  RECT after{};
  GetWindowRect(window, &after);
  EXPECT_TRUE(EqualRect(&before, &after));

  // Closing the window by hand is not the end of playback, so ended must stay 0.
  PostMessageA(window, WM_CLOSE, 0, 0);
  ASSERT_TRUE(notify.PumpUntil([&] { return Gone(); }));
  EXPECT_EQ(notify.ended, 0);
}

TEST_F(MediaPlayer, ClosedByTheMainWindowThenOpenedAgain) {
  test::WriteAvi(folder.Path("again.avi"), 200, 150, 100);
  for (int round = 0; round < 2; ++round) {
    notify.started = 0;
    ASSERT_NE(Play(folder.Path("again.avi")), nullptr);
    ASSERT_TRUE(notify.PumpUntil([&] { return notify.started == 1 || !IsWindow(window); })) << round;
    ASSERT_TRUE(IsWindowVisible(window)) << round;
    // WM_CLOSE is sent synchronously, so Gone must already hold with no pumping. The second round
    // checks that the player can be opened again after such a close.
    SendMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(Gone()) << round;
  }
}
