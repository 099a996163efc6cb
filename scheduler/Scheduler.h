// The scheduler list window, where the user sees, adds, edits and deletes
// schedules, and the properties dialog opened for a search result. Rows and
// schedules correspond by position. Every change is saved at once, so that a
// confirmed schedule survives a crash.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "ScheduleList.h"
#include "win/Dialog.h"
#include "win/Handles.h"

namespace tarvolin {

class TSchedulerForm : public win::TDialog {
 public:
  // folder: the data folder, where scheduler.dat is saved after each change.
  TSchedulerForm(TScheduleList& list, std::string folder);

 protected:
  bool OnInit() override;
  bool OnOK() override;
  bool OnCommand(int id, int code, HWND control) override;
  INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void AddButtonClick();
  void DeleteButtonClick();
  void EditSelected();
  void ShowRow(int row, const TSchedule& schedule, const char* lastResult);
  int SelectedRow() const;
  void UpdateDeleteButton();
  void Layout(int width, int height);
  void ListViewContextMenu(LPARAM position);

  TScheduleList& list_;
  std::string folder_;
  win::TImageList glyphs_[2];
};

// Opens the list window modally; returns when it closes.
void ShowSchedulerWindow(HWND owner, TScheduleList& list, const std::string& folder);

// "Schedule Selected Item" for a search result: its item type, its text lines
// (name, description, path) and, for a task, its command. Nothing happens
// with fewer than three lines. True when a schedule was added.
bool ScheduleSelectedItem(HWND owner, TScheduleList& list, const std::string& folder, int itemType,
                          const std::vector<std::string>& lines, const std::string& taskCommand);

// The last-result column's text: "Not Available", "OK" or "Failed".
const char* LastResultText(uint8_t lastResult);

}  // namespace tarvolin
