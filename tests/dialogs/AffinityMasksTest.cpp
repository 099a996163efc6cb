/*
 * Tests the pure helpers behind the affinity dialog without opening any window: how many
 * processors it offers and the mask bit for each, the track bar's range and labels, the random
 * checking of rows, the hint that names the processes using a processor, and the name shown for a
 * launched file. Each test calls a helper directly with chosen inputs and compares the result with
 * a fixed answer.
 */
#include "dialogs/AffinityMasks.h"

#include <gtest/gtest.h>

#include <random>

namespace tarvolin {
namespace {

TEST(AffinityMasks, OffersAtMost32ProcessorsAndNoBitBeyond) {
  EXPECT_EQ(OfferedProcessors(2), 2);
  EXPECT_EQ(OfferedProcessors(32), 32);
  // The offer is capped at 32, one processor for each bit of a 32-bit mask.
  EXPECT_EQ(OfferedProcessors(64), 32);
  EXPECT_EQ(ProcessorBit(0), 1u);
  EXPECT_EQ(ProcessorBit(31), 0x80000000u);
  // An index outside 0 to 31 gives no bit at all.
  EXPECT_EQ(ProcessorBit(32), 0u);
  EXPECT_EQ(ProcessorBit(-1), 0u);
  std::vector<bool> all(40, true);
  // Rows past the 32nd add nothing to the mask.
  EXPECT_EQ(MaskOfRows(all), 0xFFFFFFFFu);
}

TEST(AffinityMasks, TrackBarScale) {
  struct TCase {
    int rows, reserveCpu, maximum;
    const char* med;
  };
  // Across these cases the middle label is half the maximum when that is even and empty when it is
  // odd: a maximum of 4 gives "2", a maximum of 3 gives "".
  const TCase cases[] = {
      {4, 0, 3, ""},                       // four processors, the first kept for the system
      {2, -1, 2, "1"},                     // two, none kept
      {2, 0, 1, ""},      {4, 7, 4, "2"},  // a reserved processor the machine lacks keeps nothing
      {32, -1, 32, "16"},
  };
  for (const TCase& c : cases) {
    // ReservedRow maps the reserved processor to a row of the list; a processor beyond the rows,
    // such as 7 of 4, reserves no row.
    const TTrackBarScale scale = TrackBarScale(c.rows, ReservedRow(c.reserveCpu, c.rows));
    EXPECT_EQ(scale.Maximum, c.maximum) << c.rows << " " << c.reserveCpu;
    EXPECT_EQ(scale.MinLabel, "0");
    EXPECT_EQ(scale.MedLabel, c.med);
    EXPECT_EQ(scale.MaxLabel, std::to_string(c.maximum));
  }
}

TEST(AffinityMasks, RandomRowsCheckExactlyTheCountAmongEnabledRows) {
  std::mt19937 engine(7);
  // Returns a uniform value from 0 to n-1, drawn from a seeded engine so the rounds repeat.
  auto random = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(engine); };
  for (int count = 0; count <= 5; ++count)
    for (int round = 0; round < 20; ++round) {
      std::vector<bool> checked = {true, true, false, true};  // the first row is disabled and stays
      const std::vector<bool> enabled = {false, true, true, true};
      CheckRandomRows(checked, enabled, count, random);
      int enabledChecked = 0;
      for (int k = 1; k < 4; ++k) enabledChecked += checked[k] ? 1 : 0;
      // A count above the three enabled rows checks all three, and a count of 0 clears the two
      // that started checked.
      EXPECT_EQ(enabledChecked, std::min(count, 3));
      EXPECT_TRUE(checked[0]);
    }
}

TEST(AffinityMasks, HintNamesTheProcessesOnAProcessor) {
  // Bit k of a mask stands for processor k, so Calculator's 0b11 is on processors 0 and 1.
  const std::vector<TProcessUse> uses = {{"NOTEPAD", 0b01}, {"Calculator", 0b11}, {"Paint", 0b10}};
  EXPECT_EQ(ProcessorHint("CPU0", 0, uses), "CPU0\n\nNOTEPAD\nCalculator");
  EXPECT_EQ(ProcessorHint("CPU1", 1, uses), "CPU1\n\nCalculator\nPaint");
  // A processor that no process uses gives only the title and one newline.
  EXPECT_EQ(ProcessorHint("CPU2", 2, uses), "CPU2\n");
}

TEST(AffinityMasks, LaunchedFileNameIsUpperCaseWithoutExtension) {
  EXPECT_EQ(LaunchedFileName("C:\\Tools\\notepad.exe"), "NOTEPAD");
  // Only the last extension is dropped; the folder part goes whatever it contains.
  EXPECT_EQ(LaunchedFileName("C:\\My files\\report.final.doc"), "REPORT.FINAL");
  EXPECT_EQ(LaunchedFileName("D:\\readme"), "README");
  EXPECT_EQ(LaunchedFileName("plain.txt"), "PLAIN");
}

}  // namespace
}  // namespace tarvolin
