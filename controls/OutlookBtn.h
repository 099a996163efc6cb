// The flat picture button of the quick actions: a glyph with a transparent
// colour and an optional caption, with a 3-D frame only in the states its
// style asks for. It draws its parent's background behind itself, so it
// looks window-less, and paints through one memory bitmap (no flicker).
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "win/Handles.h"
#include "win/Window.h"

namespace tarvolin {

enum class BStyle { bsNone, bsNormal, bsMSOffice, bsOutlook };

class TOutlookBtn : public win::TWindow {
 public:
  static constexpr int DefaultSize = 30;
  static constexpr size_t MaxCaption = 40;  // longer captions are cut

  TOutlookBtn();
  ~TOutlookBtn() override;

  bool Create(HWND parent, int id, int x, int y, int width = DefaultSize, int height = DefaultSize);

  // The glyph; its bottom-left pixel is the transparent colour.
  void SetBitmap(win::TBitmap bitmap);
  HBITMAP Bitmap() const noexcept { return bitmap_.Get(); }
  const std::string& Caption() const noexcept { return caption_; }
  void SetCaption(const std::string& caption);
  BStyle Style() const noexcept { return style_; }
  void SetStyle(BStyle style);
  bool Checked() const noexcept { return checked_; }
  void SetChecked(bool checked);
  // The caption font; the button does not own it. Null: "MS Sans Serif" 8.
  void SetFont(HFONT font);

  bool MouseInside() const noexcept { return mouseInside_; }
  bool Pressed() const noexcept { return pressed_; }
  const RECT& GlyphRect() const noexcept { return glyphRect_; }

  std::function<void()> OnClick;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Repaint();
  void Paint(HDC target);
  void PaintParentBackground(HDC dc);
  void DrawGlyph(HDC dc, int x, int y);
  void DrawCaption(HDC dc, const RECT& area, int textHeight, COLORREF textColour);
  bool OverGlyphPixel(int x, int y) const;
  void MouseMove(int x, int y);
  void SetMouseInside(bool inside);

  win::TBitmap bitmap_;
  SIZE glyphSize_{};
  COLORREF transparent_ = 0;
  std::string caption_;
  BStyle style_ = BStyle::bsNormal;
  bool checked_ = false;
  win::TFont ownFont_;
  HFONT font_ = nullptr;
  bool mouseInside_ = false;
  bool pressed_ = false;
  bool tracking_ = false;
  RECT glyphRect_{};
};

}  // namespace tarvolin
