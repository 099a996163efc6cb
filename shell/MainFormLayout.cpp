// The main window's child windows, top to bottom: the tool bar with the
// search box, the navigation panel, the results list, the status bar.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "shell/engineunit.h"
#include "win/Png.h"
#include "win/resource.h"

namespace tarvolin {
namespace {

constexpr int NavigateHeight = 28;
constexpr int StatusHeight = 28;
constexpr int EditWidth = 203;  // the picture and the box
constexpr int EditImageWidth = 20;

struct TToolButton {
  int id;
  const char* caption;
  BYTE style;
  BYTE state;
  int image;  // in the tool bar's picture strip
};

const TToolButton ToolButtons[] = {
    {idSearchToolButton, "&Search", BTNS_BUTTON, TBSTATE_ENABLED, 0},
    {idEdit, nullptr, BTNS_SEP, 0, EditWidth},
    {idHelpToolButton, nullptr, BTNS_BUTTON, TBSTATE_ENABLED, 1},
    {0, nullptr, BTNS_SEP, 0, 0},
    {idAppsToolButton, "&Executables", BTNS_CHECKGROUP, TBSTATE_ENABLED | TBSTATE_CHECKED, 2},
    {idDocsToolButton, "&Files", BTNS_CHECKGROUP, TBSTATE_ENABLED, 3},
    {idTasksToolButton, "&Tasks", BTNS_CHECKGROUP, TBSTATE_ENABLED, 4},
    {idAllToolButton, "&All", BTNS_CHECKGROUP, TBSTATE_ENABLED, 5},
    {idWEBToolButton, "&Web", BTNS_CHECKGROUP, TBSTATE_ENABLED, 6},
    {0, nullptr, BTNS_SEP, 0, 0},
    {idHideToolButton, "&Hide", BTNS_CHECK, TBSTATE_ENABLED, 7},
    {0, nullptr, BTNS_SEP, 0, 0},
    {idOptionsToolButton, "T&ools", BTNS_WHOLEDROPDOWN, TBSTATE_ENABLED, 8},
};

// A quick second click on a page button is a double click: it would ask for
// a page beyond the one on its way, so it counts as nothing.
LRESULT CALLBACK PageButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                DWORD_PTR) noexcept {
  if (message == WM_LBUTTONDBLCLK) return 0;
  return DefSubclassProc(window, message, wParam, lParam);
}

HWND Child(HWND parent, DWORD exStyle, const char* cls, const char* text, DWORD style, int id) {
  return CreateWindowExA(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr),
                         nullptr);
}

}  // namespace

const char* const SearchHint =
    "Type one keyword or several keywords separated by a space character (for exact phrase put the phrase "
    "inside quotation marks)";

void TMainForm::CreateControls() {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  ApplyFontSize(8);
  editFont_.Reset(
      CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, CLEARTYPE_QUALITY, 0, "Tahoma"));

  SearchToolBar =
      Child(Handle(), 0, TOOLBARCLASSNAMEA, nullptr,
            TBSTYLE_FLAT | TBSTYLE_LIST | CCS_NODIVIDER | CCS_NORESIZE | CCS_NOPARENTALIGN | TBSTYLE_TOOLTIPS,
            idSearchToolBar);
  SendMessageA(SearchToolBar, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), 0);
  AddToolButtons();

  editControl_.Create(SearchToolBar, idEdit, 0, 0, 183, 200, CBS_SORT | WS_TABSTOP);
  Edit = editControl_.Handle();
  SendMessageA(Edit, WM_SETFONT, reinterpret_cast<WPARAM>(editFont_.Get()), 0);
  COMBOBOXINFO combo{};
  combo.cbSize = sizeof combo;
  if (GetComboBoxInfo(Edit, &combo)) EditBox = combo.hwndItem;
  // The suggestions drop below the tool bar, over the results: they belong
  // to the window, not to the bar that would clip them.
  SetParent(editControl_.SuggestionList(), Handle());
  SendMessageA(editControl_.SuggestionList(), WM_SETFONT, reinterpret_cast<WPARAM>(editFont_.Get()), 0);
  editControl_.OnChange = [this] { EditChange(false); };
  editControl_.OnKeyDown = [this](WPARAM& key) {
    if (EditKeyDown(key)) key = 0;
  };
  editControl_.OnKeyPress = [this](WPARAM& key) {
    if (EditKeyPress(key)) key = 0;
  };

  editImage_.Create(SearchToolBar, idEditImage);
  EditImage = editImage_.Handle();
  editImage_.Cursor = LoadCursor(nullptr, IDC_HAND);
  editImage_.OnPaintBox = [this](HDC dc, const RECT& client) { PaintEditImage(dc, client); };
  editImage_.OnMouse = [this](UINT message, int, int) {
    if (message == WM_LBUTTONDOWN)
      EditImageMouseDown();
    else
      EditImageMouseMove();
  };

  navigatePanel_.Create(Handle(), idNavigatePanel, WS_EX_STATICEDGE);
  NavigatePanel = navigatePanel_.Handle();
  navigatePanel_.OnPaintBox = [this](HDC dc, const RECT& client) { DrawNavigatePanel(dc, client); };
  ScheduleSelected =
      Child(NavigatePanel, 0, "BUTTON", nullptr, BS_OWNERDRAW | WS_DISABLED, idScheduleSelected);
  NavigatePrevious =
      Child(NavigatePanel, 0, "BUTTON", nullptr, BS_OWNERDRAW | WS_DISABLED, idNavigatePrevious);
  NavigateNext = Child(NavigatePanel, 0, "BUTTON", nullptr, BS_OWNERDRAW | WS_DISABLED, idNavigateNext);
  SetWindowSubclass(NavigatePrevious, PageButtonProc, 1, 0);
  SetWindowSubclass(NavigateNext, PageButtonProc, 1, 0);
  previousPicture_ = win::LoadPngResource(instance_, MAKEINTRESOURCEA(IDB_PREVIOUS_PAGE));
  nextPicture_ = win::LoadPngResource(instance_, MAKEINTRESOURCEA(IDB_NEXT_PAGE));
  schedulePicture_ = win::LoadPngResource(instance_, MAKEINTRESOURCEA(IDB_SCHEDULE_ITEM));
  historyPicture_ = win::LoadPngResource(instance_, MAKEINTRESOURCEA(IDB_HISTORY));

  listControl_.Create(Handle(), idListbox, RECT{0, 0, 10, 10}, WS_CLIPSIBLINGS);
  Listbox = listControl_.Handle();
  SendMessageA(Listbox, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), 0);
  listControl_.SetColor(RGB(0xFF, 0xFF, 0xFF));
  listControl_.OnKeyDown = [this](WPARAM& key) {
    if (ListboxKeyDown(key)) key = 0;
  };
  listControl_.OnKeyUp = [this](WPARAM key) { ListboxKeyUp(key); };
  listControl_.OnMouse = [this](UINT message, WPARAM, int x, int y) { ListboxMouse(message, x, y); };

  statusPanel_.Create(Handle(), idStatusPanel);
  StatusPanel = statusPanel_.Handle();
  statusPanel_.OnPaintBox = [](HDC dc, const RECT& client) {
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  };
  StatusBar = Child(StatusPanel, 0, STATUSCLASSNAMEA, nullptr,
                    SBARS_SIZEGRIP | CCS_NOPARENTALIGN | CCS_NORESIZE, idStatusBar);
  SendMessageA(StatusBar, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), 0);
  SendMessageA(StatusBar, SB_SIMPLE, TRUE, 0);
  SetStatusText(SearchHint);
  CreateHints();

  int width = GetSystemMetrics(SM_CXSCREEN) / 2;
  int height = GetSystemMetrics(SM_CYSCREEN) / 2;
  SetWindowPos(Handle(), nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  CreateToolControls();
  LayoutControls();
}

void TMainForm::AddToolButtons() {
  SendMessageA(SearchToolBar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  SendMessageA(SearchToolBar, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_MIXEDBUTTONS);
  win::TBitmap strip = win::LoadPngResource(instance_, MAKEINTRESOURCEA(IDB_TOOLBAR));
  toolBarPictures_.Reset(ImageList_Create(16, 16, ILC_COLOR32, 8, 4));
  if (toolBarPictures_ && strip) ImageList_Add(toolBarPictures_.Get(), strip.Get(), nullptr);
  SendMessageA(SearchToolBar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(toolBarPictures_.Get()));
  for (const TToolButton& b : ToolButtons) {
    TBBUTTON button{};
    button.iBitmap = b.image;
    button.idCommand = b.id;
    button.fsState = b.state;
    button.fsStyle = b.style | (b.style & BTNS_SEP ? 0 : BTNS_AUTOSIZE) | (b.caption ? BTNS_SHOWTEXT : 0);
    button.iString = reinterpret_cast<INT_PTR>(b.caption);
    SendMessageA(SearchToolBar, TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&button));
  }
}

// Without captions the buttons show their pictures alone and the captions
// become their tool tips. A button without a picture keeps its caption: it
// would be an empty square otherwise.
void TMainForm::DisplayCaptions(bool show) {
  stored_.DisplayCaptions = show;
  for (const TToolButton& b : ToolButtons) {
    if (!b.caption || b.image == I_IMAGENONE) continue;
    TBBUTTONINFOA info{};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_STYLE;
    SendMessageA(SearchToolBar, TB_GETBUTTONINFOA, b.id, reinterpret_cast<LPARAM>(&info));
    info.fsStyle = show ? (info.fsStyle | BTNS_SHOWTEXT) : (info.fsStyle & ~BTNS_SHOWTEXT);
    SendMessageA(SearchToolBar, TB_SETBUTTONINFOA, b.id, reinterpret_cast<LPARAM>(&info));
  }
  LayoutControls();
  InvalidateRect(SearchToolBar, nullptr, TRUE);
}

// The bar's rows break at the window's width, each button counted with its
// own width: the bar's own wrapping counts every button as wide as its
// widest, which leaves rows half empty, and more so without captions.
void TMainForm::WrapToolBar(int width) {
  const int count = static_cast<int>(SendMessageA(SearchToolBar, TB_BUTTONCOUNT, 0, 0));
  auto setWrap = [this](int index, bool wrap) {
    TBBUTTON button{};
    SendMessageA(SearchToolBar, TB_GETBUTTON, index, reinterpret_cast<LPARAM>(&button));
    if (((button.fsState & TBSTATE_WRAP) != 0) == wrap) return;
    TBBUTTONINFOA info{};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_STATE;
    info.fsState = static_cast<BYTE>(wrap ? button.fsState | TBSTATE_WRAP : button.fsState & ~TBSTATE_WRAP);
    SendMessageA(SearchToolBar, TB_SETBUTTONINFOA, button.idCommand, reinterpret_cast<LPARAM>(&info));
  };
  for (int i = 0; i < count; ++i) setWrap(i, false);
  std::vector<int> widths(count);
  for (int i = 0; i < count; ++i) {
    RECT item{};
    SendMessageA(SearchToolBar, TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&item));
    widths[i] = item.right - item.left;
  }
  // A row breaks at its last separator, so that a group stays together.
  for (int i = 0, x = 0, separator = -1; i < count; ++i) {
    if (x > 0 && x + widths[i] > width) {
      const int at = separator >= 0 ? separator : i - 1;
      setWrap(at, true);
      x = 0;
      for (int j = at + 1; j < i; ++j) x += widths[j];
      separator = -1;
    }
    TBBUTTON button{};
    SendMessageA(SearchToolBar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button));
    if (button.fsStyle & BTNS_SEP) separator = i;
    x += widths[i];
  }
}

void TMainForm::LayoutControls() {
  if (!SearchToolBar) return;
  RECT client{};
  GetClientRect(Handle(), &client);
  // The bar ends below the last row of its buttons (it would count a row
  // more than it shows).
  RECT bar{};
  GetClientRect(SearchToolBar, &bar);
  SetWindowPos(SearchToolBar, nullptr, 0, 0, client.right, std::max<int>(bar.bottom, 30), SWP_NOZORDER);
  WrapToolBar(client.right);
  int top = 0;
  for (int i = 0, n = static_cast<int>(SendMessageA(SearchToolBar, TB_BUTTONCOUNT, 0, 0)); i < n; ++i) {
    RECT item{};
    if (SendMessageA(SearchToolBar, TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&item)))
      top = std::max<int>(top, item.bottom);
  }
  top += 3;
  SetWindowPos(SearchToolBar, nullptr, 0, 0, client.right, top, SWP_NOZORDER | SWP_NOMOVE);
  RECT slot{};
  SendMessageA(SearchToolBar, TB_GETRECT, idEdit, reinterpret_cast<LPARAM>(&slot));
  SetWindowPos(EditImage, nullptr, slot.left, slot.top, EditImageWidth, slot.bottom - slot.top, SWP_NOZORDER);
  SetWindowPos(Edit, nullptr, slot.left + EditImageWidth, slot.top + 1,
               slot.right - slot.left - EditImageWidth - 2, 200, SWP_NOZORDER);

  int statusHeight = StatusHeight;
  SetWindowPos(StatusPanel, nullptr, 0, client.bottom - statusHeight, client.right, statusHeight,
               SWP_NOZORDER);
  int width = client.right;
  SetWindowPos(NavigatePanel, nullptr, 0, top, width, NavigateHeight, SWP_NOZORDER);
  int right = width - 4;
  SetWindowPos(NavigateNext, nullptr, right - 26, 1, 24, 24, SWP_NOZORDER);
  SetWindowPos(NavigatePrevious, nullptr, right - 52, 1, 24, 24, SWP_NOZORDER);
  SetWindowPos(ScheduleSelected, nullptr, 0, 0, 26, 26, SWP_NOZORDER);
  int listTop = top + NavigateHeight;
  SetWindowPos(Listbox, nullptr, 0, listTop, width, client.bottom - listTop - statusHeight, SWP_NOZORDER);
  LayoutToolControls();
}

// The window's font, Tahoma, for the tool bar, the list and the status;
// the search box keeps its own.
void TMainForm::ApplyFontSize(int points) {
  HDC screen = GetDC(nullptr);
  int height = -MulDiv(points, GetDeviceCaps(screen, LOGPIXELSY), 72);
  ReleaseDC(nullptr, screen);
  win::TFont font(CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, CLEARTYPE_QUALITY,
                              0, "Tahoma"));
  if (!font) return;
  for (HWND control : {SearchToolBar, Listbox, StatusBar})
    if (control) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), TRUE);
  font_ = std::move(font);  // the old one goes once nothing uses it
  LayoutControls();
  InvalidateRect(NavigatePanel, nullptr, FALSE);
}

// The text the status bar returns to when no hint is showing.
void TMainForm::SetStatusText(const std::string& text) {
  statusHint_ = text;
  ShowLongHint(statusHint_.c_str());
}

}  // namespace tarvolin
