// The main window's own painting: the colour scheme's gradients behind the
// tool bar, the navigation panel and the pictures on them, and the picture
// buttons of the panel.
#include <windows.h>

#include <commctrl.h>

#include "shell/engineunit.h"
#include "tasks/Drawing.h"
#include "win/Guards.h"

namespace tarvolin {
namespace {

// The picture centred in the rectangle; a disabled button's fades.
void DrawPicture(HDC dc, HBITMAP picture, const RECT& rect, bool faded, int shift) {
  BITMAP info{};
  if (!picture || !GetObjectA(picture, sizeof info, &info)) return;
  win::TMemoryDC source(CreateCompatibleDC(dc));
  win::TSelection selected(source.Get(), picture);
  int x = rect.left + (rect.right - rect.left - info.bmWidth) / 2 + shift;
  int y = rect.top + (rect.bottom - rect.top - info.bmHeight) / 2 + shift;
  BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(faded ? 70 : 255), AC_SRC_ALPHA};
  AlphaBlend(dc, x, y, info.bmWidth, info.bmHeight, source.Get(), 0, 0, info.bmWidth, info.bmHeight, blend);
}

}  // namespace

// The scheme colours the tool bar and the list's shaded rows; the panel
// and the tool bar repaint with its gradients.
void TMainForm::ApplyColorScheme(int index) {
  const TColorScheme* scheme = ColorSchemeAt(index);
  if (!scheme) return;
  Settings.ColorScheme = index;
  listControl_.ShadeColor =
      RGB((scheme->Shade >> 16) & 0xFF, (scheme->Shade >> 8) & 0xFF, scheme->Shade & 0xFF);
  for (HWND window : {SearchToolBar, NavigatePanel, Listbox})
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// The gradients of `within` painted into a DC of `area`, one of its
// children or itself, so that children look window-less on it.
void TMainForm::PaintSchemeGradient(HDC dc, HWND area, HWND within) {
  RECT rect{};
  GetClientRect(within, &rect);
  POINT origin{0, 0};
  MapWindowPoints(area, within, &origin, 1);
  POINT old{};
  OffsetViewportOrgEx(dc, -origin.x, -origin.y, &old);
  COLORREF white, upper, lowerStart, lowerEnd;
  GetSchemeColors(Settings.ColorScheme, white, upper, lowerStart, lowerEnd);
  if (within == SearchToolBar) {
    RECT top = rect, bottom = rect;
    top.bottom = bottom.top = rect.bottom / 2 - 2;
    GradientVertical(dc, top, white, upper);
    GradientVertical(dc, bottom, lowerStart, lowerEnd);
  } else {
    RECT barRect{};
    GetClientRect(SearchToolBar, &barRect);
    RECT left = rect, right = rect;
    left.right = right.left = barRect.right / 2 - 2;
    GradientHorizontal(dc, left, lowerStart, lowerEnd);
    GradientHorizontal(dc, right, lowerEnd, lowerStart);
  }
  SetViewportOrgEx(dc, old.x, old.y, nullptr);
}

LRESULT TMainForm::ToolBarCustomDraw(NMTBCUSTOMDRAW* draw) {
  if (draw->nmcd.dwDrawStage != CDDS_PREPAINT) return CDRF_DODEFAULT;
  PaintSchemeGradient(draw->nmcd.hdc, SearchToolBar, SearchToolBar);
  return CDRF_DODEFAULT;
}

void TMainForm::DrawNavigatePanel(HDC dc, const RECT& client) {
  PaintSchemeGradient(dc, NavigatePanel, NavigatePanel);
  win::TSelection font(dc, font_.Get());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  RECT text = client;
  text.left = 34;
  DrawTextA(dc, statusCaption_.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

// Flat until pressed; the panel's gradient shows around the picture.
void TMainForm::DrawPictureButton(const DRAWITEMSTRUCT& draw) {
  HBITMAP picture = draw.hwndItem == NavigateNext       ? nextPicture_.Get()
                    : draw.hwndItem == NavigatePrevious ? previousPicture_.Get()
                                                        : schedulePicture_.Get();
  RECT rect = draw.rcItem;
  PaintSchemeGradient(draw.hDC, draw.hwndItem, NavigatePanel);
  bool pressed = (draw.itemState & ODS_SELECTED) != 0;
  bool disabled = (draw.itemState & ODS_DISABLED) != 0;
  if (pressed) DrawEdge(draw.hDC, &rect, BDR_SUNKENOUTER, BF_RECT);
  DrawPicture(draw.hDC, picture, rect, disabled, pressed ? 1 : 0);
}

void TMainForm::PaintEditImage(HDC dc, const RECT& client) {
  PaintSchemeGradient(dc, EditImage, SearchToolBar);
  DrawPicture(dc, historyPicture_.Get(), client, false, 0);
}

}  // namespace tarvolin
