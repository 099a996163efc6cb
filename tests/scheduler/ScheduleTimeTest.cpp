/*
 * Checks the minute arithmetic behind the scheduler. A table of cases drives NextRun through every
 * recurrence, including zero, negative and out-of-range settings that must give no run. Damaged
 * doubles and an unknown recurrence are covered separately. Conversions between minutes and
 * encoded date-times are tested against known weekdays and leap years. DescribeSchedule's texts
 * are checked through fixed date formatting so they do not depend on the locale. Results are
 * compared as whole minutes, so rounding in the encoded doubles must never move a run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ScheduleSamples.h"
#include "core/DateTime.h"

namespace tarvolin::test {
namespace {

// Names the empty optional that NextRun returns when a schedule will not run again.
constexpr std::optional<TMinute> Never = std::nullopt;

// One NextRun row; Name is printed on failure to identify the row.
struct TNextRunCase {
  const char* Name;
  TSchedule Schedule;
  TMinute Current;
  std::optional<TMinute> Expected;
};

// Worked examples. Hourly every 5 hours from 2026-05-01 00:00: at 05-07 09:01 that is 153 h 1 min
// on, the next multiple of 5 is 155 h, giving 05-07 11:00. Daily every 3 days from the 1st at
// 10:00 runs on the 1st, 4th and 7th. Weekly masks start on Monday, so "x..x..." is Monday and
// Thursday. A monthly day past the month's length falls on its last day, as with 31 in April.
TEST(NextRunTest, EveryRecurrence) {
  // 2026-05-07 is a Thursday, 2026-05-11 a Monday.
  const TNextRunCase cases[] = {
      {"once before its minute", OnceAt(2026, 5, 7, 10, 0), At(2026, 5, 7, 9, 59), At(2026, 5, 7, 10, 0)},
      {"once in its minute", OnceAt(2026, 5, 7, 10, 0), At(2026, 5, 7, 10, 0), At(2026, 5, 7, 10, 0)},
      {"once after its minute", OnceAt(2026, 5, 7, 10, 0), At(2026, 5, 7, 10, 1), Never},
      {"hourly between runs", Hourly(2, 2026, 5, 7, 8, 30), At(2026, 5, 7, 9, 0), At(2026, 5, 7, 10, 30)},
      {"hourly on a run", Hourly(2, 2026, 5, 7, 8, 30), At(2026, 5, 7, 10, 30), At(2026, 5, 7, 10, 30)},
      {"hourly before its anchor", Hourly(2, 2026, 5, 7, 8, 30), At(2026, 5, 6, 23, 0),
       At(2026, 5, 7, 8, 30)},
      {"hourly days later", Hourly(5, 2026, 5, 1, 0, 0), At(2026, 5, 7, 9, 1), At(2026, 5, 7, 11, 0)},
      {"daily every 3 days", Daily(3, 2026, 5, 1, 10, 0), At(2026, 5, 5, 9, 0), At(2026, 5, 7, 10, 0)},
      {"daily on its day before the time", Daily(3, 2026, 5, 1, 10, 0), At(2026, 5, 4, 9, 0),
       At(2026, 5, 4, 10, 0)},
      {"daily on its minute", Daily(3, 2026, 5, 1, 10, 0), At(2026, 5, 4, 10, 0), At(2026, 5, 4, 10, 0)},
      {"weekly today before the time", Weekly("x..x...", 9, 0), At(2026, 5, 7, 8, 59), At(2026, 5, 7, 9, 0)},
      {"weekly today after the time", Weekly("x..x...", 9, 0), At(2026, 5, 7, 10, 0), At(2026, 5, 11, 9, 0)},
      {"weekly later this week", Weekly("x....x.", 9, 0), At(2026, 5, 7, 10, 0), At(2026, 5, 9, 9, 0)},
      {"weekly one day, past today", Weekly("...x...", 9, 0), At(2026, 5, 7, 10, 0), At(2026, 5, 14, 9, 0)},
      {"weekly Sunday from Sunday", Weekly("......x", 9, 0), At(2026, 5, 10, 9, 1), At(2026, 5, 17, 9, 0)},
      {"weekly no day", Weekly(".......", 9, 0), At(2026, 5, 7, 8, 0), Never},
      {"monthly before the day", Monthly(15, 8, 0), At(2026, 5, 10, 12, 0), At(2026, 5, 15, 8, 0)},
      {"monthly on the day, before", Monthly(15, 8, 0), At(2026, 5, 15, 7, 0), At(2026, 5, 15, 8, 0)},
      {"monthly on the day, after", Monthly(15, 8, 0), At(2026, 5, 15, 9, 0), At(2026, 6, 15, 8, 0)},
      {"monthly after the day", Monthly(15, 8, 0), At(2026, 5, 20, 0, 0), At(2026, 6, 15, 8, 0)},
      {"monthly across the year", Monthly(15, 8, 0), At(2026, 12, 20, 0, 0), At(2027, 1, 15, 8, 0)},
      {"day 31 from 31 January", Monthly(31, 8, 0), At(2026, 1, 31, 9, 0), At(2026, 2, 28, 8, 0)},
      {"day 31 into a leap February", Monthly(31, 8, 0), At(2028, 1, 31, 9, 0), At(2028, 2, 29, 8, 0)},
      {"day 31 in April", Monthly(31, 8, 0), At(2026, 4, 10, 9, 0), At(2026, 4, 30, 8, 0)},
      {"day 31 on 30 April before", Monthly(31, 8, 0), At(2026, 4, 30, 7, 0), At(2026, 4, 30, 8, 0)},
      {"day 31 on 30 April after", Monthly(31, 8, 0), At(2026, 4, 30, 9, 0), At(2026, 5, 31, 8, 0)},
      {"day 30 in February", Monthly(30, 8, 0), At(2026, 2, 3, 9, 0), At(2026, 2, 28, 8, 0)},
      {"day beyond any month", Monthly(40, 8, 0), At(2026, 5, 3, 9, 0), At(2026, 5, 31, 8, 0)},
      {"hourly interval 0", Hourly(0, 2026, 5, 7, 8, 30), At(2026, 5, 7, 9, 0), Never},
      {"hourly interval 0 before anchor", Hourly(0, 2026, 5, 7, 8, 30), At(2026, 5, 7, 8, 0), Never},
      {"daily interval 0", Daily(0, 2026, 5, 1, 10, 0), At(2026, 5, 5, 9, 0), Never},
      {"daily negative interval", Daily(-3, 2026, 5, 1, 10, 0), At(2026, 5, 5, 9, 0), Never},
      {"monthly day 0", Monthly(0, 8, 0), At(2026, 5, 5, 9, 0), Never},
  };
  // A current moment that equals a run minute returns that minute, so the check is inclusive.
  for (const TNextRunCase& c : cases) EXPECT_EQ(NextRun(c.Schedule, c.Current), c.Expected) << c.Name;
}

// NaN, infinite or huge date fields and an unknown recurrence must give no run at all rather than
// a wrong minute.
TEST(NextRunTest, DamagedFieldsGiveNoRun) {
  TSchedule once = OnceAt(2026, 5, 7, 10, 0);
  once.RunDate = std::numeric_limits<double>::quiet_NaN();
  TSchedule hourly = Hourly(2, 2026, 5, 7, 8, 30);
  hourly.Anchor = 1e300;
  TSchedule weekly = Weekly("xxxxxxx", 9, 0);
  weekly.TimeOfDay = -std::numeric_limits<double>::infinity();
  TSchedule unknown = OnceAt(2026, 5, 7, 10, 0);
  unknown.Recurrence = 9;
  for (const TSchedule& schedule : {once, hourly, weekly, unknown})
    EXPECT_EQ(NextRun(schedule, At(2026, 5, 7, 9, 0)), Never);
}

// A moment built as an anchor plus whole periods and one built as a date
// plus a time of day are different doubles for the same minute.
TEST(NextRunTest, SameMinuteHoweverBuilt) {
  // A step of 7 spreads about 206 samples over the day's hours and minutes without testing all
  // 1440.
  for (int minute = 0; minute < MinutesPerDay; minute += 7) {
    const TSchedule hourly = Hourly(1, 2026, 5, 1, minute / 60, minute % 60);
    const TMinute later = At(2026, 5, 9, minute / 60, minute % 60);
    // Eight days after an hourly anchor at the same clock time is itself a run, so NextRun must
    // return exactly that minute.
    EXPECT_EQ(NextRun(hourly, later), later) << minute;
    // 8 * 24 steps of 1.0/24 add up to eight days by a route that rounds differently from a date
    // plus a time, and MinuteOf must still land on the same minute.
    const double built = EncodeDateTime(2026, 5, 1) + EncodeDateTime(1899, 12, 30, minute / 60, minute % 60) +
                         8 * 24 * (1.0 / 24);
    EXPECT_EQ(MinuteOf(built), later) << minute;
  }
}

TEST(MinuteTest, RoundTripsAndCalendar) {
  // Covers the zero day, the negative day before it, and the first and last minutes of years 1 and
  // 9999.
  for (TMinute minute : {At(2026, 5, 7, 10, 0), At(1899, 12, 30, 0, 0), At(1899, 12, 29, 6, 0),
                         At(1, 1, 1, 0, 0), At(9999, 12, 31, 23, 59)})
    EXPECT_EQ(MinuteOf(DateTimeOf(minute)), minute);
  // Before day zero, the integer part counts days back and the time fraction still adds its
  // magnitude, so 06:00 on 1899-12-29 is -1.25 and not -0.75.
  EXPECT_EQ(DateTimeOf(At(1899, 12, 29, 6, 0)), -1.25);
  // Weekdays run from Monday 1 to Sunday 7: Thursday 2026-05-07 is 4, Sunday 2026-05-10 is 7, and
  // 1899-12-30, a Saturday, is 6.
  EXPECT_EQ(WeekdayOf(At(2026, 5, 7, 12, 0)), 4);
  EXPECT_EQ(WeekdayOf(At(2026, 5, 10, 0, 0)), 7);
  EXPECT_EQ(WeekdayOf(At(1899, 12, 30, 0, 0)), 6);
  // 2000 is divisible by 400 and so is a leap year; 1900 is divisible by 100 only and is not.
  EXPECT_EQ(DaysInMonth(2000, 2), 29);
  EXPECT_EQ(DaysInMonth(1900, 2), 28);
  // Ten million days lies beyond year 9999, so no minute is returned.
  EXPECT_EQ(MinuteOf(10000000.0), Never);
}

struct TDescriptionCase {
  TSchedule Schedule;
  const char* Description;
};

// The disabled copy keeps its description and changes only Status; an empty weekday mask still
// yields its separators ("Every  at"); and interval 0 is described as set, even though it never
// runs.
TEST(DescribeScheduleTest, TextsOfEveryRecurrence) {
  TSchedule disabled = Weekly("x..x...", 9, 0);
  disabled.Enabled = 0;
  const TDescriptionCase cases[] = {
      {OnceAt(2026, 5, 7, 10, 0), "Once at 2026-05-07 10:00:00"},
      {Hourly(2, 2026, 5, 7, 8, 30), "Every 2 hour(s) from 08:30:00"},
      {Daily(3, 2026, 5, 1, 10, 0), "At 10:00:00 every 3 day(s) from 2026-05-01"},
      {Weekly("x..x...", 9, 0), "Every Monday,Thursday at 09:00:00"},
      {Weekly("xxxxxxx", 23, 59),
       "Every Monday,Tuesday,Wednesday,Thursday,Friday,Saturday,Sunday at 23:59:00"},
      {Weekly(".......", 9, 0), "Every  at 09:00:00"},
      {Monthly(15, 8, 0), "Monthly at 08:00:00 on day 15"},
      {Hourly(0, 2026, 5, 7, 8, 30), "Every 0 hour(s) from 08:30:00"},
      {disabled, "Every Monday,Thursday at 09:00:00"},
  };
  // Fixed year-month-day and 24-hour texts keep the expected strings the same on any locale.
  const TFixedDateTexts texts;
  const TMinute now = At(2026, 5, 7, 9, 30);
  for (const TDescriptionCase& c : cases) {
    TScheduleDescription d = DescribeSchedule(c.Schedule, now, texts);
    EXPECT_EQ(d.Description, c.Description);
    EXPECT_EQ(d.Status, c.Schedule.Enabled ? "Enabled" : "Disabled");
    EXPECT_EQ(d.CurrentMinute, now);
    // The description takes the passed moment as its clock, so its NextRun matches a direct
    // NextRun call for that moment.
    EXPECT_EQ(d.NextRun, NextRun(c.Schedule, now));
  }
}

}  // namespace
}  // namespace tarvolin::test
