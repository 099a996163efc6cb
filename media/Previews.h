// What the previews show and how big: the file kinds the media player and
// the image viewer take, and the arithmetic that fits a picture or a video
// into the preview square and places the preview beside its result row.
#pragma once

#include <string_view>

namespace tarvolin::media {

// One of the 26 extensions the media player plays (play lists included),
// compared ignoring case.
bool IsMediaFile(std::string_view fileName) noexcept;
// One of the 14 extensions the image viewer shows.
bool IsImageFile(std::string_view fileName) noexcept;

struct TSize {
  int Width = 0;
  int Height = 0;
  friend bool operator==(const TSize&, const TSize&) = default;
};

// The side of the preview square for the ImageSize setting: 100 to 800 for
// 0 to 7, 400 for any other value.
int PreviewSide(int imageSize) noexcept;

// A video larger than the square on either side is scaled down along its
// longer side; a smaller one keeps its size.
TSize FitVideo(TSize video, int side) noexcept;
// A picture that does not fit the box is scaled down to touch it on the
// side where it is relatively larger; one that fits keeps its size.
TSize FitImage(TSize picture, TSize box) noexcept;

// The top of a preview of the given outer height centred on anchorY, kept on
// the screen: never above its top edge, never past its bottom edge.
int PreviewTop(int anchorY, int height, int screenHeight) noexcept;

// Rounds halves to the even neighbour, as the placement rules do.
int RoundEven(double value) noexcept;

}  // namespace tarvolin::media
