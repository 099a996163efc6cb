// One schedule as it lives in memory and in scheduler.dat: a packed record of
// 571 bytes whose layout is the file's, so a record is read and written
// whole.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/DateTime.h"
#include "core/FieldText.h"

namespace tarvolin {

enum TScheduleAction : uint8_t {
  saMessage = 0,
  saLock = 1,
  saRestart = 2,
  saShutdown = 3,
  saStandByComputer = 4,
  saStandByMonitor = 5,
  saOpenItem = 6,
};

enum TRecurrence : uint8_t {
  srOnce = 0,
  srHourly = 1,
  srDaily = 2,
  srWeekly = 3,
  srMonthly = 4,
};

enum TLastResult : uint8_t {
  lrNeverRun = 0,
  lrSucceeded = 1,
  lrFailed = 2,
};

// Catalog item types an item schedule distinguishes.
constexpr uint8_t ItemTypeApplet = 3;
constexpr uint8_t ItemTypeTask = 5;

constexpr size_t ScheduleTextSize = 261;

#pragma pack(push, 1)
struct TSchedule {
  uint8_t Action;
  uint8_t Recurrence;
  uint8_t ItemType;
  TDateTime Anchor;
  uint8_t Reserved[8];
  TDateTime TimeOfDay;
  TDateTime RunDate;
  char Name[ScheduleTextSize];
  char Parameters[ScheduleTextSize];
  int32_t Interval;
  uint8_t Days[7];  // Monday first
  uint8_t Enabled;
  uint8_t LastResult;
  uint8_t Fired;
};
#pragma pack(pop)

static_assert(sizeof(TSchedule) == 571);
static_assert(offsetof(TSchedule, Action) == 0);
static_assert(offsetof(TSchedule, Recurrence) == 1);
static_assert(offsetof(TSchedule, ItemType) == 2);
static_assert(offsetof(TSchedule, Anchor) == 3);
static_assert(offsetof(TSchedule, Reserved) == 11);
static_assert(offsetof(TSchedule, TimeOfDay) == 19);
static_assert(offsetof(TSchedule, RunDate) == 27);
static_assert(offsetof(TSchedule, Name) == 35);
static_assert(offsetof(TSchedule, Parameters) == 296);
static_assert(offsetof(TSchedule, Interval) == 557);
static_assert(offsetof(TSchedule, Days) == 561);
static_assert(offsetof(TSchedule, Enabled) == 568);
static_assert(offsetof(TSchedule, LastResult) == 569);
static_assert(offsetof(TSchedule, Fired) == 570);
static_assert(std::endian::native == std::endian::little, "the record is stored as it lies in memory");

// A zero-filled record: what a new schedule starts from.
TSchedule EmptySchedule() noexcept;

// Stores text cut to the field, always zero-terminated; the rest of the
// field is cleared so that saved records hold no stale bytes.
template <size_t N>
void SetFieldText(char (&field)[N], const std::string& text) {
  size_t length = text.size() < N ? text.size() : N - 1;
  for (size_t i = 0; i < N; ++i) field[i] = i < length ? text[i] : '\0';
}

// "Display a message on the screen" ... "Stand by monitor", by action 0 to 5.
extern const char* const ActionNames[6];

}  // namespace tarvolin
