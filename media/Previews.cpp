/*
 * Decides which files the previews take by matching the extension, ignoring case, against fixed
 * lists. It also holds the arithmetic that sizes a preview: the square's side from the setting,
 * the scaled video or picture, and the top edge kept on the screen.
 */
#include "media/Previews.h"

#include <array>
#include <cmath>

#include "core/AnsiText.h"

namespace tarvolin::media {
namespace {

constexpr std::array<std::string_view, 26> MediaExtensions = {
    ".asf",  ".wma", ".wmv", ".wm",   ".avi", ".mpg",  ".mpeg", ".m1v", ".mp2",
    ".mp3",  ".mpa", ".mpe", ".mpv2", ".mid", ".midi", ".rmi",  ".aif", ".aifc",
    ".aiff", ".au",  ".snd", ".wav",  ".ivf", ".wpl",  ".m3u",  ".asx"};

constexpr std::array<std::string_view, 14> ImageExtensions = {".bmp",  ".rle", ".dib",  ".emf",  ".wmf",
                                                              ".jfif", ".jpg", ".jpe",  ".jpeg", ".png",
                                                              ".gif",  ".tif", ".tiff", ".fax"};

// From the last dot of the last path component; empty when it has none.
std::string_view Extension(std::string_view fileName) noexcept {
  // Separators and the colon stop the search, so a dot in a folder name is not taken for an
  // extension.
  size_t dot = fileName.find_last_of(".\\/:");
  if (dot == std::string_view::npos || fileName[dot] != '.') return {};
  return fileName.substr(dot);
}

template <size_t N>
bool HasExtension(std::string_view fileName, const std::array<std::string_view, N>& extensions) noexcept {
  std::string_view extension = Extension(fileName);
  if (extension.empty()) return false;
  for (std::string_view known : extensions)
    if (CompareTextIgnoreCase(extension, known) == 0) return true;
  return false;
}

}  // namespace

bool IsMediaFile(std::string_view fileName) noexcept {
  return HasExtension(fileName, MediaExtensions);
}

bool IsImageFile(std::string_view fileName) noexcept {
  return HasExtension(fileName, ImageExtensions);
}

int PreviewSide(int imageSize) noexcept {
  // For example ImageSize 3 gives 400 and 7 gives 800.
  return imageSize >= 0 && imageSize <= 7 ? (imageSize + 1) * 100 : 400;
}

int RoundEven(double value) noexcept {
  // Under the default rounding mode 2.5 rounds to 2 and 3.5 to 4.
  return static_cast<int>(std::nearbyint(value));
}

TSize FitVideo(TSize video, int side) noexcept {
  if (video.Width <= side && video.Height <= side) return video;
  // A 1280 by 720 video in a 400 square becomes 400 by 225.
  if (video.Width >= video.Height)
    return {side, RoundEven(static_cast<double>(side) * video.Height / video.Width)};
  return {RoundEven(static_cast<double>(side) * video.Width / video.Height), side};
}

TSize FitImage(TSize picture, TSize box) noexcept {
  if (picture.Width <= box.Width && picture.Height <= box.Height) return picture;
  // Reached only when the picture does not fit, so a zero or negative size here gives an empty
  // size instead of dividing by zero.
  if (picture.Width <= 0 || picture.Height <= 0 || box.Width <= 0 || box.Height <= 0) return {};
  double boxRatio = static_cast<double>(box.Width) / box.Height;
  double pictureRatio = static_cast<double>(picture.Width) / picture.Height;
  // An 800 by 600 picture in a 400 by 400 box has the larger ratio, so it becomes 400 by 300.
  if (boxRatio < pictureRatio)
    return {box.Width, RoundEven(static_cast<double>(box.Width) / picture.Width * picture.Height)};
  return {RoundEven(static_cast<double>(box.Height) / picture.Height * picture.Width), box.Height};
}

int PreviewTop(int anchorY, int height, int screenHeight) noexcept {
  int top = anchorY - RoundEven(height / 2.0);
  if (top < 0) top = 0;
  // An anchor of 100 with height 300 gives a top of -50, raised to 0; the bottom rule comes last,
  // so a preview taller than the screen gets a negative top.
  if (top + height > screenHeight) top = screenHeight - height;
  return top;
}

}  // namespace tarvolin::media
