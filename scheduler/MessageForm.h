// The window a due message schedule opens: the message on sky blue, always
// on top, not waited for; several may be open at once, each closing on its
// own.
#pragma once

#include <string>

#include "win/Dialog.h"
#include "win/Handles.h"

namespace tarvolin {

class TMessageBoxForm : public win::TDialog {
 public:
  explicit TMessageBoxForm(std::string message);

 protected:
  bool OnInit() override;
  INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnFinalMessage() override { delete this; }

 private:
  std::string message_;
  win::TBrush background_;
  win::TFont font_;
};

// Opens a message window owned by the program's window and returns at once;
// false when it could not be made.
bool OpenMessageWindow(const std::string& message);

}  // namespace tarvolin
