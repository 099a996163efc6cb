/*
 * Builds the schedules and minutes that the scheduler tests share. Every builder starts from Base,
 * which encodes only a time of day and enables the schedule. It then fills the fields its
 * recurrence reads: RunDate for once, Anchor plus Interval for hourly and daily, the seven Days
 * flags for weekly, and Interval as the day of the month for monthly. Daily is Hourly with only
 * the recurrence changed.
 */
#include "ScheduleSamples.h"

#include "core/DateTime.h"

namespace tarvolin::test {
namespace {

// As the properties dialog builds them: a date plus a separately encoded
// time of day, so the doubles carry the rounding of both.
TSchedule Base(TRecurrence recurrence, int hour, int minute) {
  TSchedule schedule = EmptySchedule();
  schedule.Recurrence = recurrence;
  // 1899-12-30 encodes as day zero, so TimeOfDay keeps only the fraction of a day; 06:00 gives
  // 0.25.
  schedule.TimeOfDay = EncodeDateTime(1899, 12, 30, hour, minute);
  schedule.Enabled = 1;
  SetFieldText(schedule.Name, ActionNames[saMessage]);
  return schedule;
}

}  // namespace

TMinute At(int year, int month, int day, int hour, int minute) {
  // At(2026, 5, 7, 10, 0) is MinuteOfDate(2026, 5, 7) + 600.
  return MinuteOfDate(year, month, day) + hour * 60 + minute;
}

TSchedule OnceAt(int year, int month, int day, int hour, int minute) {
  TSchedule schedule = Base(srOnce, hour, minute);
  schedule.RunDate = EncodeDateTime(year, month, day);
  return schedule;
}

TSchedule Hourly(int interval, int year, int month, int day, int hour, int minute) {
  TSchedule schedule = Base(srHourly, hour, minute);
  // One double for date and time, so the anchor carries the rounding of both encodings.
  schedule.Anchor = EncodeDateTime(year, month, day) + schedule.TimeOfDay;
  schedule.Interval = interval;
  return schedule;
}

TSchedule Daily(int interval, int year, int month, int day, int hour, int minute) {
  TSchedule schedule = Hourly(interval, year, month, day, hour, minute);
  schedule.Recurrence = srDaily;
  return schedule;
}

TSchedule Weekly(const char* days, int hour, int minute) {
  TSchedule schedule = Base(srWeekly, hour, minute);
  // Exactly seven characters are read and only 'x' ticks a day.
  for (int i = 0; i < 7; ++i) schedule.Days[i] = days[i] == 'x';
  return schedule;
}

TSchedule Monthly(int day, int hour, int minute) {
  TSchedule schedule = Base(srMonthly, hour, minute);
  // The day of the month goes into Interval.
  schedule.Interval = day;
  return schedule;
}

}  // namespace tarvolin::test
