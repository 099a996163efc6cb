/*
 * Runs dialogs from resource templates and routes their messages to the object. ShowModal or
 * Create passes the object through the create parameter. Procedure stores it in DWLP_USER at
 * WM_INITDIALOG and clears it at WM_NCDESTROY. Between the two, HandleMessage hands controls their
 * reflected notifications, then calls the OnInit, OnCommand, OnOK and OnCancel hooks. End closes
 * the dialog in the way that suits its kind, and only modeless dialogs are added to and removed
 * from the message loop's list.
 */
#include "win/Dialog.h"

#include "win/MessageLoop.h"
#include "win/Window.h"

namespace tarvolin::win {

TDialog::~TDialog() {
  // Only an open modeless window needs destroying here; a modal one is gone once ShowModal has
  // returned.
  if (handle_ && !modal_) DestroyWindow(handle_);
}

INT_PTR TDialog::ShowModal(HWND owner) {
  // Set before the window exists, so End already knows to use EndDialog.
  modal_ = true;
  return DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(templateId_), owner, Procedure,
                         reinterpret_cast<LPARAM>(this));
}

bool TDialog::Create(HWND owner) {
  // One object drives at most one open modeless window.
  if (handle_) return false;
  modal_ = false;
  HWND created = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(templateId_), owner,
                                    Procedure, reinterpret_cast<LPARAM>(this));
  if (!created) return false;
  // Registering lets the message loop pass keys such as Enter and Escape to the dialog through
  // IsDialogMessage.
  AddModelessWindow(created);
  return true;
}

void TDialog::End(INT_PTR result) noexcept {
  if (!handle_) return;
  if (modal_)
    EndDialog(handle_, result);
  else
    DestroyWindow(handle_);
}

int TDialog::ItemInt(int id, int fallback) const noexcept {
  BOOL ok = FALSE;
  // The value is read as signed, and text that is not a whole number in range gives the fallback;
  // for example "12x" yields fallback.
  int value = static_cast<int>(GetDlgItemInt(handle_, id, &ok, TRUE));
  return ok ? value : fallback;
}

INT_PTR TDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (LRESULT result = 0; ReflectToControl(handle_, message, wParam, lParam, result)) {
    // A dialog procedure can return only handled or not, so the control's answer goes into
    // DWLP_MSGRESULT.
    SetWindowLongPtrA(handle_, DWLP_MSGRESULT, result);
    return TRUE;
  }
  switch (message) {
    case WM_INITDIALOG: return OnInit() ? TRUE : FALSE;
    case WM_COMMAND: {
      int id = LOWORD(wParam);
      // OnCommand sees IDOK and IDCANCEL first and may take them over.
      if (OnCommand(id, HIWORD(wParam), reinterpret_cast<HWND>(lParam))) return TRUE;
      if (id == IDOK) {
        if (OnOK()) End(IDOK);
        // Handled even when OnOK refuses, so nothing else acts on the command and the dialog stays
        // open.
        return TRUE;
      }
      if (id == IDCANCEL) {
        OnCancel();
        End(IDCANCEL);
        return TRUE;
      }
      return FALSE;
    }
  }
  return FALSE;
}

INT_PTR CALLBACK TDialog::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  // Messages that arrive before WM_INITDIALOG find no object and get FALSE.
  auto* self = reinterpret_cast<TDialog*>(GetWindowLongPtrA(window, DWLP_USER));
  if (message == WM_INITDIALOG) {
    self = reinterpret_cast<TDialog*>(lParam);
    self->handle_ = window;
    SetWindowLongPtrA(window, DWLP_USER, lParam);
  }
  if (!self) return FALSE;
  INT_PTR result = FALSE;
  try {
    result = self->HandleMessage(message, wParam, lParam);
  } catch (...) {
    // The procedure is noexcept, so a handler's exception is reported here and never crosses into
    // the system's code.
    ReportCurrentException("unknown exception in a dialog procedure");
  }
  if (message == WM_NCDESTROY) {
    // The pointer and handle are cleared first, and nothing touches self after OnFinalMessage, so
    // that hook may delete the object.
    SetWindowLongPtrA(window, DWLP_USER, 0);
    self->handle_ = nullptr;
    if (!self->modal_) {
      RemoveModelessWindow(window);
      try {
        self->OnFinalMessage();
      } catch (...) {
        ReportCurrentException("unknown exception after a dialog closed");
      }
    }
  }
  return result;
}

}  // namespace tarvolin::win
