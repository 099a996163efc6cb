/*
 * Computes the stepped mixer volume and the power status text for the system actions, with no
 * system calls.
 */
#include "tasks/ActionValues.h"

namespace tarvolin {

uint32_t SteppedVolume(uint32_t value, int step, bool up) noexcept {
  // Counted in 64 bits so no int step overflows; 65000 stepped up by 2 gives 66310, which the next
  // line caps at 65535.
  int64_t change = static_cast<int64_t>(step) * VolumePercentStep;
  int64_t result = static_cast<int64_t>(value) + (up ? change : -change);
  if (result > MaxVolume) return MaxVolume;
  if (result < 0) return 0;
  return static_cast<uint32_t>(result);
}

std::string PowerStatusText(bool succeeded, unsigned acLineStatus, unsigned batteryLifePercent,
                            const std::string& errorText) {
  if (!succeeded) return "GetSystemPowerStatus failed, " + errorText;
  // Only 1 counts as mains power; any other status, unknown included, gives the battery text.
  if (acLineStatus == 1) return "System running on AC.";
  return "System running on battery.\r\nBattery power left: " + std::to_string(batteryLifePercent) +
         " percent.";
}

}  // namespace tarvolin
