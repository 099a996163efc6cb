/*
 * Holds the action names, indexed by action values 0 to 5, and the zero-filled record that new
 * schedules start from.
 */
#include "Schedule.h"

namespace tarvolin {

const char* const ActionNames[6] = {"Display a message on the screen",
                                    "Lock computer",
                                    "Restart computer",
                                    "Shutdown computer",
                                    "Stand by computer",
                                    "Stand by monitor"};

TSchedule EmptySchedule() noexcept {
  return TSchedule{};
}

}  // namespace tarvolin
