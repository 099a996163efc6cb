/*
 * Checks the conversion between icon handles and icon file data. BitmapsToIconData must keep the
 * colour bitmap's depth. IconToIconData and IconFromIconData must round-trip icons so that they
 * draw the same, even when written a second time. Each of them must also refuse a missing or
 * destroyed icon and short or null data. Pictures come from IconPictures, and LooksTheSame
 * compares icons by the pixels they draw.
 */
#include "controls/IconData.h"

#include <gtest/gtest.h>

#include "IconPictures.h"

namespace tarvolin {
namespace {

using test::IconSize;
using test::LooksTheSame;

// The 6-byte file header comes first, so the first directory entry starts at 6 and its
// little-endian 16-bit bit count sits at 6 + 6.
int DataBitCount(const std::vector<uint8_t>& data) {
  return data[6 + 6] | data[6 + 7] << 8;  // the directory entry's bits per pixel
}

TEST(IconData, KeepsTheColourBitmapsDepth) {
  for (int bitCount : {1, 4, 8, 16, 24, 32}) {
    SCOPED_TRACE(bitCount);
    win::TBitmap color = test::PatternBitmap(24, 20, bitCount);
    win::TBitmap mask = test::PatternMask(24, 20);
    std::vector<uint8_t> data;
    ASSERT_TRUE(BitmapsToIconData(color.Get(), mask.Get(), data));
    EXPECT_EQ(DataBitCount(data), bitCount);
    win::TIcon loaded = IconFromIconData(data.data(), data.size());
    ASSERT_TRUE(loaded);
    // The reference icon is made directly from the same two bitmaps, so any difference comes from
    // the trip through the data.
    ICONINFO info{TRUE, 0, 0, mask.Get(), color.Get()};
    win::TIcon original(CreateIconIndirect(&info));
    ASSERT_TRUE(original);
    EXPECT_TRUE(LooksTheSame(original.Get(), loaded.Get()));
  }
}

TEST(IconData, IconsComeBackUnchanged) {
  struct {
    const char* what;
    win::TIcon icon;
  } cases[] = {
      {"32 bits with alpha", test::PatternIcon(32, 32, 32, true)},
      {"32 bits", test::PatternIcon(48, 48, 32)},
      {"8 bits", test::PatternIcon(16, 16, 8)},
      {"4 bits, not square", test::PatternIcon(24, 16, 4)},
      {"monochrome", test::MonochromeIcon(32, 32)},
      {"system", win::TIcon(CopyIcon(LoadIcon(nullptr, IDI_WARNING)))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // CopyIcon gives a new handle, so the wrapper holds a copy of the system icon rather than the
    // shared one.
    ASSERT_TRUE(c.icon);
    std::vector<uint8_t> data;
    ASSERT_TRUE(IconToIconData(c.icon.Get(), data));
    win::TIcon loaded = IconFromIconData(data.data(), data.size());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(IconSize(loaded.Get()).cx, IconSize(c.icon.Get()).cx);
    EXPECT_TRUE(LooksTheSame(c.icon.Get(), loaded.Get()));
    // Written again, the loaded icon gives an icon that looks the same again.
    std::vector<uint8_t> again;
    ASSERT_TRUE(IconToIconData(loaded.Get(), again));
    win::TIcon reloaded = IconFromIconData(again.data(), again.size());
    EXPECT_TRUE(LooksTheSame(c.icon.Get(), reloaded.Get()));
  }
}

TEST(IconData, DifferentIconsLookDifferent) {
  win::TIcon a = test::PatternIcon(16, 16, 8), b = test::PatternIcon(16, 16, 4),
             c = test::PatternIcon(24, 24, 8);
  EXPECT_TRUE(LooksTheSame(a.Get(), a.Get()));
  EXPECT_FALSE(LooksTheSame(a.Get(), b.Get()));
  EXPECT_FALSE(LooksTheSame(a.Get(), c.Get()));
}

TEST(IconData, NoIconGivesNoData) {
  // The vector starts non-empty so that the test shows a failure clears it.
  std::vector<uint8_t> data{1, 2, 3};
  EXPECT_FALSE(IconToIconData(nullptr, data));
  EXPECT_TRUE(data.empty());
  // Release takes the handle out of the wrapper, so after DestroyIcon the value no longer names an
  // icon.
  HICON destroyed = test::PatternIcon(16, 16, 8).Release();
  DestroyIcon(destroyed);
  EXPECT_FALSE(IconToIconData(destroyed, data));
}

TEST(IconData, DamagedDataGivesNoIcon) {
  std::vector<uint8_t> data;
  win::TIcon icon = test::PatternIcon(16, 16, 8);
  ASSERT_TRUE(IconToIconData(icon.Get(), data));
  // One byte short, 10 bytes (less than the 6-byte header plus one 16-byte directory entry), and
  // null with zero length must all fail.
  EXPECT_FALSE(IconFromIconData(data.data(), data.size() - 1));
  EXPECT_FALSE(IconFromIconData(data.data(), 10));
  EXPECT_FALSE(IconFromIconData(nullptr, 0));
}

}  // namespace
}  // namespace tarvolin
