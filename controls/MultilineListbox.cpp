/*
 * Owner-drawn results list built as a superclass of the system list box. Each row keeps its string
 * plus a TApplicationInfo pointer as item data. The parent reflects WM_MEASUREITEM and WM_DRAWITEM
 * as WM_REFLECT + message into HandleMessage, which hands them to MeasureItem and DrawItem. Font
 * changes, on WM_SETFONT and WM_CREATE, rebuild the bold font, the fixed row height and the
 * per-row heights. In single-line mode, string additions and deletions keep the horizontal scroll
 * extent in step. The owner-draw style cannot be changed on a live window, so SetMultiline copies
 * the rows out, destroys the window and creates it again.
 */
#include "controls/MultilineListbox.h"

#include <algorithm>

#include "win/Guards.h"
#include "win/Messages.h"

namespace tarvolin {

namespace {

constexpr const char* ClassName = "TarvolinMultilineListbox";
// Indexed by line number through min(i, 2): the first line is blue, the second black, and the
// third and any later ones green.
constexpr COLORREF LineColours[] = {RGB(0x00, 0x00, 0xFF), RGB(0x00, 0x00, 0x00), RGB(0x40, 0x80, 0x40)};

WNDPROC ListboxProcedure() {
  // The function-local static registers the superclass on the first call only; every call after
  // that returns the same base procedure.
  static WNDPROC procedure = win::TWindow::RegisterSuperclass("LISTBOX", ClassName);
  return procedure;
}

// ExtTextOut with ETO_OPAQUE and no text just paints the rectangle in the background colour, which
// is then restored.
void Fill(HDC dc, const RECT& rect, COLORREF colour) {
  COLORREF old = SetBkColor(dc, colour);
  ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
  SetBkColor(dc, old);
}

// Characters from..to-1 of the line (1-based), empty beyond its end.
std::string Part(const std::string& line, int from, int to) {
  // For "abcdef", Part(3, 5) gives substr(2, 2) = "cd". Bounds are clamped to 1 and size + 1, so
  // out-of-range marks give shorter or empty parts.
  if (from < 1) from = 1;
  if (to > static_cast<int>(line.size()) + 1) to = static_cast<int>(line.size()) + 1;
  if (to <= from) return {};
  return line.substr(static_cast<size_t>(from - 1), static_cast<size_t>(to - from));
}

void TextAtPen(HDC dc, const std::string& text) {
  // DrawItem sets TA_UPDATECP, so TextOut ignores the 0, 0 and instead draws at the current
  // position and advances it.
  if (!text.empty()) TextOutA(dc, 0, 0, text.data(), static_cast<int>(text.size()));
}

}  // namespace

// "a\r\nb\n" gives "a", "b", "". Empty text gives one empty line, so the result is never empty,
// which DrawItem's division by the line count relies on.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

TMultilineListbox::TMultilineListbox()
    : selectedColor_(GetSysColor(COLOR_HIGHLIGHT)),
      disabledTextColor_(GetSysColor(COLOR_GRAYTEXT)),
      color_(GetSysColor(COLOR_WINDOW)),
      selectedTextColor_(GetSysColor(COLOR_HIGHLIGHTTEXT)) {}

TMultilineListbox::~TMultilineListbox() {
  Destroy();
}

// The base procedure is set before creation. parent_, id_ and extraStyle_ are kept so that
// SetMultiline can create the window again.
bool TMultilineListbox::Create(HWND parent, int id, const RECT& bounds, DWORD extraStyle) {
  WNDPROC base = ListboxProcedure();
  if (!base) return false;
  SetBaseProcedure(base);
  parent_ = parent;
  id_ = id;
  extraStyle_ = extraStyle;
  win::TCreateParams params;
  params.ClassName = ClassName;
  // Multi-line rows use variable owner-draw heights and have no horizontal bar. Single-line rows
  // share one fixed height and scroll sideways.
  params.Style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT |
                 (multiline_ ? LBS_OWNERDRAWVARIABLE : LBS_OWNERDRAWFIXED | WS_HSCROLL) | extraStyle;
  params.ExStyle = WS_EX_CLIENTEDGE;
  params.X = bounds.left;
  params.Y = bounds.top;
  params.Width = bounds.right - bounds.left;
  params.Height = bounds.bottom - bounds.top;
  params.Parent = parent;
  params.Id = id;
  if (!win::TWindow::Create(params)) return false;
  View().SetFont(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)), false);
  return true;
}

int TMultilineListbox::AddItem(const std::string& text, const TApplicationInfo* record) {
  return InsertItem(-1, text, record);
}

int TMultilineListbox::InsertItem(int index, const std::string& text, const TApplicationInfo* record) {
  // An index of -1 appends. The call goes through HandleMessage, which grows the extent in
  // single-line mode.
  int at = static_cast<int>(
      View().Send(LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.c_str())));
  if (at >= 0) {
    View().Send(LB_SETITEMDATA, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(record));
    // The row measured itself before it had its record; draw it with it.
    RECT rect;
    if (View().Send(LB_GETITEMRECT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&rect)) != LB_ERR)
      InvalidateRect(Handle(), &rect, FALSE);
  }
  return at;
}

void TMultilineListbox::DeleteItem(int index) {
  View().Send(LB_DELETESTRING, static_cast<WPARAM>(index));
}

void TMultilineListbox::Clear() {
  View().Send(LB_RESETCONTENT);
}

int TMultilineListbox::Count() const {
  return static_cast<int>(View().Send(LB_GETCOUNT));
}

std::string TMultilineListbox::ItemText(int index) const {
  LRESULT length = View().Send(LB_GETTEXTLEN, static_cast<WPARAM>(index));
  if (length == LB_ERR || length <= 0) return {};
  // One extra byte for the terminator. The string is then cut to the copied count, or to empty on
  // LB_ERR.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  LRESULT copied = View().Send(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(copied == LB_ERR ? 0 : static_cast<size_t>(copied));
  return text;
}

const TApplicationInfo* TMultilineListbox::Record(int index) const {
  LRESULT data = View().Send(LB_GETITEMDATA, static_cast<WPARAM>(index));
  // An invalid index gives LB_ERR and therefore null.
  return data == LB_ERR ? nullptr : reinterpret_cast<const TApplicationInfo*>(data);
}

int TMultilineListbox::Selected() const {
  return static_cast<int>(View().Send(LB_GETCURSEL));
}

void TMultilineListbox::Select(int index) {
  View().Send(LB_SETCURSEL, static_cast<WPARAM>(index));
}

void TMultilineListbox::SetMultiline(bool multiline) {
  if (multiline == multiline_) return;
  // The flag is stored even without a window, so a later Create uses it.
  multiline_ = multiline;
  if (!Handle()) return;
  // The owner-draw style is fixed at creation: make the list again.
  struct TRow {
    std::string Text;
    const TApplicationInfo* Record;
  };
  std::vector<TRow> rows;
  // The texts, records, selection, font, bounds and visibility are read before Destroy, because
  // the old window takes them with it.
  for (int i = 0, n = Count(); i < n; ++i) rows.push_back({ItemText(i), Record(i)});
  int selected = Selected();
  HFONT font = View().Font();
  RECT bounds = View().Bounds();
  bool visible = View().Visible();
  Destroy();
  if (!Create(parent_, id_, bounds, extraStyle_)) return;
  if (font) View().SetFont(font, false);
  // In single-line mode each AddItem goes through LB_INSERTSTRING, which rebuilds the extent as
  // the rows return.
  for (const TRow& row : rows) AddItem(row.Text, row.Record);
  if (multiline_) {
    // During WM_CREATE, FontChanged recomputes the extent only for single-line rows, so a width
    // left over from earlier is cleared here.
    extent_ = 0;
    View().Send(LB_SETHORIZONTALEXTENT, 0);
  }
  Select(selected);
  // Create always adds WS_VISIBLE, so a hidden list is hidden again.
  if (!visible) View().Hide();
}

void TMultilineListbox::SetSelectedColor(COLORREF colour) {
  // Setting an unchanged colour skips the repaint, and so do the setters below.
  if (colour == selectedColor_) return;
  selectedColor_ = colour;
  View().Invalidate();
}

void TMultilineListbox::SetDisabledTextColor(COLORREF colour) {
  if (colour == disabledTextColor_) return;
  disabledTextColor_ = colour;
  View().Invalidate();
}

void TMultilineListbox::SetColor(COLORREF colour) {
  if (colour == color_) return;
  color_ = colour;
  View().Invalidate();
}

void TMultilineListbox::SetSelectedTextColor(COLORREF colour) {
  if (colour == selectedTextColor_) return;
  selectedTextColor_ = colour;
  View().Invalidate();
}

void TMultilineListbox::SetShowFocusRect(bool show) {
  if (show == showFocusRect_) return;
  showFocusRect_ = show;
  View().Invalidate();
}

void TMultilineListbox::SetAlignment(UINT alignment) {
  if (!multiline_ || alignment == alignment_) return;  // single-line rows keep theirs
  alignment_ = alignment;
  View().Invalidate();
}

int TMultilineListbox::TextHeight(int index) const {
  std::string text = ItemText(index);
  win::TWindowDC dc(Handle());
  win::TSelection font(dc.DC(), View().Font());
  // Measured at the client width less 2, with DT_CALCRECT, so only the height is computed and
  // nothing is drawn. Three lines of a 13-pixel font give 39.
  RECT rect{0, 0, View().ClientRect().right - 2, 1};
  UINT flags = DT_CALCRECT | DT_NOPREFIX;
  // The same reading direction as in drawing, so the measured height matches.
  if (GetWindowLongPtrA(Handle(), GWL_EXSTYLE) & WS_EX_RTLREADING) flags |= DT_RTLREADING;
  DrawTextA(dc.DC(), text.c_str(), static_cast<int>(text.size()), &rect, flags);
  return std::min<int>(rect.bottom, MaxTextHeight);
}

int TMultilineListbox::TextWidth(const std::string& text) const {
  win::TWindowDC dc(Handle());
  win::TSelection font(dc.DC(), View().Font());
  SIZE size{};
  GetTextExtentPoint32A(dc.DC(), text.data(), static_cast<int>(text.size()), &size);
  return size.cx;
}

// Grows only. A narrower list needs RecomputeExtent, which measures every row.
void TMultilineListbox::GrowExtent(const std::string& text) {
  int width = TextWidth(text);
  if (width <= extent_) return;
  extent_ = width;
  View().Send(LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(extent_));
}

void TMultilineListbox::RecomputeExtent() {
  extent_ = 0;
  for (int i = 0, n = Count(); i < n; ++i) extent_ = std::max(extent_, TextWidth(ItemText(i)));
  View().Send(LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(extent_));
}

void TMultilineListbox::FontChanged() {
  LOGFONTA font{};
  HFONT current = View().Font();
  // A list with no font of its own is measured and emboldened from the stock GUI font.
  if (!current) current = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  GetObjectA(current, sizeof font, &font);
  font.lfWeight = FW_BOLD;
  bold_.Reset(CreateFontIndirectA(&font));
  {
    win::TWindowDC dc(Handle());
    win::TSelection selected(dc.DC(), current);
    SIZE size{};
    GetTextExtentPoint32A(dc.DC(), "\xC4y", 2, &size);
    // A 13-pixel-high sample gives 15, the default itemHeight_.
    itemHeight_ = size.cy + 2;
  }
  RecomputeSizes();
}

void TMultilineListbox::RecomputeSizes() {
  if (!multiline_) {
    // Fixed rows have a single height, set through index 0.
    View().Send(LB_SETITEMHEIGHT, 0, itemHeight_);
    RecomputeExtent();
    return;
  }
  // With the padding the rows are measured with, so that the lines keep
  // their bands after a font change.
  for (int i = 0, n = Count(); i < n; ++i)
    View().Send(LB_SETITEMHEIGHT, static_cast<WPARAM>(i), std::min(TextHeight(i) + RowPadding, 255));
  View().Invalidate();
}

void TMultilineListbox::MeasureItem(MEASUREITEMSTRUCT& measure) const {
  int index = static_cast<int>(measure.itemID);
  if (OnMeasureItem) {
    OnMeasureItem(index, measure.itemHeight);
    return;
  }
  // Fixed rows, and any index the list does not hold yet, get the common height.
  if (!multiline_ || index < 0 || index >= Count()) {
    measure.itemHeight = static_cast<UINT>(itemHeight_);
    return;
  }
  measure.itemHeight = static_cast<UINT>(TextHeight(index) + RowPadding);
}

void TMultilineListbox::DrawItem(const DRAWITEMSTRUCT& draw) {
  HDC dc = draw.hDC;
  RECT rect = draw.rcItem;
  int index = static_cast<int>(draw.itemID);
  win::TSelection font(dc, View().Font());
  COLORREF brush = color_;
  // A negative index comes with an empty list, so only the background is painted.
  if (index < 0) {
    Fill(dc, rect, brush);
    return;
  }
  bool selected = (draw.itemState & ODS_SELECTED) != 0;
  bool disabled = (draw.itemState & (ODS_GRAYED | ODS_DISABLED)) || !View().Enabled();
  if (selected) brush = selectedColor_;
  // The font is already selected and the state already read when a custom drawer takes over.
  if (OnDrawItem) {
    OnDrawItem(index, dc, rect, draw.itemState);
    return;
  }

  int textStart = 1;
  if (ShadedIcons) {
    // From rect.left, one column per pixel up to x = 39, each one step darker than the last,
    // starting at 0xFF.
    for (int x = rect.left, shade = 0xFF; x <= IconColumn - 1; ++x, --shade) {
      RECT column{x, rect.top, x + 1, rect.bottom};
      Fill(dc, column, RGB(shade, shade, shade));
    }
    textStart = IconColumn;
  }
  if (selected) {
    // A selected row paints over the gradient as well.
    Fill(dc, rect, brush);
  } else {
    // Right of the gradient, which keeps its last column (D8 D8 D8 at x = 39).
    RECT area{ShadedIcons ? textStart : textStart - 1, rect.top, rect.right, rect.bottom};
    Fill(dc, area, ShadedLines && index % 2 == 1 ? ShadeColor : brush);
  }
  // Rows past the count get only their background.
  if (index >= Count()) return;

  RECT work = rect;
  if (GetWindowLongPtrA(Handle(), GWL_EXSTYLE) & WS_EX_RTLREADING)
    work.right -= 2;
  else
    work.left += 2;
  std::vector<std::string> lines = SplitLines(ItemText(index));
  const auto* record = reinterpret_cast<const TApplicationInfo*>(draw.itemData);

  if (record && record->Icon) {
    int size = ShowIcons == 0 ? 32 : 16;
    // With a 32-pixel icon and rect.left 0, left to right: x = 2 + (40 - 2 - 32) / 2 = 5, centred
    // vertically in the row.
    int x = work.left + (IconColumn - work.left - size) / 2;
    int y = rect.top + (rect.bottom - rect.top - size) / 2;
    DrawIconEx(dc, x, y, static_cast<HICON>(record->Icon), size, size, 0, nullptr, DI_NORMAL);
  }

  int oldMode = SetBkMode(dc, TRANSPARENT);
  // The old mode, alignment, colour and pen are saved and restored after the lines. TA_UPDATECP
  // lets each part of a line continue where the previous one ended.
  UINT oldAlign = SetTextAlign(dc, TA_LEFT | TA_TOP | TA_UPDATECP);
  COLORREF oldColour = GetTextColor(dc);
  POINT oldPen{};
  GetCurrentPositionEx(dc, &oldPen);
  // Three pixels above and three below are left out, and the rest is shared evenly. For a 49-pixel
  // row with three lines, the bands are 14 pixels, so the lines start at top + 3, + 17 and + 31.
  int band = (rect.bottom - rect.top - 6) / static_cast<int>(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    // Disabled wins over selected, and selected over the per-line colour.
    COLORREF colour = disabled   ? disabledTextColor_
                      : selected ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                 : LineColours[std::min<size_t>(i, 2)];
    SetTextColor(dc, colour);
    // The text starts IconColumn past the margin, at x = 42 left to right.
    MoveToEx(dc, work.left + IconColumn, rect.top + 3 + band * static_cast<int>(i), nullptr);
    TMark mark = !record  ? TMark{}
                 : i == 0 ? record->NameMark
                 : i == 1 ? record->DescriptionMark
                          : record->PathMark;
    DrawLine(dc, lines[i], mark, record != nullptr);
  }
  MoveToEx(dc, oldPen.x, oldPen.y, nullptr);
  SetTextColor(dc, oldColour);
  SetTextAlign(dc, oldAlign);
  SetBkMode(dc, oldMode);
}

// Each part continues at the pen where the previous one ended.
void TMultilineListbox::DrawLine(HDC dc, const std::string& line, TMark mark, bool hasRecord) {
  // Positions are 1-based and End is clamped so it is never below Start. For "Notepad" with marks
  // 1 and 4, the parts are "" then bold "Not" then "epad".
  int start = mark.Start, end = std::max<int>(mark.End, mark.Start);
  if (!hasRecord || start == 0) {
    TextAtPen(dc, line);
    return;
  }
  HFONT normal = static_cast<HFONT>(GetCurrentObject(dc, OBJ_FONT));
  TextAtPen(dc, Part(line, 1, start));
  {
    win::TSelection bold(dc, bold_.Get());
    TextAtPen(dc, Part(line, start, end));
  }
  // The font that was current before the bold part is selected again for the tail.
  SelectObject(dc, normal);
  TextAtPen(dc, Part(line, end, static_cast<int>(line.size()) + 1));
}

LRESULT TMultilineListbox::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // Reflected draw and measure requests are answered here and do not reach the default list box
    // handling.
    case WM_REFLECT + WM_DRAWITEM: DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
    case WM_REFLECT + WM_MEASUREITEM: MeasureItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)); return TRUE;
    case WM_SETFONT: {
      // The default handler stores the new font first, so FontChanged measures with it. WM_CREATE
      // below follows the same order.
      LRESULT result = DefaultHandler(message, wParam, lParam);
      FontChanged();
      return result;
    }
    case WM_CREATE: {
      LRESULT result = DefaultHandler(message, wParam, lParam);
      FontChanged();
      return result;
    }
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
      LRESULT result = DefaultHandler(message, wParam, lParam);
      // With LBS_HASSTRINGS, lParam is the row's text. The extent grows only when the insertion
      // succeeded, which a non-negative index shows.
      if (!multiline_ && result >= 0) GrowExtent(reinterpret_cast<const char*>(lParam));
      return result;
    }
    case LB_DELETESTRING: {
      // The row is measured before the default handler removes its text, and the whole list is
      // measured again only if it was the widest row.
      bool widest = !multiline_ && TextWidth(ItemText(static_cast<int>(wParam))) == extent_;
      LRESULT result = DefaultHandler(message, wParam, lParam);
      if (widest && result != LB_ERR) RecomputeExtent();
      return result;
    }
    case LB_RESETCONTENT:
      if (!multiline_) {
        extent_ = 0;
        DefaultHandler(LB_SETHORIZONTALEXTENT, 0, 0);
      }
      // The reset message itself still goes on to the default handling.
      break;
    case WM_KEYDOWN:
      if (OnKeyDown) {
        // The key is passed by reference. Zero swallows it, and any other value is what the list
        // box then receives.
        OnKeyDown(wParam);
        if (wParam == 0) return 0;
      }
      break;
    case WM_CHAR:
      if (OnKeyPress) {
        OnKeyPress(wParam);
        if (wParam == 0) return 0;
      }
      break;
    case WM_KEYUP: {
      LRESULT result = DefaultHandler(message, wParam, lParam);
      // Key releases are reported after the list has handled them.
      if (OnKeyUp) OnKeyUp(wParam);
      return result;
    }
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_MBUTTONUP:
    case WM_RBUTTONUP:
      // Moves and releases are reported before the default handling.
      if (OnMouse)
        OnMouse(message, wParam, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_RBUTTONDOWN: {
      LRESULT result = DefaultHandler(message, wParam, lParam);
      if (OnMouse)
        OnMouse(message, wParam, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      return result;
    }
  }
  return win::TWindow::HandleMessage(message, wParam, lParam);
}

}  // namespace tarvolin
