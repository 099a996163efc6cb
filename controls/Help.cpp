/*
 * Shows the search tips in a popup tool window that owns itself and fills a read-only rich edit.
 * Open creates the form under a unique_ptr, releases it once creation succeeds, shows it and
 * focuses a hidden edit. OnCreate makes the rich edit, subclasses it and writes the text. OnSize
 * keeps the rich edit filling the form with an inner margin. Losing activation posts WM_CLOSE; the
 * final message deletes the form and then runs the caller's callback.
 */
#include "controls/Help.h"

#include <richedit.h>

#include <memory>

#include "win/CommonControls.h"

namespace tarvolin {

namespace {

constexpr const char* ClassName = "TarvolinHelpForm";
constexpr int Border = 10;
constexpr COLORREF Black = RGB(0x00, 0x00, 0x00);
constexpr COLORREF Blue = RGB(0x00, 0x00, 0xFF);
constexpr COLORREF Green = RGB(0x40, 0x80, 0x40);

// One tip is three paragraphs: a blue heading, a black explanation and a bold green example.
struct TTip {
  const char* Heading;
  const char* Explanation;
  const char* Example;
};

constexpr const char* OneKeyword = "Click Executables button. For example, use the following keyword:";
constexpr const char* FileKeywords = "Click Files button. For example, use the following keywords:";

constexpr TTip Tips[] = {
    {"Search Windows tools:", OneKeyword, "system32"},
    {"Search jpeg images by a title (requires predefined jpg tags set)", FileKeywords, ".jpg building"},
    {"Search games (requires predefined executable description set)", OneKeyword, "game"},
    {"Search Word documents by an author (requires predefined document attributes set)", FileKeywords,
     ".doc Vorn"},
    {"Search mp3 music by an author (requires predefined mp3 tags set)", FileKeywords, ".mp3 Quillet"},
    {"Search bitmap images of size 32 x 32", FileKeywords, ".bmp 32x32"},
    {"Search Internet shortcuts", "Click Files button. For example, use the following keyword:", ".url"},
    {"Search using wildcards", "You can use question mark (?) as a wildcard, for example", "cal?"},
};

// Only topic 0 has a title; any other topic gets an empty title and, in BuildText, no tips.
const char* Title(int topic) {
  return topic == 0 ? "Search Tips" : "";
}

}  // namespace

// The rich edit: a press in the text leaves no caret blinking in it.
class THelpForm::TRichText : public win::TWindow {
 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Default handling runs first so the click has placed the caret, which is then hidden.
    LRESULT result = win::TWindow::HandleMessage(message, wParam, lParam);
    if (message == WM_LBUTTONDOWN) HideCaret(Handle());
    return result;
  }
  // The subclass object is heap-allocated and deletes itself when the rich edit is destroyed along
  // with the form.
  void OnFinalMessage() override { delete this; }
};

THelpForm* THelpForm::Open(HWND owner, POINT at, std::function<void()> onClosed, int topic) {
  win::InitCommonControls();  // loads the rich edit
  RegisterClass(ClassName, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), 0);
  // Until creation succeeds, the unique_ptr frees the form on failure.
  auto form = std::unique_ptr<THelpForm>(new THelpForm(topic, std::move(onClosed)));
  win::TCreateParams params;
  params.ClassName = ClassName;
  params.Title = Title(topic);
  params.Style = WS_POPUP | WS_CLIPCHILDREN;
  params.ExStyle = WS_EX_TOOLWINDOW;
  params.X = at.x;
  params.Y = at.y;
  params.Width = ClientWidth;
  params.Height = ClientHeight;
  params.Parent = owner;
  if (!form->Create(params)) return nullptr;
  THelpForm* shown = form.release();  // from here it owns itself
  ShowWindow(shown->Handle(), SW_SHOW);
  SetForegroundWindow(shown->Handle());
  // Focus goes to the invisible, zero-sized edit, so the rich edit never holds the keyboard caret.
  SetFocus(shown->dummyEdit_);
  return shown;
}

bool THelpForm::OnCreate(const CREATESTRUCTA&) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  richEdit_ =
      CreateWindowExA(0, RICHEDIT_CLASSA, "",
                      WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, 0, 0,
                      ClientWidth, ClientHeight, Handle(), nullptr, instance, nullptr);
  // Returning false makes the form's creation fail, and Open then returns nullptr.
  if (!richEdit_) return false;
  (new TRichText)->Subclass(richEdit_);
  // Created without WS_VISIBLE and with zero size, it exists only to take the focus.
  dummyEdit_ = CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 0, 0, 0, Handle(), nullptr, instance, nullptr);
  BuildText();
  return true;
}

void THelpForm::OnSize(UINT, int width, int height) {
  // Guards size messages that arrive when no rich edit exists.
  if (!richEdit_) return;
  MoveWindow(richEdit_, 0, 0, width, height, TRUE);
  RECT client{};
  GetClientRect(richEdit_, &client);
  // The text keeps 10 pixels from each edge of the rich edit's client area, so the text area is 20
  // pixels narrower and 20 pixels shorter.
  InflateRect(&client, -Border, -Border);
  SendMessageA(richEdit_, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&client));
}

void THelpForm::Append(const std::string& text, int points, COLORREF colour, bool bold) {
  // The format is set on the empty selection at the end of the text, and the inserted text takes
  // it on. yHeight is in twips, so 12 points gives 240.
  CHARFORMAT2A format{};
  format.cbSize = sizeof format;
  format.dwMask = CFM_SIZE | CFM_COLOR | CFM_BOLD;
  format.yHeight = points * 20;
  format.crTextColor = colour;
  format.dwEffects = bold ? CFE_BOLD : 0;
  SendMessageA(richEdit_, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
  SendMessageA(richEdit_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
}

void THelpForm::BuildText() {
  // Opens with an empty line above the title.
  SendMessageA(richEdit_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("\r\n"));
  Append(std::string(Title(topic_)) + "\r\n\r\n", 12, Black, true);
  if (topic_ != 0) return;
  for (const TTip& tip : Tips) {
    Append(std::string(tip.Heading) + "\r\n", 10, Blue, false);
    Append(std::string(tip.Explanation) + "\r\n", 8, Black, false);
    Append(std::string(tip.Example) + "\r\n\r\n", 8, Green, true);
  }
  // Moves the caret back to the start so the view opens at the top.
  SendMessageA(richEdit_, EM_SETSEL, 0, 0);
}

std::string THelpForm::Text() const {
  return win::TWindowView(richEdit_).Text();
}

LRESULT THelpForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ACTIVATE && LOWORD(wParam) == WA_INACTIVE) {
    // Another window became active: the tips have done their job.
    PostMessageA(Handle(), WM_CLOSE, 0, 0);
  }
  return win::TWindow::HandleMessage(message, wParam, lParam);
}

void THelpForm::OnFinalMessage() {
  // The callback is moved out first because the member dies with the object. It runs after the
  // deletion, so a caller that forgets the pointer forgets a form that is already gone.
  auto closed = std::move(onClosed_);
  delete this;
  if (closed) closed();
}

}  // namespace tarvolin
