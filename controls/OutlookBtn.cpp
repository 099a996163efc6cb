/*
 * Flat button drawn entirely by its own code. Each paint works on an off-screen bitmap: it asks
 * the parent to draw its background there, puts the glyph over it (with the glyph's bottom-left
 * pixel colour made transparent), draws the caption, adds a frame chosen by style, pressed_ and
 * mouseInside_, and then copies the result to the screen in one blit. Mouse messages keep pressed_
 * and mouseInside_ up to date through capture and leave tracking. OnClick fires only when a press
 * that started on the button is released inside it.
 */
#include "controls/OutlookBtn.h"

#include <windowsx.h>

#include "win/Guards.h"

namespace tarvolin {

namespace {

constexpr const char* ClassName = "TarvolinOutlookBtn";

void Fill(HDC dc, const RECT& rect, COLORREF colour) {
  COLORREF old = SetBkColor(dc, colour);
  ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
  SetBkColor(dc, old);
}

// A one-pixel frame: light on the top and left edges, dark on the others.
void Frame(HDC dc, const RECT& r, COLORREF light, COLORREF dark) {
  // The top and left edges stop one pixel short, so the dark bottom and right edges take the
  // corners. Swapping the colours, as pressed frames do, makes the button look sunken.
  Fill(dc, RECT{r.left, r.top, r.right - 1, r.top + 1}, light);
  Fill(dc, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, light);
  Fill(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, dark);
  Fill(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, dark);
}

}  // namespace

TOutlookBtn::TOutlookBtn() {
  LOGFONTA font{};
  // At 96 DPI this is -11: a negative height asks for an 11-pixel character height, that is 8
  // points.
  font.lfHeight = -MulDiv(8, 96, 72);
  font.lfCharSet = DEFAULT_CHARSET;
  lstrcpyA(font.lfFaceName, "MS Sans Serif");
  ownFont_.Reset(CreateFontIndirectA(&font));
  // font_ starts at the button's own font. A font given through SetFont is used but never owned.
  font_ = ownFont_.Get();
}

TOutlookBtn::~TOutlookBtn() {
  Destroy();
}

bool TOutlookBtn::Create(HWND parent, int id, int x, int y, int width, int height) {
  // No background brush: the button paints its parent's background itself.
  RegisterClass(ClassName, nullptr, 0);
  win::TCreateParams params;
  params.ClassName = ClassName;
  params.Style = WS_CHILD | WS_VISIBLE;
  params.X = x;
  params.Y = y;
  params.Width = width;
  params.Height = height;
  params.Parent = parent;
  params.Id = id;
  return win::TWindow::Create(params);
}

void TOutlookBtn::SetBitmap(win::TBitmap bitmap) {
  bitmap_ = std::move(bitmap);
  glyphSize_ = {};
  BITMAP info{};
  // glyphSize_ stays zero when there is no bitmap or it cannot be read.
  if (bitmap_ && GetObjectA(bitmap_.Get(), sizeof info, &info)) {
    glyphSize_ = {info.bmWidth, info.bmHeight};
    win::TMemoryDC dc(CreateCompatibleDC(nullptr));
    win::TSelection selected(dc.Get(), bitmap_.Get());
    // Row bmHeight - 1 in a DC is the bottom row, so the bottom-left pixel gives the transparent
    // colour.
    transparent_ = GetPixel(dc.Get(), 0, info.bmHeight - 1);
  }
  Repaint();
}

void TOutlookBtn::SetCaption(const std::string& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  Repaint();
}

void TOutlookBtn::SetStyle(BStyle style) {
  if (style == style_) return;
  style_ = style;
  Repaint();
}

void TOutlookBtn::SetChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  Repaint();
}

void TOutlookBtn::SetFont(HFONT font) {
  font_ = font ? font : ownFont_.Get();
  Repaint();
}

void TOutlookBtn::Repaint() {
  // No erase is requested; painting covers every pixel.
  if (Handle()) InvalidateRect(Handle(), nullptr, FALSE);
}

void TOutlookBtn::PaintParentBackground(HDC dc) {
  HWND parent = GetParent(Handle());
  POINT origin{0, 0};
  MapWindowPoints(Handle(), parent, &origin, 1);
  POINT old;
  // The viewport is shifted by the button's position in the parent, so the parent draws in its own
  // coordinates while the part under the button lands at 0, 0. A button at (100, 20) gives an
  // origin of (-100, -20).
  SetViewportOrgEx(dc, -origin.x, -origin.y, &old);
  SendMessageA(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  SendMessageA(parent, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  SetViewportOrgEx(dc, old.x, old.y, nullptr);
}

// Only the glyph's non-transparent pixels replace the background: the
// background is cut out through a mask, the glyph (black where
// transparent) is laid into the hole.
void TOutlookBtn::DrawGlyph(HDC dc, int x, int y) {
  int width = glyphSize_.cx, height = glyphSize_.cy;
  win::TMemoryDC glyphDC(CreateCompatibleDC(dc));
  win::TSelection glyph(glyphDC.Get(), bitmap_.Get());

  win::TBitmap maskBitmap(CreateBitmap(width, height, 1, 1, nullptr));
  win::TMemoryDC maskDC(CreateCompatibleDC(dc));
  win::TSelection mask(maskDC.Get(), maskBitmap.Get());
  // In the colour-to-monochrome copy, pixels equal to the source DC's background colour become 1
  // and all others become 0.
  COLORREF oldBack = SetBkColor(glyphDC.Get(), transparent_);
  BitBlt(maskDC.Get(), 0, 0, width, height, glyphDC.Get(), 0, 0, SRCCOPY);  // 1 where transparent
  SetBkColor(glyphDC.Get(), oldBack);

  win::TBitmap cutBitmap(CreateCompatibleBitmap(dc, width, height));
  win::TMemoryDC cutDC(CreateCompatibleDC(dc));
  win::TSelection cut(cutDC.Get(), cutBitmap.Get());
  BitBlt(cutDC.Get(), 0, 0, width, height, glyphDC.Get(), 0, 0, SRCCOPY);
  // In a monochrome-to-colour copy, 0 bits take the text colour and 1 bits the background colour.
  // The mask therefore becomes white over the glyph and black over transparent pixels, and ANDing
  // it blackens only the transparent pixels.
  SetBkColor(cutDC.Get(), RGB(0, 0, 0));
  SetTextColor(cutDC.Get(), RGB(255, 255, 255));
  BitBlt(cutDC.Get(), 0, 0, width, height, maskDC.Get(), 0, 0, SRCAND);  // transparent pixels to black

  // Here, 1 bits (transparent) turn white, so AND leaves the background alone, while 0 bits turn
  // black. ORing the glyph in afterwards leaves the background wherever the glyph is black.
  COLORREF back = SetBkColor(dc, RGB(255, 255, 255));
  COLORREF text = SetTextColor(dc, RGB(0, 0, 0));
  BitBlt(dc, x, y, width, height, maskDC.Get(), 0, 0, SRCAND);  // a black hole where the glyph shows
  SetBkColor(dc, back);
  SetTextColor(dc, text);
  BitBlt(dc, x, y, width, height, cutDC.Get(), 0, 0, SRCPAINT);
}

void TOutlookBtn::DrawCaption(HDC dc, const RECT& area, int textHeight, COLORREF textColour) {
  RECT band = area;
  // Below the glyph with a 3-pixel gap, or centred vertically when there is no glyph.
  if (bitmap_)
    band.top = glyphRect_.bottom + 3;
  else
    band.top = area.top + (area.bottom - area.top - textHeight) / 2;
  if (pressed_) {
    band.top += 1;
    band.left = 2;
  }
  band.bottom = band.top + textHeight;
  // Captions are cut to MaxCaption characters.
  std::string text = caption_.substr(0, MaxCaption);
  if (checked_) {
    // A checked button draws its caption on a button-face band in the button text colour.
    Fill(dc, band, GetSysColor(COLOR_BTNFACE));
    textColour = GetSysColor(COLOR_BTNTEXT);
  }
  int oldMode = SetBkMode(dc, TRANSPARENT);
  COLORREF oldColour = SetTextColor(dc, textColour);
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &band,
            DT_CENTER | DT_EXPANDTABS | DT_SINGLELINE | DT_NOPREFIX);
  SetTextColor(dc, oldColour);
  SetBkMode(dc, oldMode);
}

void TOutlookBtn::Paint(HDC target) {
  RECT r = View().ClientRect();
  int width = r.right, height = r.bottom;
  if (width <= 0 || height <= 0) return;
  win::TMemoryDC dc(CreateCompatibleDC(target));
  win::TBitmap canvas(CreateCompatibleBitmap(target, width, height));
  win::TSelection selected(dc.Get(), canvas.Get());
  // The font is selected into the memory DC, so both the W height and the caption use font_.
  win::TSelection font(dc.Get(), font_);
  PaintParentBackground(dc.Get());

  COLORREF textColour = RGB(0, 0, 0);
  if (style_ == BStyle::bsOutlook && mouseInside_) {
    Fill(dc.Get(), r, GetSysColor(COLOR_BTNFACE));
    textColour = GetSysColor(COLOR_BTNTEXT);
  }
  SIZE w{};
  GetTextExtentPoint32A(dc.Get(), "W", 1, &w);
  int textHeight = w.cy;
  if (bitmap_) {
    int x = (width - glyphSize_.cx) / 2;
    // With a caption, glyph and text are centred together. For a height of 60, a 32-pixel glyph
    // and 13-pixel text, y = (60 - 32 - 13) / 2 = 7, and the caption starts at 39 + 3 = 42.
    int y = caption_.empty() ? (height - glyphSize_.cy) / 2 : (height - glyphSize_.cy - textHeight) / 2;
    // Kept for DrawCaption and for hit tests on the glyph between paints.
    glyphRect_ = {x, y, x + glyphSize_.cx, y + glyphSize_.cy};
    DrawGlyph(dc.Get(), pressed_ ? x + 1 : x, pressed_ ? y + 1 : y);
  }
  if (!caption_.empty()) DrawCaption(dc.Get(), r, textHeight, textColour);

  COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), dark = GetSysColor(COLOR_BTNSHADOW);
  // Normal buttons always show a raised or sunken frame. The other two framed styles show one only
  // when pressed or hovered, and bsNone never does.
  switch (style_) {
    case BStyle::bsNormal:
      if (pressed_)
        Frame(dc.Get(), r, dark, light);
      else
        Frame(dc.Get(), r, light, dark);
      break;
    case BStyle::bsMSOffice:
    case BStyle::bsOutlook:
      if (pressed_)
        Frame(dc.Get(), r, dark, light);
      else if (mouseInside_)
        Frame(dc.Get(), r, light, dark);
      break;
    case BStyle::bsNone: break;
  }
  BitBlt(target, 0, 0, width, height, dc.Get(), 0, 0, SRCCOPY);
}

bool TOutlookBtn::OverGlyphPixel(int x, int y) const {
  // glyphRect_ comes from the last paint. Inside it, only pixels that differ from the transparent
  // colour count as a hit.
  if (!bitmap_ || x < glyphRect_.left || x >= glyphRect_.right || y < glyphRect_.top ||
      y >= glyphRect_.bottom)
    return false;
  win::TMemoryDC dc(CreateCompatibleDC(nullptr));
  win::TSelection selected(dc.Get(), bitmap_.Get());
  return GetPixel(dc.Get(), x - glyphRect_.left, y - glyphRect_.top) != transparent_;
}

void TOutlookBtn::SetMouseInside(bool inside) {
  if (inside == mouseInside_) return;
  mouseInside_ = inside;
  // Only these two styles read mouseInside_ when painting.
  if (style_ == BStyle::bsMSOffice || style_ == BStyle::bsOutlook) Repaint();
}

void TOutlookBtn::MouseMove(int x, int y) {
  // Leave tracking ends with each WM_MOUSELEAVE, so the next move asks for it again.
  if (!tracking_) {
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, Handle(), 0};
    tracking_ = TrackMouseEvent(&track) != FALSE;
  }
  if (pressed_) {
    // While the button is held the pointer may wander; the frame follows.
    RECT r = View().ClientRect();
    POINT point{x, y};
    SetMouseInside(PtInRect(&r, point) != FALSE);
    return;
  }
  // For bsNone, the pointer counts as inside only over the glyph's visible pixels.
  SetMouseInside(style_ == BStyle::bsNone ? OverGlyphPixel(x, y) : true);
}

LRESULT TOutlookBtn::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      win::TPaint paint(Handle());
      Paint(paint.DC());
      return 0;
    }
    case WM_PRINTCLIENT: Paint(reinterpret_cast<HDC>(wParam)); return 0;
    // Paint covers every pixel from its off-screen copy, so erasing would only cause flicker.
    case WM_ERASEBKGND: return 1;
    case WM_MOUSEMOVE: MouseMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
    case WM_MOUSELEAVE:
      tracking_ = false;
      // While pressed, capture continues and hover is decided by moves and the release.
      if (!pressed_) SetMouseInside(false);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      pressed_ = true;
      // With the capture, the release arrives even when the pointer has left the button.
      SetCapture(Handle());
      Repaint();
      return 0;
    case WM_LBUTTONUP: {
      // Saved first: ReleaseCapture sends WM_CAPTURECHANGED, which clears pressed_ before this
      // handler reads it again.
      bool wasPressed = pressed_;
      if (GetCapture() == Handle()) ReleaseCapture();
      POINT cursor;
      GetCursorPos(&cursor);
      ScreenToClient(Handle(), &cursor);
      RECT r = View().ClientRect();
      // Inside is judged from the cursor's position now, and the button is repainted before
      // OnClick runs.
      mouseInside_ = PtInRect(&r, cursor) != FALSE;
      pressed_ = false;
      Repaint();
      if (wasPressed && mouseInside_ && OnClick) OnClick();
      return 0;
    }
    case WM_CAPTURECHANGED:
      // Losing the capture in any other way cancels the press without a click.
      if (pressed_) {
        pressed_ = false;
        Repaint();
      }
      return 0;
  }
  return win::TWindow::HandleMessage(message, wParam, lParam);
}

}  // namespace tarvolin
