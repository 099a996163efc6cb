/*
 * Fills the About dialog with the version, the running Windows description and the physical
 * memory, and draws its picture centred with per-pixel alpha. The URL label is painted blue, shows
 * a hand cursor and is opened through the shell when clicked. OnInit makes the dialog layered at
 * full opacity, so that OK can fade it out in steps and leave the final opacity in ClosingAlpha
 * for the caller. The wording of the Windows and memory texts comes from the functions in
 * AboutText.
 */
#include "About.h"

#include <shellapi.h>

#include "AboutText.h"
#include "win/DialogLayout.h"
#include "win/Png.h"
#include "win/resource.h"

namespace tarvolin {
namespace {

OSVERSIONINFOA WindowsVersion() {
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof info;
  GetVersionExA(&info);
  return info;
}

// Copies the base font's LOGFONT and overrides only what is asked for. A height of 0 keeps the
// base height, and a negative height such as -16 gives the character height in logical units.
win::TFont DerivedFont(HFONT base, bool bold, bool underline, int height = 0) {
  LOGFONTA font{};
  GetObjectA(base, sizeof font, &font);
  if (bold) font.lfWeight = FW_BOLD;
  font.lfUnderline = underline ? TRUE : FALSE;
  if (height) font.lfHeight = height;
  return win::TFont(CreateFontIndirectA(&font));
}

}  // namespace

std::string RunningWindowsDescription() {
  const OSVERSIONINFOA info = WindowsVersion();
  return WindowsDescription(TWindowsVersion{info.dwPlatformId, info.dwMajorVersion, info.dwMinorVersion,
                                            info.dwBuildNumber, info.szCSDVersion});
}

std::string PhysicalMemoryText() {
  MEMORYSTATUSEX memory{};
  memory.dwLength = sizeof memory;
  GlobalMemoryStatusEx(&memory);
  char separator[8] = ",";
  // If GetLocaleInfoA fails, the separator stays "," and the memory text still groups its digits.
  GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, separator, sizeof separator);
  return MemoryText(memory.ullTotalPhys, separator);
}

TAboutForm::TAboutForm() : TDialog(IDD_ABOUT) {}

bool TAboutForm::OnInit() {
  win::SizeAndCentre(Handle(), 336, 252);
  // Opaque until the fade; layered so that it can fade.
  SetWindowLongPtrA(Handle(), GWL_EXSTYLE, GetWindowLongPtrA(Handle(), GWL_EXSTYLE) | WS_EX_LAYERED);
  // Alpha 255 is fully opaque, so adding the layered style changes nothing on screen until the
  // fade starts.
  SetLayeredWindowAttributes(Handle(), 0, 255, LWA_ALPHA);
  picture_ = win::LoadPngResource(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDB_ABOUT));
  const HFONT font = View().Font();
  boldFont_ = DerivedFont(font, true, false, -16);
  linkFont_ = DerivedFont(font, false, true);
  Item(IDC_ABOUT_NAME).SetFont(boldFont_.Get());
  Item(IDC_ABOUT_URL).SetFont(linkFont_.Get());
  SetItemText(IDC_ABOUT_VERSION, Version);
  SetItemText(IDC_ABOUT_URL, ProductAddress);
  SetItemText(IDC_ABOUT_OS, RunningWindowsDescription());
  SetItemText(IDC_ABOUT_MEMORY, PhysicalMemoryText());
  return true;
}

bool TAboutForm::OnOK() {
  OKButtonClick();
  return true;
}

void TAboutForm::OKButtonClick() {
  // Layered window attributes need Windows 2000 (major 5) or later. On older systems there is no
  // fade, and ClosingAlpha stays 255.
  if (WindowsVersion().dwMajorVersion < 5) return;
  BYTE alpha = 255;
  DWORD flags = 0;
  // If the attributes cannot be read, or no LWA_ALPHA value was set, the fade starts from 255.
  if (!GetLayeredWindowAttributes(Handle(), nullptr, &alpha, &flags) || !(flags & LWA_ALPHA)) alpha = 255;
  // Each step lowers alpha by 6, for at most 40 steps. Starting from 255, the fade stops after 40
  // steps at 15, not at 0. The `alpha >= 6` test keeps the byte from wrapping below zero.
  for (int step = 0; step < 40 && alpha >= 6; ++step) {
    alpha = static_cast<BYTE>(alpha - 6);
    SetLayeredWindowAttributes(Handle(), 0, alpha, LWA_ALPHA);
    Sleep(1);
  }
  // The value is read back rather than computed, so ClosingAlpha is what the window really has,
  // for example 15 after a full fade.
  if (GetLayeredWindowAttributes(Handle(), nullptr, &alpha, &flags)) ClosingAlpha = alpha;
}

void TAboutForm::URLLabelClick() {
  ShellExecuteA(Handle(), "open", ItemText(IDC_ABOUT_URL).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

bool TAboutForm::OnCommand(int id, int code, HWND) {
  // Any other command is left to the default handling by returning false.
  if (id != IDC_ABOUT_URL || code != STN_CLICKED) return false;
  URLLabelClick();
  return true;
}

void TAboutForm::DrawPicture(const DRAWITEMSTRUCT& item) const {
  FillRect(item.hDC, &item.rcItem, GetSysColorBrush(COLOR_BTNFACE));
  BITMAP info{};
  if (!picture_ || !GetObjectA(picture_.Get(), sizeof info, &info)) return;
  win::TMemoryDC source(CreateCompatibleDC(item.hDC));
  const HGDIOBJ old = SelectObject(source.Get(), picture_.Get());
  // Centres the bitmap in the item. For example, an item 100 wide with a bitmap 64 wide gives x =
  // 18. A bitmap wider than the item gives a negative offset, and its edges are clipped.
  const int x = (item.rcItem.right - item.rcItem.left - info.bmWidth) / 2;
  const int y = (item.rcItem.bottom - item.rcItem.top - info.bmHeight) / 2;
  // AC_SRC_ALPHA makes AlphaBlend use the bitmap's own per-pixel alpha, which it takes as
  // premultiplied.
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  AlphaBlend(item.hDC, x, y, info.bmWidth, info.bmHeight, source.Get(), 0, 0, info.bmWidth, info.bmHeight,
             blend);
  // Puts the old object back, so the picture is not left selected in a DC that is about to be
  // deleted.
  SelectObject(source.Get(), old);
}

INT_PTR TAboutForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DRAWITEM:
      if (wParam != IDC_ABOUT_PICTURE) break;
      DrawPicture(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_CTLCOLORSTATIC:
      if (GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) != IDC_ABOUT_URL) break;
      SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 255));
      SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
      // The returned brush paints the label's background. The transparent mode lets the blue text
      // sit on it.
      return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_SETCURSOR:
      if (GetDlgCtrlID(reinterpret_cast<HWND>(wParam)) != IDC_ABOUT_URL) break;
      SetCursor(LoadCursor(nullptr, IDC_HAND));
      // The TRUE message result tells the system the cursor is already set, so it does not reset
      // it to the arrow.
      SetWindowLongPtrA(Handle(), DWLP_MSGRESULT, TRUE);
      return TRUE;
  }
  return TDialog::HandleMessage(message, wParam, lParam);
}

}  // namespace tarvolin
