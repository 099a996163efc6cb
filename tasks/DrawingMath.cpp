/*
 * Holds the arithmetic behind the drawing helpers: rounding halves to even, stepping one colour
 * channel along a gradient, interpolating zoom frames, and fitting an image into a box.
 */
#include "tasks/DrawingMath.h"

#include <algorithm>
#include <cmath>

namespace tarvolin {

// A half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -0.5 gives 0.
int RoundHalfEven(double value) noexcept {
  double floor = std::floor(value);
  double fraction = value - floor;
  if (fraction > 0.5) return static_cast<int>(floor) + 1;
  if (fraction < 0.5) return static_cast<int>(floor);
  return std::fmod(floor, 2.0) == 0 ? static_cast<int>(floor) : static_cast<int>(floor) + 1;
}

uint8_t GradientChannel(int start, int end, int length, int i) noexcept {
  if (length <= 0) return static_cast<uint8_t>(start & 0xFF);
  double step = static_cast<double>(end - start) / length;
  long long value = start + static_cast<long long>(std::ceil(i * step));
  return static_cast<uint8_t>(((value % 256) + 256) % 256);
}

TZoomRect ZoomStepRect(const TZoomRect& from, const TZoomRect& to, int step) noexcept {
  // f runs from 0 up to (ZoomSteps - 1) / ZoomSteps.
  double f = static_cast<double>(step) / ZoomSteps;
  auto between = [f](int a, int b) { return RoundHalfEven(a + (b - a) * f); };
  return {between(from.Left, to.Left), between(from.Top, to.Top), between(from.Right, to.Right),
          between(from.Bottom, to.Bottom)};
}

TImagePlacement PlaceImage(int imageWidth, int imageHeight, int boxWidth, int boxHeight) noexcept {
  TImagePlacement placement;
  // Any side that is zero or negative returns the default placement, which ImageFileIcon treats as
  // no icon.
  if (imageWidth <= 0 || imageHeight <= 0 || boxWidth <= 0 || boxHeight <= 0) return placement;
  placement.Width = imageWidth;
  placement.Height = imageHeight;
  if (imageWidth > boxWidth || imageHeight > boxHeight) {
    placement.Scaled = true;
    // The side that meets the box first becomes the box's; the other keeps
    // the ratio, never shrinking to nothing.
    if (static_cast<int64_t>(imageWidth) * boxHeight >= static_cast<int64_t>(imageHeight) * boxWidth) {
      placement.Width = boxWidth;
      placement.Height = RoundHalfEven(static_cast<double>(boxWidth) * imageHeight / imageWidth);
    } else {
      placement.Height = boxHeight;
      placement.Width = RoundHalfEven(static_cast<double>(boxHeight) * imageWidth / imageHeight);
    }
    // Keeps rounding inside the box and never below 1: 1000x1 in 100x100 rounds its height to 0,
    // which becomes 1.
    placement.Width = std::clamp(placement.Width, 1, boxWidth);
    placement.Height = std::clamp(placement.Height, 1, boxHeight);
  }
  if (placement.Width < boxWidth) placement.X = RoundHalfEven((boxWidth - placement.Width) / 2.0);
  if (placement.Height < boxHeight) placement.Y = RoundHalfEven((boxHeight - placement.Height) / 2.0);
  return placement;
}

}  // namespace tarvolin
