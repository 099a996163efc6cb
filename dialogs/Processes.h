// The window that lists the processes the program launched and lets the
// user change the processor affinity of a running one.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "dialogs/LaunchedProcesses.h"
#include "win/Dialog.h"
#include "win/Handles.h"

namespace tarvolin {

class TProcessesForm : public win::TDialog {
 public:
  // The register is pruned and listed when the window opens; "Set Affinity"
  // asks and applies through the context.
  explicit TProcessesForm(const TAffinityContext& context);

 protected:
  bool OnInit() override;
  bool OnCommand(int id, int code, HWND control) override;
  INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // One row: what the register says, the real process id, and a handle of
  // the row's own, which outlives a pruning of the register while the
  // window is open (the timer and the affinity dialog both prune).
  struct TRow {
    std::string Name, Description;
    DWORD ProcessId = 0;
    win::THandle Process;
  };

  void FillRows();
  void FormShow();
  void AffinityButtonClick();
  void LayOut(int width, int height);

  TAffinityContext context_;
  std::vector<TRow> rows_;
  HWND ListView = nullptr;
};

}  // namespace tarvolin
