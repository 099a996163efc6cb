// Schedules and moments for the scheduler tests.
#pragma once

#include "scheduler/Schedule.h"
#include "scheduler/ScheduleTime.h"

namespace tarvolin::test {

// The minute of a date and time given as numbers.
TMinute At(int year, int month, int day, int hour, int minute);

TSchedule OnceAt(int year, int month, int day, int hour, int minute);
// Anchored on the given day and time, every interval hours or days.
TSchedule Hourly(int interval, int year, int month, int day, int hour, int minute);
TSchedule Daily(int interval, int year, int month, int day, int hour, int minute);
// days: seven characters, 'x' where the weekday (Monday first) is ticked.
TSchedule Weekly(const char* days, int hour, int minute);
TSchedule Monthly(int day, int hour, int minute);

}  // namespace tarvolin::test
