/*
 * Shows one message as a non-modal, top-most dialog centred at a fixed client size, with its text
 * in a read-only memo on a sky-blue background. OpenMessageWindow creates the form and gives up
 * ownership to it, and the form deletes itself in OnFinalMessage when its window goes away.
 * Because nobody waits on the form, several can be open at once. OnInit must first size the window
 * and make the font, and only then place the memo and fill it.
 */
#include "MessageForm.h"

#include <memory>

#include "ScheduleSystem.h"
#include "tasks/SystemCalls.h"
#include "win/Guards.h"
#include "win/resource.h"

namespace tarvolin {
namespace {

constexpr int ClientWidth = 320;
constexpr int ClientHeight = 192;
constexpr COLORREF SkyBlue = RGB(166, 202, 240);

}  // namespace

TMessageBoxForm::TMessageBoxForm(std::string message)
    : TDialog(IDD_MESSAGEBOX), message_(std::move(message)), background_(CreateSolidBrush(SkyBlue)) {}

bool TMessageBoxForm::OnInit() {
  CentreWithClientSize(Handle(), ClientWidth, ClientHeight, HWND_TOPMOST);
  // A negative height in CreateFontA asks for the character height in pixels rather than the cell
  // height.
  font_.Reset(CreateFontA(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Tahoma"));
  win::TWindowView memo = Item(IDC_MESSAGEBOX_MEMO);
  memo.Move(8, 9, 302, 175);
  memo.SetFont(font_.Get());
  // The memo keeps the text's line breaks; an edit control wants CR LF.
  std::string text;
  for (size_t i = 0; i < message_.size(); ++i) {
    // Inserts a CR only before a bare LF. For example, "a\nb" becomes "a\r\nb", while "a\r\nb"
    // passes through unchanged.
    if (message_[i] == '\n' && (i == 0 || message_[i - 1] != '\r')) text += '\r';
    text += message_[i];
  }
  memo.SetText(text);
  return false;  // nothing in it takes the focus
}

INT_PTR TMessageBoxForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
      // Setting the background colour on the given DC paints the text cells sky blue, and the
      // returned brush fills the rest of the control or dialog.
      SetBkColor(reinterpret_cast<HDC>(wParam), SkyBlue);
      SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOWTEXT));
      return reinterpret_cast<INT_PTR>(background_.Get());
    case WM_PAINT: {
      // The panel's lowered inner bevel along the client area's edge.
      win::TPaint paint(Handle());
      RECT client = View().ClientRect();
      DrawEdge(paint.DC(), &client, BDR_SUNKENINNER, BF_RECT);
      return TRUE;
    }
  }
  return TDialog::HandleMessage(message, wParam, lParam);
}

bool OpenMessageWindow(const std::string& message) {
  auto form = std::make_unique<TMessageBoxForm>(message);
  // When Create fails, the unique_ptr still owns the form and deletes it on return.
  if (!form->Create(OwnerWindow())) return false;
  // Ownership passes to the window itself from here on. SW_SHOWNOACTIVATE shows it without taking
  // the focus from whatever the user is working in.
  form.release()->View().Show(SW_SHOWNOACTIVATE);
  return true;
}

}  // namespace tarvolin
