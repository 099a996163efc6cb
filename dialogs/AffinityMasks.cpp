/*
 * Pure helpers behind the affinity dialog: they cap the reported processor count, turn rows into
 * 32-bit masks, pick random rows, lay out the track bar's scale and build the texts shown for
 * processes. Nothing here touches the system, and the random source is passed in by the caller.
 */
#include "AffinityMasks.h"

#include <algorithm>

namespace tarvolin {

int OfferedProcessors(std::uint32_t reported) noexcept {
  return static_cast<int>(std::min<std::uint32_t>(reported, MaxAffinityProcessors));
}

std::uint32_t ProcessorBit(int processor) noexcept {
  // The range check comes first because shifting a 32-bit value by 32 or more is undefined;
  // processor 5 gives 0x20, processor 32 gives 0.
  return processor >= 0 && processor < MaxAffinityProcessors ? std::uint32_t{1} << processor : 0;
}

int ReservedRow(int reserveCpu, int rows) noexcept {
  return reserveCpu >= 0 && reserveCpu < rows ? reserveCpu : -1;
}

TTrackBarScale TrackBarScale(int rows, int reservedRow) {
  // A reserved row cannot be chosen, so it drops out of the maximum: 8 rows with row 3 reserved
  // give 7, an odd count, so the middle label is empty; 8 rows with none reserved give a middle
  // label of 4.
  const int maximum = std::max(0, rows - (reservedRow != -1 ? 1 : 0));
  return {maximum, std::string(1, '0'), maximum % 2 == 0 ? std::to_string(maximum / 2) : std::string(),
          std::to_string(maximum)};
}

std::uint32_t MaskOfRows(const std::vector<bool>& checked) noexcept {
  std::uint32_t mask = 0;
  for (size_t k = 0; k < checked.size(); ++k)
    if (checked[k]) mask |= ProcessorBit(static_cast<int>(k));
  return mask;
}

void CheckRandomRows(std::vector<bool>& checked, const std::vector<bool>& enabled, int count,
                     const std::function<int(int)>& random) {
  const int rows = static_cast<int>(std::min(checked.size(), enabled.size()));
  int available = 0;
  for (int k = 0; k < rows; ++k)
    if (enabled[k]) {
      checked[k] = false;
      ++available;
    }
  // Drawing among all rows, as the user sees them, until enough are checked;
  // the count is capped so that the loop always ends.
  for (int left = std::min(count, available); left > 0;) {
    const int k = random(rows);
    if (k >= 0 && k < rows && enabled[k] && !checked[k]) {
      checked[k] = true;
      --left;
    }
  }
}

std::string ProcessorHint(const std::string& rowText, int processor, const std::vector<TProcessUse>& uses) {
  std::string hint = rowText + '\n';
  for (const TProcessUse& use : uses)
    if (use.Mask & ProcessorBit(processor)) hint += '\n' + use.Name;
  return hint;
}

std::string LaunchedFileName(const std::string& path) {
  // With no separator, npos + 1 wraps to 0 and the whole path is kept; only the last extension is
  // cut, so run.me.exe gives RUN.ME.
  std::string name = path.substr(path.find_last_of("\\/:") + 1);
  if (const size_t dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
  // Upper case in the ANSI sense only: bytes above 127 belong to the code page.
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return name;
}

}  // namespace tarvolin
