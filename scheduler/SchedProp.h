// The schedule properties dialog: one schedule composed from an action (or
// a catalog item), a time, and the page of its recurrence. Its public
// fields are what it is given and what it gives back; the caller never
// touches its controls.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "Schedule.h"
#include "win/Dialog.h"
#include "win/Handles.h"

namespace tarvolin {

class TSchedPropForm : public win::TDialog {
 public:
  TSchedPropForm();

  // In: the entry list holds the six action names, then ExtraEntry when it
  // is not empty. Preselected is the entry of an existing or item schedule
  // (its action cannot change then), -1 for a new schedule.
  std::string ExtraEntry;
  int Preselected = -1;
  bool ParametersLocked = false;

  // In and out: the schedule's state. The dialog starts at the current
  // time, today and the Once page.
  std::string Parameters;
  TDateTime TimeOfDay;  // no whole days
  TDateTime RunDate;    // no fraction
  uint8_t Recurrence = srOnce;
  int HourInterval = 1;
  int DayInterval = 1;
  int MonthDay = 1;
  uint8_t Days[7] = {};
  bool Enabled = true;

  // Out: the selected entry.
  std::string Name;
  int Action = 0;

  // Takes the state of an existing schedule (its name becomes the
  // preselected entry, added when it is not an action name).
  void LoadSchedule(const TSchedule& schedule);
  // The confirmed state into a record; the anchor restarts today.
  void ScheduleFromDialog(TSchedule& schedule) const;

 protected:
  bool OnInit() override;
  bool OnOK() override;
  bool OnCommand(int id, int code, HWND control) override;
  INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  std::vector<std::string> Entries() const;
  void ShowParameters(int entry);
  void TaskComboBoxChange();
  void IntervalEditChange(int id);
  void ShowPage(int page);
  bool ReadInterval(int id, int& value);

  win::TIcon icon_;
  HWND hint_ = nullptr;
  std::string hintText_;
};

// The caption over the parameters for an entry; empty when it takes none.
std::string ParametersCaption(int entry);

}  // namespace tarvolin
