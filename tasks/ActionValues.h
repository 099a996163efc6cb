// The arithmetic and texts of the system actions, apart from the calls that
// carry them out.
#pragma once

#include <cstdint>
#include <string>

namespace tarvolin {

// One percent of the mixer's range as the volume actions count it.
inline constexpr uint32_t VolumePercentStep = 655;
inline constexpr uint32_t MaxVolume = 65535;

// The volume after a change of step percent up or down, kept in 0..65535.
uint32_t SteppedVolume(uint32_t value, int step, bool up) noexcept;

// The power status box's text: the failure with the system's reason, the
// mains line, or the battery's charge in a second line.
std::string PowerStatusText(bool succeeded, unsigned acLineStatus, unsigned batteryLifePercent,
                            const std::string& errorText);

}  // namespace tarvolin
