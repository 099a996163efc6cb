/*
 * Table tests for the pure preview helpers: which names count as media or image files, the preview
 * side for an image size setting, fitting video and pictures into the preview, keeping a preview's
 * top on screen, and rounding halves to even.
 */
#include "media/Previews.h"

#include <gtest/gtest.h>

using namespace tarvolin::media;

TEST(Previews, FileKinds) {
  const struct {
    const char* name;
    bool media, image;
  } cases[] = {
      {"C:\\a\\song.MP3", true, false}, {"clip.mpv2", true, false},  {"x.wpl", true, false},
      {"x.Asx", true, false},           {"x.m3u", true, false},      {"tune.midi", true, false},
      {"photo.JPEG", false, true},      {"scan.fax", false, true},   {"p.jfif", false, true},
      {"a.tiff", false, true},          {"movie.mkv", false, false}, {"mp3", false, false},
      {"dir.mp3\\file", false, false},  {"", false, false},          {"name.", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsMediaFile(c.name), c.media) << c.name;
    EXPECT_EQ(IsImageFile(c.name), c.image) << c.name;
  }
}

TEST(Previews, SideFromImageSize) {
  // The listed settings 0 to 7 fit a side of 100 * (setting + 1). Out-of-range values such as 8
  // and -1 give 400, as 3 does.
  const std::pair<int, int> cases[] = {{0, 100}, {2, 300}, {3, 400}, {7, 800}, {8, 400}, {-1, 400}};
  for (auto [setting, side] : cases) EXPECT_EQ(PreviewSide(setting), side) << setting;
}

TEST(Previews, VideoFitsTheSquare) {
  const struct {
    TSize video;
    int side;
    TSize fitted;
  } cases[] = {
      {{1280, 720}, PreviewSide(3), {400, 225}},
      {{480, 640}, 400, {300, 400}},
      {{320, 240}, 400, {320, 240}},
      {{400, 400}, 400, {400, 400}},
      {{800, 800}, 100, {100, 100}},
      {{401, 2}, 400, {400, 2}},
      {{0, 0}, 400, {0, 0}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FitVideo(c.video, c.side), c.fitted) << c.video.Width << "x" << c.video.Height;
}

TEST(Previews, ImageFitsTheBox) {
  // The box is 300x300. 1200x900 is scaled by 0.25 to 300x225, and 3000x10 by 0.1 to 300x1.
  const TSize box{PreviewSide(2), PreviewSide(2)};
  const struct {
    TSize picture, fitted;
  } cases[] = {
      {{1200, 900}, {300, 225}}, {{900, 1200}, {225, 300}}, {{100, 80}, {100, 80}},
      {{300, 300}, {300, 300}},  {{3000, 10}, {300, 1}},    {{600, 600}, {300, 300}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FitImage(c.picture, box), c.fitted) << c.picture.Width << "x" << c.picture.Height;
}

TEST(Previews, TopStaysOnTheScreen) {
  const struct {
    int anchor, height, screen, top;
  } cases[] = {
      {300, 100, 768, 250}, {20, 100, 768, 0}, {760, 100, 768, 668}, {300, 225, 768, 188}, {300, 0, 768, 300},
  };
  for (const auto& c : cases) EXPECT_EQ(PreviewTop(c.anchor, c.height, c.screen), c.top) << c.anchor;
}

TEST(Previews, RoundsHalvesToEven) {
  EXPECT_EQ(RoundEven(112.5), 112);
  EXPECT_EQ(RoundEven(113.5), 114);
  EXPECT_EQ(RoundEven(2.4), 2);
}
