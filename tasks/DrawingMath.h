// The geometry and colour steps behind the drawing helpers: gradient bands,
// the zoom animation's frames and the placing of image thumbnails.
#pragma once

#include <cstdint>

namespace tarvolin {

// Rounds to the nearest integer, halves to the even neighbour.
int RoundHalfEven(double value) noexcept;

// One colour channel of a gradient at position i of length: the start value
// plus the smallest integer not below i times (end - start) / length,
// modulo 256.
uint8_t GradientChannel(int start, int end, int length, int i) noexcept;

struct TZoomRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const TZoomRect&) const = default;
};

inline constexpr int ZoomSteps = 30;

// The animation's frame at step (0..ZoomSteps-1): from moved step/30 of the
// way to to; the last frame stops one step short of to.
TZoomRect ZoomStepRect(const TZoomRect& from, const TZoomRect& to, int step) noexcept;

// Where a picture of imageWidth x imageHeight goes in a boxWidth x boxHeight
// icon: unscaled when it fits, else shrunk with its aspect ratio kept until
// it just fits, and centred either way.
struct TImagePlacement {
  bool Scaled = false;
  int X = 0, Y = 0, Width = 0, Height = 0;
  bool operator==(const TImagePlacement&) const = default;
};

TImagePlacement PlaceImage(int imageWidth, int imageHeight, int boxWidth, int boxHeight) noexcept;

}  // namespace tarvolin
