/*
 * Does the calendar arithmetic on minute counts. Whole days use a proleptic Gregorian day count
 * shifted so that day 0 is 1899-12-30, and stored floating date-times are converted to and from
 * minutes at the edges. NextRun chooses, by recurrence, between a one-off moment, whole periods
 * stepped from an anchor, the next ticked weekday and the next day of the month, each at or after
 * the current minute. DescribeSchedule builds the list's texts through a TDateTexts so the
 * formatting can be swapped.
 */
#include "ScheduleTime.h"

#include <cmath>
#include <cstdio>

namespace tarvolin {
namespace {

// 0001-01-01 and the day after 9999-12-31, counted from 1899-12-30.
constexpr double FirstDay = -693593;
constexpr double EndDay = 2958466;
// 1970-01-01 counted from 1899-12-30.
constexpr int64_t DaysTo1970 = 25569;

// Rounds toward minus infinity where / truncates: FloorDiv(-1080, 1440) is -1, not 0, so minutes
// before day 0 land in the previous day.
int64_t FloorDiv(int64_t a, int64_t b) noexcept {
  int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int64_t FloorMod(int64_t a, int64_t b) noexcept {
  return a - FloorDiv(a, b) * b;
}

// Counts years from March so the leap day ends the year and the month-length formula needs no leap
// case; an era is 400 years of 146097 days. Tracing 1970-01-01: y becomes 1969, era 4, yoe 369,
// doy 306, doe 135080, and 4 * 146097 + 135080 - 719468 is 0.
int64_t DaysFromCivil(int64_t y, int m, int d) noexcept {
  y -= m <= 2;
  const int64_t era = FloorDiv(y, 400);
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// Inverse of DaysFromCivil with the same March-based year, so months 1 and 2 belong to the
// following calendar year, hence the (month <= 2) added at the end.
TCivilDate CivilFromDays(int64_t z) noexcept {
  z += 719468;
  const int64_t era = FloorDiv(z, 146097);
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {static_cast<int>(yoe + era * 400 + (month <= 2)), month, day};
}

int MinuteOfDay(TMinute minute) noexcept {
  return static_cast<int>(FloorMod(minute, MinutesPerDay));
}

std::optional<TMinute> NextHourlyOrDaily(TMinute anchor, TMinute period, TMinute current) noexcept {
  if (period <= 0) return std::nullopt;
  // Division truncates toward zero. With anchor 0 and period 120, current 250 gives 240, then 360
  // because 250 is past 240; current 240 gives 240 itself. With current before the anchor the
  // count rounds toward the anchor, so the result still lies at or after current.
  TMinute next = anchor + (current - anchor) / period * period;
  if (current > next) next += period;
  return next;
}

std::optional<TMinute> NextWeekly(const TSchedule& schedule, int timeOfDay, TMinute current) noexcept {
  const TMinute today = DayStart(current);
  const int d = WeekdayOf(current);
  // Days[0] is Monday. Today counts only if its time is not yet past; then the rest of this week
  // is checked. Last comes the wrap from Monday through today, which reaches today a full week
  // ahead. For Wednesday (d = 3) with only Monday ticked, the second loop finds day 1 at 7 - 3 + 1
  // = 5 days ahead.
  if (schedule.Days[d - 1] && MinuteOfDay(current) <= timeOfDay) return today + timeOfDay;
  for (int n = 1; d + n <= 7; ++n)
    if (schedule.Days[d - 1 + n]) return today + n * MinutesPerDay + timeOfDay;
  for (int day = 1; day <= d; ++day)
    if (schedule.Days[day - 1]) return today + (7 - d + day) * MinutesPerDay + timeOfDay;
  return std::nullopt;
}

// A day the month lacks (31 in April) means the month's last day.
std::optional<TMinute> NextMonthly(int dayOfMonth, int timeOfDay, TMinute current) noexcept {
  if (dayOfMonth < 1) return std::nullopt;
  const TCivilDate today = DateOfDay(current);
  const int thisMonthDay = std::min(dayOfMonth, DaysInMonth(today.Year, today.Month));
  if (today.Day < thisMonthDay) return MinuteOfDate(today.Year, today.Month, thisMonthDay) + timeOfDay;
  if (today.Day == thisMonthDay && MinuteOfDay(current) <= timeOfDay) return DayStart(current) + timeOfDay;
  // Once this month's day has passed, the run moves to next month and clamps again. From April 30
  // after the time, with day 31, May has 31 days, so May 31 follows.
  const int year = today.Month == 12 ? today.Year + 1 : today.Year;
  const int month = today.Month == 12 ? 1 : today.Month + 1;
  return MinuteOfDate(year, month, std::min(dayOfMonth, DaysInMonth(year, month))) + timeOfDay;
}

std::string Digits(int width, int64_t value) {
  char text[32];
  std::snprintf(text, sizeof text, "%0*lld", width, static_cast<long long>(value));
  return text;
}

}  // namespace

std::optional<TMinute> MinuteOf(TDateTime value) noexcept {
  if (!(value >= FirstDay && value < EndDay)) return std::nullopt;
  // Before 1899-12-30 the whole days count down while the fraction still
  // counts the time of day forward.
  const double days = std::trunc(value);
  // Example: -1.25 gives days -1 and fraction 0.25, so -1440 + 360 = -1080, which is 06:00 on
  // 1899-12-29.
  const double fraction = std::fabs(value - days);
  return static_cast<TMinute>(days) * MinutesPerDay + std::llround(fraction * MinutesPerDay);
}

TDateTime DateTimeOf(TMinute minute) noexcept {
  const int64_t days = FloorDiv(minute, MinutesPerDay);
  const double time = static_cast<double>(MinuteOfDay(minute)) / MinutesPerDay;
  // Mirrors MinuteOf's sign rule: -1080 splits into day -1 and 0.25 of a day, and comes back as
  // -1.25.
  return days >= 0 ? static_cast<double>(days) + time : static_cast<double>(days) - time;
}

TMinute DayStart(TMinute minute) noexcept {
  return minute - MinuteOfDay(minute);
}

TCivilDate DateOfDay(TMinute minute) noexcept {
  return CivilFromDays(FloorDiv(minute, MinutesPerDay) - DaysTo1970);
}

TMinute MinuteOfDate(int year, int month, int day) noexcept {
  return (DaysFromCivil(year, month, day) + DaysTo1970) * MinutesPerDay;
}

int DaysInMonth(int year, int month) noexcept {
  static constexpr int Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : Days[month - 1];
}

// Day 0 maps to FloorMod(5, 7) + 1 = 6, Saturday in the numbering that starts at Monday 1.
int WeekdayOf(TMinute minute) noexcept {
  // 1899-12-30 was a Saturday.
  return static_cast<int>(FloorMod(FloorDiv(minute, MinutesPerDay) + 5, 7)) + 1;
}

std::optional<TMinute> NextRun(const TSchedule& schedule, TMinute current) noexcept {
  // Hourly and daily runs follow the anchor alone; the rest need the time.
  const std::optional<TMinute> time = MinuteOf(schedule.TimeOfDay);
  if (!time && schedule.Recurrence != srHourly && schedule.Recurrence != srDaily) return std::nullopt;
  const int timeOfDay = time ? MinuteOfDay(*time) : 0;
  const int64_t interval = schedule.Interval;
  switch (schedule.Recurrence) {
    case srOnce: {
      const std::optional<TMinute> date = MinuteOf(schedule.RunDate);
      if (!date) return std::nullopt;
      const TMinute moment = DayStart(*date) + timeOfDay;
      // A once schedule whose moment has passed has no next run, so the firing step's comparison
      // with the current minute never matches it again.
      return current <= moment ? std::optional<TMinute>(moment) : std::nullopt;
    }
    case srHourly:
    case srDaily: {
      const std::optional<TMinute> anchor = MinuteOf(schedule.Anchor);
      if (!anchor) return std::nullopt;
      // The interval counts hours or days. A zero or negative period yields none, through the
      // check below or through NextHourlyOrDaily.
      const TMinute period = schedule.Recurrence == srHourly ? interval * 60 : interval * MinutesPerDay;
      // An anchor ahead of the clock is itself the next hourly run.
      if (schedule.Recurrence == srHourly && current <= *anchor) return period > 0 ? anchor : std::nullopt;
      return NextHourlyOrDaily(*anchor, period, current);
    }
    case srWeekly: return NextWeekly(schedule, timeOfDay, current);
    case srMonthly: return NextMonthly(schedule.Interval, timeOfDay, current);
    default: return std::nullopt;
  }
}

std::string TFixedDateTexts::TimeText(TMinute moment) const {
  const int minute = MinuteOfDay(moment);
  return Digits(2, minute / 60) + ":" + Digits(2, minute % 60) + ":00";
}

std::string TFixedDateTexts::DateText(TMinute moment) const {
  const TCivilDate date = DateOfDay(moment);
  return Digits(4, date.Year) + "-" + Digits(2, date.Month) + "-" + Digits(2, date.Day);
}

std::string TFixedDateTexts::DateTimeText(TMinute moment) const {
  return DateText(moment) + " " + TimeText(moment);
}

TScheduleDescription DescribeSchedule(const TSchedule& schedule, TMinute current, const TDateTexts& texts) {
  static const char* const DayNames[7] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                          "Friday", "Saturday", "Sunday"};
  TScheduleDescription result{
      {}, schedule.Enabled ? "Enabled" : "Disabled", current, NextRun(schedule, current)};
  const std::optional<TMinute> time = MinuteOf(schedule.TimeOfDay);
  const int timeOfDay = time ? MinuteOfDay(*time) : 0;
  // Passing only the minute of the day formats just the time; that moment's date is 1899-12-30 and
  // is not shown.
  const std::string timeText = time ? texts.TimeText(timeOfDay) : std::string();
  const std::string interval = std::to_string(schedule.Interval);
  switch (schedule.Recurrence) {
    case srOnce: {
      const std::optional<TMinute> date = MinuteOf(schedule.RunDate);
      result.Description = "Once at " + (date ? texts.DateTimeText(DayStart(*date) + timeOfDay) : "");
      break;
    }
    case srHourly: result.Description = "Every " + interval + " hour(s) from " + timeText; break;
    case srDaily: {
      const std::optional<TMinute> anchor = MinuteOf(schedule.Anchor);
      result.Description = "At " + timeText + " every " + interval + " day(s) from " +
                           (anchor ? texts.DateText(*anchor) : std::string());
      break;
    }
    case srWeekly: {
      std::string days;
      for (int day = 0; day < 7; ++day) {
        if (!schedule.Days[day]) continue;
        if (!days.empty()) days += ',';
        days += DayNames[day];
      }
      result.Description = "Every " + days + " at " + timeText;
      break;
    }
    case srMonthly: result.Description = "Monthly at " + timeText + " on day " + interval; break;
    default: break;
  }
  return result;
}

}  // namespace tarvolin
