/*
 * Checks that DescribeBmp reports a bitmap's size as "WxH" from either header form MakeBmp can
 * build. A negative height, meaning top-down rows, is reported as its magnitude. Impossible sizes,
 * unknown header sizes, truncated files and files of another type give an empty string.
 */
#include <gtest/gtest.h>

#include <limits>

#include "SampleFiles.h"
#include "engine/plugins/BmpMeta.h"

namespace tarvolin {
namespace {

using test::MakeBmp;
using test::TBytes;

std::string Describe(const TBytes& bytes) {
  TMemorySource source(bytes);
  return DescribeBmp(source);
}

TEST(BmpMeta, SizeFromEitherHeader) {
  EXPECT_EQ(Describe(MakeBmp(true, 32, 32)), "32x32");
  EXPECT_EQ(Describe(MakeBmp(false, 640, 48)), "640x48");
  EXPECT_EQ(Describe(MakeBmp(false, 7, -5)), "7x5");  // top-down
}

TEST(BmpMeta, ImpossibleSizesAndOtherFilesGiveNothing) {
  struct TCase {
    int32_t width, height;
  } cases[] = {{0, 10},
               {10, 0},
               {-4, 4},
               {std::numeric_limits<int32_t>::min(), 1},
               {1, std::numeric_limits<int32_t>::min()},
               {200000, 1},
               {1, 2000000000}};
  for (const TCase& c : cases) {
    TBytes bmp = MakeBmp(false, 1, 1);
    // Offsets 18 and 22 are the width and height right after the 14-byte file header and the
    // header size field.
    test::SetLE32(bmp, 18, static_cast<uint32_t>(c.width));
    test::SetLE32(bmp, 22, static_cast<uint32_t>(c.height));
    EXPECT_EQ(Describe(bmp), "") << c.width << "x" << c.height;
  }
  // The rejected header sizes sit next to the valid sizes 12 and 124, plus 0 and the largest
  // value.
  for (uint32_t headerSize : {0u, 11u, 13u, 125u, 0xFFFFFFFFu}) {
    TBytes bmp = MakeBmp(false, 8, 8);
    test::SetLE32(bmp, 14, headerSize);
    EXPECT_EQ(Describe(bmp), "") << headerSize;
  }
  EXPECT_EQ(Describe({'B', 'M'}), "");
  EXPECT_EQ(Describe({'M', 'Z', 0, 0}), "");
}

}  // namespace
}  // namespace tarvolin
