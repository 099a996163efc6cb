// scheduler.dat: the records of the schedule list, 571 bytes each, in list
// order, with nothing before or between them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ScheduleList.h"
#include "core/SafeSave.h"

namespace tarvolin {

constexpr const char* ScheduleFileName = "scheduler.dat";

// The whole records in the data; a short tail (a file cut off) is ignored.
std::vector<TSchedule> ParseSchedules(const uint8_t* data, size_t size);

// Appends the schedules of Folder + "scheduler.dat" to the list; a missing
// file adds none. Raises EStreamError when the file exists but cannot be read.
void LoadSchedules(TScheduleList& list, const std::string& folder);

// Replaces Folder + "scheduler.dat" with the list in one step: a failure at
// any point leaves the previous file as it was. Raises EStreamError.
void SaveSchedules(const TScheduleList& list, const std::string& folder);

// Called between the steps of a save, so that tests can stop it half way;
// null in the program.
extern void (*ScheduleSaveHook)(TSaveStep step);

}  // namespace tarvolin
