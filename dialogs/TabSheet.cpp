/*
 * Colours a tab page and passes its controls' commands and notifications to the window that owns
 * it. The owner's answer becomes the page's own result.
 */
#include "TabSheet.h"

namespace tarvolin {

void TTabSheet::SetColor(COLORREF color) {
  if (color == color_) return;
  color_ = color;
  // With the button-face colour there is no brush, so the colour messages below fall through to
  // the dialog's default painting. Any other colour gets a new solid brush, which replaces the old
  // one.
  brush_ = win::TBrush(color == GetSysColor(COLOR_BTNFACE) ? nullptr : CreateSolidBrush(color));
  if (Handle()) InvalidateRect(Handle(), nullptr, TRUE);
}

INT_PTR TTabSheet::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY: {
      // The owner answers as a dialog does; its answer becomes the page's.
      const LRESULT result = SendMessageA(GetParent(Handle()), message, wParam, lParam);
      // A dialog procedure hands back its real result through DWLP_MSGRESULT; returning TRUE says
      // the message was handled.
      SetWindowLongPtrA(Handle(), DWLP_MSGRESULT, result);
      return TRUE;
    }
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      if (!brush_) break;
      SetBkColor(reinterpret_cast<HDC>(wParam), color_);
      return reinterpret_cast<INT_PTR>(brush_.Get());
  }
  return TDialog::HandleMessage(message, wParam, lParam);
}

}  // namespace tarvolin
