/*
 * Checks the text helpers behind the About form: the Windows description built from version
 * fields, and the memory figure in kilobytes with a caller-chosen thousands separator.
 */
#include "controls/AboutText.h"

#include <gtest/gtest.h>

namespace tarvolin {
namespace {

TEST(AboutText, DescribesEachWindowsVersion) {
  // The first field picks the family (2 for the NT line, 1 for 95/98/ME, 0 for 3.1), then come
  // major, minor, build and service-pack text. An unknown 5.3 gives an empty name, platform 0
  // gives no build part, and the service-pack text follows a colon only when it is not empty.
  struct {
    TWindowsVersion version;
    const char* expected;
  } cases[] = {
      {{2, 5, 1, 2600, "Service Pack 2"}, "Windows XP (Build 2600: Service Pack 2)"},
      {{2, 5, 1, 2600, ""}, "Windows XP (Build 2600)"},
      {{2, 5, 0, 2195, ""}, "Windows 2000 (Build 2195)"},
      {{2, 5, 2, 3790, ""}, "Windows 2003 (Build 3790)"},
      {{2, 5, 3, 1, ""}, " (Build 1)"},
      {{2, 6, 1, 7601, "Service Pack 1"}, "Windows Vista (Build 7601: Service Pack 1)"},
      {{2, 4, 0, 1381, "Service Pack 6"}, "Windows NT 4.0 (Build 1381: Service Pack 6)"},
      {{2, 10, 0, 19045, ""}, "Windows 10.0 (Build 19045)"},
      {{1, 4, 0, 0x040003B6, " B "}, "Windows 95OSR (Build 950:  B )"},
      {{1, 4, 0, 950, ""}, "Windows 95 (Build 950)"},
      {{1, 4, 10, 0x040A08AE, " A "}, "Windows 98SE (Build 2222:  A )"},
      {{1, 4, 10, 1998, ""}, "Windows 98 (Build 1998)"},
      {{1, 4, 90, 3000, ""}, "Windows ME (Build 3000)"},
      {{0, 3, 1, 0, ""}, "Windows 3.1"},
  };
  for (const auto& c : cases) EXPECT_EQ(WindowsDescription(c.version), c.expected);
}

TEST(AboutText, ShowsMemoryInKilobytesWithTheSeparator) {
  // 2147483648 bytes / 1024 = 2097152 KB, grouped in threes as 2,097,152 or with whatever
  // separator is passed.
  EXPECT_EQ(MemoryText(2147483648ull, ","), "2,097,152 KB");
  EXPECT_EQ(MemoryText(2147483648ull, "\xA0"),
            "2\xA0"
            "097\xA0"
            "152 KB");
  // The division floors, so 1023 bytes is 0 KB; a separator appears only from 1000 KB up.
  EXPECT_EQ(MemoryText(1023, ","), "0 KB");
  EXPECT_EQ(MemoryText(999 * 1024, "."), "999 KB");
  EXPECT_EQ(MemoryText(1000 * 1024, "."), "1.000 KB");
  EXPECT_EQ(MemoryText(17179869184ull, ","), "16,777,216 KB");
}

}  // namespace
}  // namespace tarvolin
