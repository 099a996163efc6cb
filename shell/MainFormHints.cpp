// Hints: a short one in a tool tip, a long one in the status bar (a hint
// "short|long"; one without a bar is both), and the tool bar's Alt keys.
#include <windows.h>

#include <commctrl.h>

#include <cctype>
#include <cstring>
#include <string>

#include "shell/engineunit.h"

namespace tarvolin {
namespace {

struct THint {
  int id;
  const char* text;
};

const THint Hints[] = {
    {idSearchToolButton, "Search"},
    {idHelpToolButton, "Display Search Tips"},
    {idAppsToolButton, "Search Executables"},
    {idDocsToolButton, "Search Files (documents, images, music etc.)"},
    {idTasksToolButton, "Search Tasks"},
    {idAllToolButton, "Search Executables, Files and Tasks"},
    {idWEBToolButton, "Search Web"},
    {idHideToolButton, "Hide Tarvolin automatically"},
    {idEditImage, "Change Search Options|Change Search Options"},
    {idScheduleSelected, "Schedule Selected Item|Schedule Selected Item [Insert]"},
    {idNavigatePrevious, "Previous Results|Previous Results [Page Up]"},
    {idNavigateNext, "Next Results|Next Results [Page Down]"},
    {idOptionsToolButton, "Change Tarvolin Options"},
    {idShowDeskButton, "|Show Desktop"},
    {idLockButton, "|Lock Computer"},
    {idStandByMonitorButton, "|Stand By Monitor"},
    {idStandByComputerButton, "|Stand By Computer (hold down the CTRL key while clicking)"},
    {idTurnOffButton, "|Turn Off Computer (hold down the CTRL key while clicking)"},
    {idRestartButton, "|Restart Computer (hold down the CTRL key while clicking)"},
    {idStopButton, "Stop|Stop the audio or video"},
    {idVolumeDownButton, "Volume Down|Turn down the volume "},
    {idVolumeUpButton, "Volume Up|Turn up the volume"},
};

const char* const EditShortHint = "Type one keyword or several keywords separated by a space character";

std::string ShortPart(const std::string& hint) {
  return hint.substr(0, hint.find('|'));
}

std::string LongPart(const std::string& hint) {
  std::string::size_type bar = hint.find('|');
  return bar == std::string::npos ? hint : hint.substr(bar + 1);
}

}  // namespace

void TMainForm::CreateHints() {
  hints_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                           0, 0, 0, 0, Handle(), nullptr, instance_, nullptr);
  if (!hints_) return;
  SendMessageA(hints_, TTM_SETDELAYTIME, TTDT_INITIAL, 10);
  for (HWND control : {EditImage, EditBox, ScheduleSelected, NavigatePrevious, NavigateNext})
    AddHint(control);
}

// The hint follows the control's identifier, so a control that changes its
// offer (the Pause button) changes its hint with its state.
void TMainForm::AddHint(HWND control) {
  if (!control || !hints_) return;
  SetWindowSubclass(control, HintedControlProc, 1, reinterpret_cast<DWORD_PTR>(this));
  TTTOOLINFOA tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = Handle();
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  tool.lpszText = LPSTR_TEXTCALLBACKA;
  SendMessageA(hints_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

// Pointer moves repeat the same hint; the bar repaints only for a new one.
void TMainForm::ShowLongHint(const char* hint) {
  if (shownHint_ == hint) return;
  shownHint_ = hint;
  SendMessageA(StatusBar, SB_SETTEXTA, SB_SIMPLEID, reinterpret_cast<LPARAM>(hint));
}

std::string TMainForm::HintOf(int id) const {
  if (id == idEdit)
    return editTag_ == 2 ? statusHint_ + "|" + statusHint_ : std::string(EditShortHint) + "|" + SearchHint;
  if (id == idPauseButton)
    return PauseButtonTag == 0 ? "Pause|Pause the audio or video" : "Play|Play the audio or video";
  for (const THint& hint : Hints)
    if (hint.id == id) return hint.text;
  return "";
}

// The tool tips ask for their short parts; a hint without one has no tip.
LRESULT TMainForm::HintNotify(NMHDR* header) {
  static std::string shown;  // the texts handed out live until the next ask
  auto hintFor = [this](const NMHDR* h) {
    return HintOf(h->hwndFrom == hints_ ? GetDlgCtrlID(reinterpret_cast<HWND>(h->idFrom))
                                        : static_cast<int>(h->idFrom));
  };
  switch (header->code) {
    case TTN_GETDISPINFOA: {
      auto* info = reinterpret_cast<NMTTDISPINFOA*>(header);
      shown = ShortPart(hintFor(header));
      info->lpszText = shown.data();
      return 0;
    }
    case TTN_GETDISPINFOW: {
      auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
      std::string text = ShortPart(hintFor(header));
      MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, info->szText,
                          static_cast<int>(std::size(info->szText)));
      info->lpszText = info->szText;
      return 0;
    }
    case TBN_HOTITEMCHANGE: {
      auto* change = reinterpret_cast<NMTBHOTITEM*>(header);
      const std::string hint = (change->dwFlags & HICF_LEAVING) ? "" : HintOf(change->idNew);
      ShowLongHint(hint.empty() ? statusHint_.c_str() : LongPart(hint).c_str());
      return 0;
    }
  }
  return 0;
}

// While the pointer is on a control, the status bar carries the long part
// of its hint, also for a hint that has no tool tip.
LRESULT CALLBACK TMainForm::HintedControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                              UINT_PTR, DWORD_PTR data) noexcept {
  try {
    auto* form = reinterpret_cast<TMainForm*>(data);
    if (message == WM_MOUSEMOVE) {
      if (std::string hint = form->HintOf(GetDlgCtrlID(window)); !hint.empty())
        form->ShowLongHint(LongPart(hint).c_str());
      TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window, 0};
      TrackMouseEvent(&track);
    } else if (message == WM_MOUSELEAVE) {
      form->ShowLongHint(form->statusHint_.c_str());
    } else if (message == WM_NCDESTROY) {
      RemoveWindowSubclass(window, HintedControlProc, 1);
    }
  } catch (...) {
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

// Alt and a button's underlined letter clicks the button, as a menu's would.
bool TMainForm::ToolBarAccelerator(char key) {
  int count = static_cast<int>(SendMessageA(SearchToolBar, TB_BUTTONCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    TBBUTTON button{};
    if (!SendMessageA(SearchToolBar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button))) continue;
    if (button.fsStyle & BTNS_SEP) continue;
    char text[64] = {};
    if (SendMessageA(SearchToolBar, TB_GETBUTTONTEXTA, button.idCommand, reinterpret_cast<LPARAM>(text)) <= 0)
      continue;
    const char* mark = std::strchr(text, '&');
    if (!mark ||
        std::toupper(static_cast<unsigned char>(mark[1])) != std::toupper(static_cast<unsigned char>(key)))
      continue;
    SendMessageA(Handle(), WM_COMMAND, MAKEWPARAM(button.idCommand, BN_CLICKED),
                 reinterpret_cast<LPARAM>(SearchToolBar));
    return true;
  }
  return false;
}

}  // namespace tarvolin
