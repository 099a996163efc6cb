/*
 * Checks the plain arithmetic behind the drawing and system actions: rounding, gradient steps,
 * zoom frames, icon placement, volume steps and the power status text.
 */
#include <gtest/gtest.h>

#include "tasks/ActionValues.h"
#include "tasks/DrawingMath.h"

namespace tarvolin {
namespace {

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  // Halves go to the even neighbour for both signs, so 0.5 and -0.5 give 0 and 1.5 gives 2;
  // anything past a half rounds normally.
  EXPECT_EQ(RoundHalfEven(0.5), 0);
  EXPECT_EQ(RoundHalfEven(1.5), 2);
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(2.51), 3);
  EXPECT_EQ(RoundHalfEven(-0.5), 0);
  EXPECT_EQ(RoundHalfEven(-1.5), -2);
  EXPECT_EQ(RoundHalfEven(-1.2), -1);
}

TEST(GradientChannel, RisesByTheCeilingOfEachStep) {
  // Step i of count moves the channel by i / count of the difference, rounded up: 255 * 1 / 100 =
  // 2.55 gives 3, and 255 * 99 / 100 = 252.45 gives 253. A count of 0 returns the start.
  EXPECT_EQ(GradientChannel(0, 255, 100, 0), 0);
  EXPECT_EQ(GradientChannel(0, 255, 100, 99), 253);
  EXPECT_EQ(GradientChannel(0, 255, 100, 1), 3);
  EXPECT_EQ(GradientChannel(255, 0, 100, 1), 253);
  EXPECT_EQ(GradientChannel(255, 0, 100, 99), 3);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(GradientChannel(0x87, 0x87, 50, i), 0x87);
  EXPECT_EQ(GradientChannel(7, 200, 0, 0), 7);
}

TEST(ZoomStepRect, MovesAThirtiethPerStepAndStopsShort) {
  TZoomRect from{0, 0, 300, 600}, to{30, 60, 30, 60};
  EXPECT_EQ(ZoomStepRect(from, to, 0), from);
  // Step s moves each edge s / 30 of the way: left 30 * 1 / 30 = 1 and right 300 - 270 * 1 / 30 =
  // 291. Step 29 is the last one, so the target is never reached.
  EXPECT_EQ(ZoomStepRect(from, to, 1), (TZoomRect{1, 2, 291, 582}));
  EXPECT_EQ(ZoomStepRect(from, to, 29), (TZoomRect{29, 58, 39, 78}));
  // 15 / 30 of 1 is one half: the even neighbour 0.
  EXPECT_EQ(ZoomStepRect({0, 0, 0, 0}, {1, 3, 1, 1}, 15), (TZoomRect{0, 2, 0, 0}));
}

TEST(PlaceImage, ShrinksLargeImagesAndCentres) {
  struct {
    int W, H;
    TImagePlacement Expected;
  } const cases[] = {
      {640, 480, {true, 0, 4, 32, 24}}, {480, 640, {true, 4, 0, 24, 32}}, {16, 16, {false, 8, 8, 16, 16}},
      {32, 32, {false, 0, 0, 32, 32}},  {31, 7, {false, 0, 12, 31, 7}},   {33, 33, {true, 0, 0, 32, 32}},
      {1000, 10, {true, 0, 16, 32, 1}}, {100, 75, {true, 0, 4, 32, 24}},  {0, 10, {false, 0, 0, 0, 0}},
  };
  // Larger images scale to fit and keep their proportions, so 640 by 480 becomes 32 by 24 centred
  // at (32 - 24) / 2 = 4. Smaller images keep their size and are only centred, and a zero side
  // gives an empty placement.
  for (const auto& c : cases) EXPECT_EQ(PlaceImage(c.W, c.H, 32, 32), c.Expected) << c.W << "x" << c.H;
}

TEST(SteppedVolume, StaysWithinTheMixersRange) {
  // Results are clamped to 0 and 65535, and a current value beyond 65535 comes out as 65535.
  EXPECT_EQ(SteppedVolume(64000, 5, true), 65535u);
  EXPECT_EQ(SteppedVolume(1000, 5, false), 0u);
  EXPECT_EQ(SteppedVolume(10000, 5, true), 13275u);
  EXPECT_EQ(SteppedVolume(10000, 5, false), 6725u);
  EXPECT_EQ(SteppedVolume(0xFFFFFFFFu, 5, false), 65535u);
}

TEST(PowerStatusText, SaysWhereThePowerComesFrom) {
  EXPECT_EQ(PowerStatusText(true, 1, 100, ""), "System running on AC.");
  EXPECT_EQ(PowerStatusText(true, 0, 57, ""),
            "System running on battery.\r\nBattery power left: 57 percent.");
  EXPECT_EQ(PowerStatusText(false, 0, 0, "Access is denied."),
            "GetSystemPowerStatus failed, Access is denied.");
}

}  // namespace
}  // namespace tarvolin
