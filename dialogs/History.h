// The history manager: the user deletes entries from the search history that
// the search box offers. Given the box's items, it gives back the rows left
// when the user confirms.
#pragma once

#include <string>
#include <vector>

#include "win/Dialog.h"
#include "win/Handles.h"

namespace tarvolin {

class THistoryForm : public win::TDialog {
 public:
  THistoryForm();

  // In: the history shown; out, after OK: the rows kept. Cancel leaves it.
  std::vector<std::string> Items;

 protected:
  bool OnInit() override;
  bool OnOK() override;
  bool OnCommand(int id, int code, HWND control) override;
  INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void ButtonDeleteSelectedClick();
  void ButtonDeleteAllClick();

  win::TBrush white_;
};

}  // namespace tarvolin
