// When a schedule runs next and how the scheduler lists describe it.
// Moments are counted in whole minutes since 1899-12-30 00:00, so a run
// built from a date plus a time of day and one built from an anchor plus
// whole periods name the same minute exactly.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Schedule.h"

namespace tarvolin {

using TMinute = int64_t;

constexpr TMinute MinutesPerDay = 1440;

struct TCivilDate {
  int Year;
  int Month;
  int Day;
};

// The minute a stored date-time falls in (to the nearest minute, since the
// stored times carry no seconds); none for values beyond the years 1 to 9999
// or not numbers at all, which only a damaged file holds.
std::optional<TMinute> MinuteOf(TDateTime value) noexcept;
TDateTime DateTimeOf(TMinute minute) noexcept;

TMinute DayStart(TMinute minute) noexcept;  // the minute's day at 00:00
TCivilDate DateOfDay(TMinute minute) noexcept;
TMinute MinuteOfDate(int year, int month, int day) noexcept;
int DaysInMonth(int year, int month) noexcept;
// 1 Monday to 7 Sunday.
int WeekdayOf(TMinute minute) noexcept;

// The moment of the next run at or after the current minute; none when the
// schedule has none (a once schedule past its moment, no weekday ticked, an
// interval of 0 or below, fields a damaged file left unusable).
std::optional<TMinute> NextRun(const TSchedule& schedule, TMinute current) noexcept;

// How texts of times and dates look for the user; the Windows side asks the
// locale, tests use a fixed form.
class TDateTexts {
 public:
  virtual ~TDateTexts() = default;
  virtual std::string TimeText(TMinute moment) const = 0;      // long time
  virtual std::string DateText(TMinute moment) const = 0;      // short date
  virtual std::string DateTimeText(TMinute moment) const = 0;  // both
};

// "hh:mm:ss", "yyyy-mm-dd" and both joined by a blank.
class TFixedDateTexts : public TDateTexts {
 public:
  std::string TimeText(TMinute moment) const override;
  std::string DateText(TMinute moment) const override;
  std::string DateTimeText(TMinute moment) const override;
};

struct TScheduleDescription {
  std::string Description;
  std::string Status;  // "Enabled" or "Disabled"
  TMinute CurrentMinute;
  std::optional<TMinute> NextRun;
};

TScheduleDescription DescribeSchedule(const TSchedule& schedule, TMinute current, const TDateTexts& texts);

}  // namespace tarvolin
