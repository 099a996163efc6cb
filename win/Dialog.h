// Dialogs from the templates in the .rc files. A dialog is a small class
// whose public fields are what it is given and what it gives back:
//
//   class TRenameDialog : public win::TDialog {
//    public:
//     std::string Name;                                  // in and out
//     TRenameDialog() : TDialog(IDD_RENAME) {}
//    protected:
//     bool OnInit() override { SetItemText(IDC_NAME, Name); return true; }
//     bool OnOK() override { Name = ItemText(IDC_NAME); return true; }
//   };
//   TRenameDialog dialog;  dialog.Name = old;
//   if (dialog.ShowModal(owner) == IDOK) Use(dialog.Name);
//
// The caller never touches the controls. A modeless dialog is opened with
// Create and registered with the message loop while it lives; End destroys
// it, and OnFinalMessage may then delete an object that owns itself.
#pragma once

#include <windows.h>

#include <string>

#include "win/WindowView.h"

namespace tarvolin::win {

class TDialog {
 public:
  explicit TDialog(int templateId) noexcept : templateId_(templateId) {}
  virtual ~TDialog();
  TDialog(const TDialog&) = delete;
  TDialog& operator=(const TDialog&) = delete;

  // IDOK, IDCANCEL or what End was given; -1 when the template is missing.
  INT_PTR ShowModal(HWND owner);
  // Modeless; false when the window could not be made.
  bool Create(HWND owner);

  HWND Handle() const noexcept { return handle_; }
  TWindowView View() const noexcept { return TWindowView(handle_); }
  bool Modal() const noexcept { return modal_; }

 protected:
  // Fill the controls from the fields. True lets the system set the focus.
  virtual bool OnInit() { return true; }
  // Read the controls into the fields; false keeps the dialog open.
  virtual bool OnOK() { return true; }
  virtual void OnCancel() {}
  // Any other command; true when handled.
  virtual bool OnCommand(int /*id*/, int /*code*/, HWND /*control*/) { return false; }
  // Every message; the default calls the hooks. Answers as a dialog
  // procedure does: true when handled (set DWLP_MSGRESULT for a result).
  virtual INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // After the modeless window is gone.
  virtual void OnFinalMessage() {}

  // Closes the dialog with the result (EndDialog, or DestroyWindow when
  // modeless).
  void End(INT_PTR result) noexcept;

  TWindowView Item(int id) const noexcept { return TWindowView(GetDlgItem(handle_, id)); }
  std::string ItemText(int id) const { return Item(id).Text(); }
  void SetItemText(int id, const std::string& text) const noexcept {
    SetDlgItemTextA(handle_, id, text.c_str());
  }
  int ItemInt(int id, int fallback = 0) const noexcept;
  void SetItemInt(int id, int value) const noexcept {
    SetDlgItemInt(handle_, id, static_cast<UINT>(value), TRUE);
  }
  bool Checked(int id) const noexcept { return IsDlgButtonChecked(handle_, id) == BST_CHECKED; }
  void SetChecked(int id, bool checked) const noexcept {
    CheckDlgButton(handle_, id, checked ? BST_CHECKED : BST_UNCHECKED);
  }

 private:
  static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

  int templateId_;
  HWND handle_ = nullptr;
  bool modal_ = false;
};

}  // namespace tarvolin::win
