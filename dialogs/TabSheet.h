// One page of a tab control: a child dialog from its own template, with a
// colour of its own. Its controls' notifications go on to the dialog that
// owns the tab control, so one class handles every page's controls.
#pragma once

#include "win/Dialog.h"
#include "win/Handles.h"

namespace tarvolin {

class TTabSheet : public win::TDialog {
 public:
  explicit TTabSheet(int templateId) noexcept : TDialog(templateId) {}

  // The button-face colour erases as a dialog does; any other fills the page.
  COLORREF Color() const noexcept { return color_; }
  void SetColor(COLORREF color);

 protected:
  INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  COLORREF color_ = GetSysColor(COLOR_BTNFACE);
  win::TBrush brush_;
};

}  // namespace tarvolin
