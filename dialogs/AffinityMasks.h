// Processor affinity arithmetic shared by the affinity dialog, the process
// window and the launcher. Masks are 32 bits, one bit per processor: on a
// machine with more processors only the first 32 are offered, and no bit
// beyond them is ever set.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarvolin {

constexpr int MaxAffinityProcessors = 32;

// The processors the dialog offers of those the system reports.
int OfferedProcessors(std::uint32_t reported) noexcept;
// Bit k for processor k; 0 outside the first 32.
std::uint32_t ProcessorBit(int processor) noexcept;
// The row of the processor kept for the system, or -1 when none of the rows
// is (no reservation, or one beyond the processors offered).
int ReservedRow(int reserveCpu, int rows) noexcept;

// The track bar's range and the labels beside its top, middle and bottom.
struct TTrackBarScale {
  int Maximum = 0;
  std::string MinLabel, MedLabel, MaxLabel;
};
TTrackBarScale TrackBarScale(int rows, int reservedRow);

std::uint32_t MaskOfRows(const std::vector<bool>& checked) noexcept;

// Checks `count` rows chosen at random among the enabled ones, after
// unchecking them all (disabled rows keep their state). `random(n)` gives a
// uniform number below n. Asking for more rows than are enabled checks all.
void CheckRandomRows(std::vector<bool>& checked, const std::vector<bool>& enabled, int count,
                     const std::function<int(int)>& random);

// The hint over a processor's row: its text, a line feed, then a line feed
// and the name of each launched process that may run on it.
struct TProcessUse {
  std::string Name;
  std::uint32_t Mask = 0;
};
std::string ProcessorHint(const std::string& rowText, int processor, const std::vector<TProcessUse>& uses);

// The name a file launched from outside the results list is registered
// under: its file name in upper case without the extension.
std::string LaunchedFileName(const std::string& path);

}  // namespace tarvolin
