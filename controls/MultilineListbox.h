// The results list: a list box whose rows draw themselves as blocks of text
// lines (the lines of the row's string, separated by CR LF) with an icon in
// a 40-pixel column, the matched parts in bold, an optional grey gradient
// behind the icons and optional shading of every second row. Each row keeps
// the standard string (LB_GETTEXT gives its lines) and, as its item data,
// the TApplicationInfo it shows; the list never creates or frees records.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ApplicationInfo.h"
#include "win/Handles.h"
#include "win/Window.h"

namespace tarvolin {

class TMultilineListbox : public win::TWindow {
 public:
  static constexpr int IconColumn = 40;
  static constexpr int MaxTextHeight = 255;
  static constexpr int RowPadding = 10;  // 3 above the first line, the rest below the last

  TMultilineListbox();
  ~TMultilineListbox() override;

  // A child of parent; extraStyle adds to the list box styles (WS_TABSTOP...).
  bool Create(HWND parent, int id, const RECT& bounds, DWORD extraStyle = 0);

  // Rows: the text's lines and the record they show (may be null).
  int AddItem(const std::string& text, const TApplicationInfo* record);
  int InsertItem(int index, const std::string& text, const TApplicationInfo* record);
  void DeleteItem(int index);
  void Clear();
  int Count() const;
  std::string ItemText(int index) const;
  const TApplicationInfo* Record(int index) const;
  int Selected() const;  // -1: none
  void Select(int index);

  // Multi-line, variable-height rows (the default) or one-line rows that
  // scroll sideways. Switching re-creates the window with its rows.
  bool Multiline() const noexcept { return multiline_; }
  void SetMultiline(bool multiline);

  COLORREF SelectedColor() const noexcept { return selectedColor_; }
  void SetSelectedColor(COLORREF colour);
  COLORREF DisabledTextColor() const noexcept { return disabledTextColor_; }
  void SetDisabledTextColor(COLORREF colour);
  COLORREF Color() const noexcept { return color_; }  // background of unselected rows
  void SetColor(COLORREF colour);
  // Kept for those who draw rows themselves; the list's own drawing does
  // not use them.
  COLORREF SelectedTextColor() const noexcept { return selectedTextColor_; }
  void SetSelectedTextColor(COLORREF colour);
  bool ShowFocusRect() const noexcept { return showFocusRect_; }
  void SetShowFocusRect(bool show);
  UINT Alignment() const noexcept { return alignment_; }  // DT_LEFT, DT_CENTER or DT_RIGHT
  void SetAlignment(UINT alignment);

  // Plain fields: whoever changes them invalidates the list.
  int ShowIcons = 0;  // 0: 32 x 32 icons; else 16 x 16
  bool ShadedIcons = false;
  bool ShadedLines = false;
  COLORREF ShadeColor = RGB(0xA0, 0xA0, 0xFF);

  // The height of "Äy" in the font, plus 2: the fixed row height.
  int ItemHeight() const noexcept { return itemHeight_; }
  // The row's lines drawn in the font: their height, at most 255.
  int TextHeight(int index) const;
  int HorizontalExtent() const noexcept { return extent_; }

  // Events. A set OnMeasureItem or OnDrawItem replaces the list's own.
  std::function<void(int index, UINT& height)> OnMeasureItem;
  std::function<void(int index, HDC dc, const RECT& rect, UINT state)> OnDrawItem;
  std::function<void(WPARAM& key)> OnKeyDown;  // set key to 0 to consume it
  std::function<void(WPARAM& key)> OnKeyPress;
  std::function<void(WPARAM key)> OnKeyUp;
  // Moves, presses and releases of the three buttons. A press is reported
  // once the list has dealt with it: the row under the pointer is selected.
  std::function<void(UINT message, WPARAM keys, int x, int y)> OnMouse;

  // What the system asks (the parent reflects it to the list).
  void MeasureItem(MEASUREITEMSTRUCT& measure) const;
  void DrawItem(const DRAWITEMSTRUCT& draw);

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void FontChanged();
  void RecomputeSizes();
  int TextWidth(const std::string& text) const;
  void GrowExtent(const std::string& text);
  void RecomputeExtent();
  void DrawLine(HDC dc, const std::string& line, TMark mark, bool hasRecord);

  HWND parent_ = nullptr;
  int id_ = 0;
  DWORD extraStyle_ = 0;
  bool multiline_ = true;
  COLORREF selectedColor_;
  COLORREF disabledTextColor_;
  COLORREF color_;
  COLORREF selectedTextColor_;
  bool showFocusRect_ = true;
  UINT alignment_ = DT_LEFT;
  int itemHeight_ = 15;
  int extent_ = 0;
  win::TFont bold_;  // the control's font in bold, for the marked parts
};

// Splits a row's text at CR LF (a lone LF also ends a line).
std::vector<std::string> SplitLines(const std::string& text);

}  // namespace tarvolin
