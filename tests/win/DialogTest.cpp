/*
 * Tests TDialog against a test template with a name edit and a check box, driving it the way a
 * user would: keyboard and click messages are posted into the dialog's own queue, so the dialog
 * loop handles them in order once it runs. The modal tests post from OnInit through the user hook.
 * The modeless test posts from the test body and relies on the message loop's PreTranslate to turn
 * Enter into a command.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "TestDialogIds.h"
#include "win/Dialog.h"
#include "win/MessageLoop.h"

namespace tarvolin::win {
namespace {

// The shape every dialog of the program has: fields in, fields out.
class TNameDialog : public TDialog {
 public:
  std::string Name;
  bool Keep = false;
  // What the "user" does once the dialog shows, through its message queue.
  std::function<void(TNameDialog&)> user;
  bool closed = false;

  TNameDialog() : TDialog(IDD_TEST_NAME) {}
  HWND Edit() const { return Item(IDC_TEST_NAME).Handle(); }

 protected:
  bool OnInit() override {
    SetItemText(IDC_TEST_NAME, Name);
    SetChecked(IDC_TEST_CHECK, Keep);
    // OnInit runs before the modal loop starts, so anything the hook posts waits in the queue and
    // is handled afterwards, in posting order.
    if (user) user(*this);
    return true;
  }
  bool OnOK() override {
    std::string name = ItemText(IDC_TEST_NAME);
    if (name.empty()) return false;  // an empty name keeps the dialog open, the fields unchanged
    Name = name;
    Keep = Checked(IDC_TEST_CHECK);
    return true;
  }
  void OnFinalMessage() override { closed = true; }
};

// Keys as the keyboard would queue them for the focused control.
void PostKey(HWND window, UINT key) {
  // An lParam of 1 is a repeat count of one; 0xC0000001 also sets the previous-state and
  // transition bits that a real key release carries.
  PostMessageA(window, WM_KEYDOWN, key, 1);
  PostMessageA(window, WM_KEYUP, key, 0xC0000001);
}

void PostText(HWND window, const char* text) {
  // The cast keeps characters above 127 from being sign-extended into a huge WPARAM.
  for (; *text; ++text) PostMessageA(window, WM_CHAR, static_cast<unsigned char>(*text), 1);
}

TEST(Dialog, ModalFillsTheControlsAndReadsThemBackOnEnter) {
  TNameDialog dialog;
  dialog.Name = "old";
  dialog.user = [](TNameDialog& d) {
    SetFocus(d.Edit());
    // Selecting everything makes the typed text replace "old" rather than join it.
    SendMessageA(d.Edit(), EM_SETSEL, 0, -1);
    PostText(d.Edit(), "new");
    // The box starts unchecked because Keep is false, so one click makes Keep true after OK.
    PostMessageA(GetDlgItem(d.Handle(), IDC_TEST_CHECK), BM_CLICK, 0, 0);
    PostKey(d.Edit(), VK_RETURN);
  };
  EXPECT_EQ(dialog.ShowModal(nullptr), IDOK);
  EXPECT_EQ(dialog.Name, "new");
  EXPECT_TRUE(dialog.Keep);
  EXPECT_EQ(dialog.Handle(), nullptr);
}

TEST(Dialog, EscapeCancelsAndOkWaitsForValidInput) {
  TNameDialog dialog;
  dialog.Name = "kept";
  dialog.user = [](TNameDialog& d) {
    SetFocus(d.Edit());
    SendMessageA(d.Edit(), EM_SETSEL, 0, -1);
    // A backspace over the full selection leaves the edit empty, so the Enter that follows reaches
    // OnOK with nothing to accept.
    PostText(d.Edit(), "\b");
    PostKey(d.Edit(), VK_RETURN);  // empty: refused, the dialog stays
    PostKey(d.Edit(), VK_ESCAPE);
  };
  EXPECT_EQ(dialog.ShowModal(nullptr), IDCANCEL);
  EXPECT_EQ(dialog.Name, "kept");
}

TEST(Dialog, ModelessGetsItsDialogKeysFromTheMessageLoop) {
  TNameDialog dialog;
  dialog.Name = "abc";
  ASSERT_TRUE(dialog.Create(nullptr));
  dialog.View().Show();
  SetFocus(dialog.Edit());
  // The caret goes after "abc", so the typed "d" gives "abcd".
  SendMessageA(dialog.Edit(), EM_SETSEL, 3, 3);
  PostText(dialog.Edit(), "d");
  PostKey(dialog.Edit(), VK_RETURN);
  // Nothing here calls IsDialogMessage directly, so Enter can close the dialog only if the loop
  // routes it to the registered dialog.
  PumpPending();
  EXPECT_TRUE(dialog.closed) << "Enter reached the default button through IsDialogMessage";
  EXPECT_EQ(dialog.Name, "abcd");
  MSG message;
  message.hwnd = nullptr;
  message.message = WM_KEYDOWN;
  EXPECT_FALSE(PreTranslate(message)) << "the closed dialog left the loop's list";
}

TEST(Dialog, AMissingTemplateFails) {
  class TMissing : public TDialog {
   public:
    // Building the dialog relies on there being no dialog template with id 1.
    TMissing() : TDialog(1) {}
  } missing;
  EXPECT_EQ(missing.ShowModal(nullptr), -1);
  EXPECT_FALSE(missing.Create(nullptr));
}

}  // namespace
}  // namespace tarvolin::win
