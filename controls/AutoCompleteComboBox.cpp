/*
 * A drop-down combo box with two completion modes, chosen by AutoCompleteOptions. Auto-append
 * fills in the rest of the first matching item and selects it. Auto-suggest fills a separate list
 * box under the combo with every matching item. The combo's edit part is subclassed so that its
 * keys reach KeyPress and KeyDown first; a handler that sets the key to 0 keeps it from the edit.
 * The suggestion list reports pointer moves and clicks back to the owner, which ends in
 * ChooseSuggestion. quiet_ keeps text set by the code from firing OnChange twice, since those
 * paths call Change themselves.
 */
#include "controls/AutoCompleteComboBox.h"

#include <algorithm>

#include "win/Messages.h"

namespace tarvolin {

namespace {

constexpr const char* ClassName = "TarvolinAutoCompleteComboBox";
constexpr int SuggestionListHeight = 60;

WNDPROC ComboProcedure() {
  // The superclass is registered on the first call only. If registration fails, the null result is
  // kept, and every Create then fails.
  static WNDPROC procedure = win::TWindow::RegisterSuperclass("COMBOBOX", ClassName);
  return procedure;
}

// Compares only the first prefix.size() bytes of the item, case-insensitively under the user's
// locale. An item shorter than the prefix never matches.
bool StartsWithIgnoringCase(const std::string& item, const std::string& prefix) {
  if (item.size() < prefix.size()) return false;
  return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, item.data(), static_cast<int>(prefix.size()),
                        prefix.data(), static_cast<int>(prefix.size())) == CSTR_EQUAL;
}

// The length of the character that ends at position end (a double-byte
// character's trailing byte takes its lead byte with it).
size_t CharBefore(const std::string& text, size_t end) {
  // At the start there is no character before, so callers erase nothing.
  if (end == 0) return 0;
  const char* start = text.c_str();
  const char* previous = CharPrevA(start, start + end);
  return static_cast<size_t>(start + end - previous);
}

}  // namespace

// The combo box's edit part: its keys go to the combo box's handlers first.
class TAutoCompleteComboBox::TEditPart : public win::TWindow {
 public:
  explicit TEditPart(TAutoCompleteComboBox& owner) : owner_(owner) {}

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_CHAR:
        owner_.KeyPress(wParam);
        // The owner's handler zeroed the key, so the message is eaten here and never reaches the
        // edit.
        if (wParam == 0) return 0;
        break;
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
        owner_.KeyDown(wParam);
        if (wParam == 0) return 0;
        break;
      case WM_KILLFOCUS:
        // Another control took the input: the suggestions are no longer wanted.
        if (reinterpret_cast<HWND>(wParam) != owner_.list_.Handle()) owner_.SetSuggestionListVisible(false);
        break;
    }
    return win::TWindow::HandleMessage(message, wParam, lParam);
  }

 private:
  TAutoCompleteComboBox& owner_;
};

// The suggestion list follows the pointer and takes a click.
class TAutoCompleteComboBox::TSuggestionList : public win::TWindow {
 public:
  explicit TSuggestionList(TAutoCompleteComboBox& owner) : owner_(owner) {}

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_MOUSEMOVE: {
        int row = RowAt(lParam);
        // The selection changes only when the row differs, which avoids a repaint on every pointer
        // move.
        if (row >= 0 && row != static_cast<int>(View().Send(LB_GETCURSEL))) View().Send(LB_SETCURSEL, row);
        return 0;
      }
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK: {
        int row = RowAt(lParam);
        if (row >= 0) owner_.ChooseSuggestion(row);
        return 0;
      }
      // A click does not activate the list, so the edit keeps the input while a row is chosen.
      case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    }
    return win::TWindow::HandleMessage(message, wParam, lParam);
  }

 private:
  int RowAt(LPARAM point) const {
    LRESULT hit = View().Send(LB_ITEMFROMPOINT, 0, point);
    if (HIWORD(hit)) return -1;  // outside the rows
    return LOWORD(hit);
  }
  TAutoCompleteComboBox& owner_;
};

TAutoCompleteComboBox::TAutoCompleteComboBox()
    : edit_(std::make_unique<TEditPart>(*this)), listPart_(std::make_unique<TSuggestionList>(*this)) {}

TAutoCompleteComboBox::~TAutoCompleteComboBox() {
  Destroy();
}

bool TAutoCompleteComboBox::Create(HWND parent, int id, int x, int y, int width, int dropDownHeight,
                                   DWORD extraStyle) {
  WNDPROC base = ComboProcedure();
  if (!base) return false;
  SetBaseProcedure(base);
  win::TCreateParams params;
  params.ClassName = ClassName;
  params.Style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL | extraStyle;
  params.X = x;
  params.Y = y;
  params.Width = width;
  // For a drop-down style the window height includes the drop-down list, so its height is added to
  // the edit height.
  params.Height = DefaultHeight + dropDownHeight;
  params.Parent = parent;
  params.Id = id;
  if (!win::TWindow::Create(params)) return false;
  View().SetFont(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)), false);

  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  // Subclassing the edit routes its keys through TEditPart. If the combo info cannot be read,
  // completion keys are never seen.
  if (GetComboBoxInfo(Handle(), &info)) edit_->Subclass(info.hwndItem);

  // The list is a hidden child of the parent, not of the combo, so it can extend below the combo's
  // bounds. LBS_NOINTEGRALHEIGHT lets ShowSuggestions set an exact height.
  HWND list =
      CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 0, 0, width,
                      SuggestionListHeight, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (!list) return false;
  list_ = win::TWindowView(list);
  list_.SetFont(View().Font(), false);
  listPart_->Subclass(list);
  PlaceSuggestionList();
  return true;
}

bool TAutoCompleteComboBox::SuggestionListVisible() const noexcept {
  return list_ && list_.Visible();
}

void TAutoCompleteComboBox::SetSuggestionListVisible(bool visible) {
  // Without a list nothing happens. Asking for the current state again does nothing, so the list
  // is not raised or hidden twice.
  if (!list_ || visible == SuggestionListVisible()) return;
  // HWND_TOP lifts the list above the sibling controls it overlaps.
  if (visible)
    SetWindowPos(list_.Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  else
    list_.Hide();
}

int TAutoCompleteComboBox::AddItem(const std::string& text) {
  return static_cast<int>(View().Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
}

int TAutoCompleteComboBox::Count() const {
  return static_cast<int>(View().Send(CB_GETCOUNT));
}

std::string TAutoCompleteComboBox::Item(int index) const {
  LRESULT length = View().Send(CB_GETLBTEXTLEN, static_cast<WPARAM>(index));
  if (length == CB_ERR || length <= 0) return {};
  // One extra byte for the terminating null that CB_GETLBTEXT writes.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  LRESULT copied =
      View().Send(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(copied == CB_ERR ? 0 : static_cast<size_t>(copied));
  return text;
}

void TAutoCompleteComboBox::SetText(const std::string& text) {
  SetTextQuietly(text);
}

void TAutoCompleteComboBox::SetTextQuietly(const std::string& text) {
  // While quiet_ is set, the CBN_EDITCHANGE branch in HandleMessage skips Change.
  quiet_ = true;
  View().SetText(text);
  quiet_ = false;
}

void TAutoCompleteComboBox::GetEditSel(int& start, int& end) const {
  DWORD start32 = 0, end32 = 0;
  View().Send(CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start32), reinterpret_cast<LPARAM>(&end32));
  start = static_cast<int>(start32);
  end = static_cast<int>(end32);
}

void TAutoCompleteComboBox::SetEditSel(int start, int end) {
  // An end of -1 selects to the end of the text, as ChooseSuggestion uses it.
  View().Send(CB_SETEDITSEL, 0, MAKELPARAM(start, end));
}

void TAutoCompleteComboBox::Change() {
  if (OnChange) OnChange();
}

void TAutoCompleteComboBox::KeyPress(WPARAM& key) {
  // filter_ keeps the text as it was before this key, for SuggestKeyPress to build on. The native
  // drop-down is closed so that it does not compete with the typing.
  filter_ = Text();
  if (View().Send(CB_GETDROPPEDSTATE)) View().Send(CB_SHOWDROPDOWN, FALSE);
  // If both option bits are set, auto-append wins. In suggest mode OnKeyPress sees the key after
  // SuggestKeyPress, possibly already 0.
  if (AutoCompleteOptions & acoAutoAppend) {
    AppendKeyPress(key);
  } else if (AutoCompleteOptions & acoAutoSuggest) {
    SuggestKeyPress(key);
    if (OnKeyPress) OnKeyPress(key);
  } else if (OnKeyPress) {
    OnKeyPress(key);
  }
}

// The standard completion: the handler sees the key first, then the rest of
// the first matching item is appended and selected.
void TAutoCompleteComboBox::AppendKeyPress(WPARAM& key) {
  if (OnKeyPress) OnKeyPress(key);
  // A key zeroed by the handler, and Enter, Escape and Tab, go on untouched.
  if (key == 0 || key == VK_RETURN || key == VK_ESCAPE || key == VK_TAB) return;
  std::string text = Text();
  int start = 0, end = 0;
  GetEditSel(start, end);
  // Backspace is handled here so that an appended completion is removed as one selection. Without
  // a selection, one character before the caret goes, two bytes for a double-byte one. The key is
  // then zeroed so the edit does not delete again.
  if (key == VK_BACK) {
    if (end > start) {
      text.erase(static_cast<size_t>(start), static_cast<size_t>(end - start));
    } else if (start > 0) {
      size_t length = CharBefore(text, static_cast<size_t>(start));
      start -= static_cast<int>(length);
      text.erase(static_cast<size_t>(start), length);
    }
    SetTextQuietly(text);
    SetEditSel(start, start);
    Change();
    key = 0;
    return;
  }
  // Text before the selection plus the typed character. For example, "Win" with the key 'd' gives
  // "Wind"; the item "Windows" then shows as "Windows" with 4..7 selected, so the next key
  // replaces the appended part. Without a selection the whole text is used, wherever the caret is.
  std::string search =
      (end > start ? text.substr(0, static_cast<size_t>(start)) : text) + static_cast<char>(key);
  for (int i = 0, n = Count(); i < n; ++i) {
    std::string item = Item(i);
    if (!StartsWithIgnoringCase(item, search)) continue;
    // The typed part keeps its own case; only the rest comes from the item. If nothing matches,
    // the key reaches the edit as usual.
    SetTextQuietly(search + item.substr(search.size()));
    SetEditSel(static_cast<int>(search.size()), static_cast<int>(item.size()));
    Change();
    key = 0;
    return;
  }
}

void TAutoCompleteComboBox::SuggestKeyPress(WPARAM& key) {
  switch (key) {
    case VK_TAB:
    case VK_ESCAPE:
      SetSuggestionListVisible(false);
      key = 0;
      return;
    case VK_RETURN: {
      // Enter picks the highlighted row only while the list shows.
      int row = SuggestionListVisible() ? static_cast<int>(list_.Send(LB_GETCURSEL)) : -1;
      if (row < 0) return;
      ChooseSuggestion(row);
      return;  // Enter itself goes on
    }
    case VK_BACK: {
      std::string text = Text();
      int start = 0, end = 0;
      GetEditSel(start, end);
      if (end > start) {
        text.erase(static_cast<size_t>(start), static_cast<size_t>(end - start));
        // Clearing the combo's current item keeps the edited text from staying tied to it.
        View().Send(CB_SETCURSEL, static_cast<WPARAM>(-1));
        SetTextQuietly(text);
        SetEditSel(start, start);
      } else if (!text.empty() && end > 0) {
        size_t length = CharBefore(text, static_cast<size_t>(end));
        int at = end - static_cast<int>(length);
        View().Send(CB_SETCURSEL, static_cast<WPARAM>(-1));
        text = text.substr(0, static_cast<size_t>(at)) + text.substr(static_cast<size_t>(end));
        SetTextQuietly(text);
        SetEditSel(at, at);
      } else if (!filter_.empty()) {
        filter_.erase(filter_.size() - CharBefore(filter_, filter_.size()));
      }
      if (Text().empty())
        SetSuggestionListVisible(false);
      else
        ShowSuggestions(Text());
      Change();
      key = 0;
      return;
    }
  }
  // Other control characters leave the suggestions as they are.
  if (key < ' ') return;
  std::string typed(1, static_cast<char>(key));
  // For a double-byte lead byte, the trail byte is peeked but not removed, so the prospective text
  // holds the whole character while the edit still gets both bytes.
  if (IsDBCSLeadByte(static_cast<BYTE>(key))) {
    MSG trail;
    if (PeekMessageA(&trail, nullptr, WM_CHAR, WM_CHAR, PM_NOREMOVE))
      typed += static_cast<char>(trail.wParam);
  }
  int start = 0, end = 0;
  GetEditSel(start, end);
  std::string prospective;
  // The suggestions are computed before the edit inserts the key, so they use the text as it will
  // be. A selection is replaced in the current text; otherwise the key is inserted at the caret
  // into filter_. For example, "ab" with the caret at 1 and 'x' gives "axb".
  if (end > start) {
    prospective = Text();
    prospective.erase(static_cast<size_t>(start), static_cast<size_t>(end - start));
    prospective.insert(static_cast<size_t>(start), typed);
  } else {
    prospective = filter_;
    prospective.insert(std::min(static_cast<size_t>(end), prospective.size()), typed);
  }
  ShowSuggestions(prospective);
}

void TAutoCompleteComboBox::KeyDown(WPARAM& key) {
  // While the list shows, Up and Down move its highlight instead of changing the combo's item, and
  // are swallowed.
  if (SuggestionListVisible() && (key == VK_UP || key == VK_DOWN)) {
    MoveSuggestion(key == VK_UP ? -1 : 1);
    key = 0;
  }
  // A negative key state means Alt or Ctrl is held down, which hides the list. OnKeyDown sees the
  // key even when it is already 0.
  if (GetKeyState(VK_MENU) < 0 || GetKeyState(VK_CONTROL) < 0) SetSuggestionListVisible(false);
  if (OnKeyDown) OnKeyDown(key);
}

void TAutoCompleteComboBox::ShowSuggestions(const std::string& text) {
  list_.Send(WM_SETREDRAW, FALSE);
  list_.Send(LB_RESETCONTENT);
  int matches = 0;
  for (int i = 0, n = Count(); i < n; ++i) {
    std::string item = Item(i);
    if (!StartsWithIgnoringCase(item, text)) continue;
    list_.Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    ++matches;
  }
  list_.Send(WM_SETREDRAW, TRUE);
  if (matches == 0) {
    SetSuggestionListVisible(false);
    return;
  }
  RECT client = list_.ClientRect(), window{};
  GetWindowRect(list_.Handle(), &window);
  // frame is the border height. For example, 3 matches, rows of 16 and a frame of 2 give 50; the
  // row count is capped at MaxSuggestionRows.
  int frame = (window.bottom - window.top) - (client.bottom - client.top);
  int rowHeight = static_cast<int>(list_.Send(LB_GETITEMHEIGHT, 0));
  SetWindowPos(list_.Handle(), nullptr, 0, 0, window.right - window.left,
               std::min(matches, MaxSuggestionRows) * rowHeight + frame, SWP_NOMOVE | SWP_NOZORDER);
  // The first match is highlighted, so Enter takes it.
  list_.Send(LB_SETCURSEL, 0);
  SetSuggestionListVisible(true);
  // Raised again, because SetSuggestionListVisible does nothing when the list is already visible.
  SetWindowPos(list_.Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  list_.Invalidate();
}

void TAutoCompleteComboBox::MoveSuggestion(int step) {
  int count = static_cast<int>(list_.Send(LB_GETCOUNT));
  if (count <= 0) return;
  int row = static_cast<int>(list_.Send(LB_GETCURSEL));
  // Wraps both ways: with 5 rows, Down from row 4 gives 0, and Down with no selection (-1) gives
  // 0.
  row = (row + step + count) % count;
  list_.Send(LB_SETCURSEL, static_cast<WPARAM>(row));
}

void TAutoCompleteComboBox::ChooseSuggestion(int row) {
  LRESULT length = list_.Send(LB_GETTEXTLEN, static_cast<WPARAM>(row));
  if (length == LB_ERR) return;
  std::string text(static_cast<size_t>(length) + 1, '\0');
  list_.Send(LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  SetTextQuietly(text);
  SetEditSel(0, -1);
  SetSuggestionListVisible(false);
  // After a click in the list, the focus goes back to the combo.
  if (GetFocus() != edit_->Handle()) SetFocus(Handle());
  Change();
}

void TAutoCompleteComboBox::PlaceSuggestionList() {
  if (!list_) return;
  RECT bounds{};
  GetWindowRect(Handle(), &bounds);
  // The combo's lower left corner, turned into the parent's client coordinates. The height goes
  // back to SuggestionListHeight until ShowSuggestions sizes the list again.
  POINT corner{0, bounds.bottom - bounds.top};
  ClientToScreen(Handle(), &corner);
  ScreenToClient(list_.Parent().Handle(), &corner);
  SetWindowPos(list_.Handle(), nullptr, corner.x, corner.y, bounds.right - bounds.left, SuggestionListHeight,
               SWP_NOZORDER | SWP_NOACTIVATE);
  View().Invalidate();
  list_.Invalidate();
}

LRESULT TAutoCompleteComboBox::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_WINDOWPOSCHANGED: {
      // The default handling runs first, then the list follows the combo whenever it moved or was
      // resized.
      LRESULT result = DefaultHandler(message, wParam, lParam);
      auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
      if (!(position->flags & SWP_NOMOVE) || !(position->flags & SWP_NOSIZE)) PlaceSuggestionList();
      return result;
    }
    // Opening the native drop-down hides the suggestions. Every reflected command is answered with
    // 0.
    case WM_REFLECT + WM_COMMAND:
      switch (HIWORD(wParam)) {
        case CBN_DROPDOWN:
          SetSuggestionListVisible(false);
          if (OnDropDown) OnDropDown();
          return 0;
        case CBN_EDITCHANGE:
          if (!quiet_) Change();
          return 0;
      }
      return 0;
    case WM_CANCELMODE: SetSuggestionListVisible(false); break;
    case WM_DESTROY:
      // The list belongs to the parent, so it would outlive the combo unless it is destroyed here.
      // Resetting list_ makes later calls see no list.
      if (list_) DestroyWindow(list_.Handle());
      list_ = {};
      break;
  }
  return win::TWindow::HandleMessage(message, wParam, lParam);
}

}  // namespace tarvolin
