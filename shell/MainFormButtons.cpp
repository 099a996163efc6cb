// The picture buttons: the quick actions at the bottom left (the three that
// end the session act only while Ctrl is held) and the media buttons that
// steer the preview player while it plays.
#include <windows.h>

#include <commctrl.h>

#include "media/MediaPlayer.h"
#include "shell/engineunit.h"
#include "tasks/SystemActions.h"
#include "tasks/SystemCalls.h"
#include "win/Messages.h"

namespace tarvolin {
namespace {

constexpr int ToolPanelWidth = 147;
constexpr int QuickSize = 20;
constexpr int MediaSize = 26;
constexpr const char* PauseHint = "Pause|Pause the audio or video";
constexpr const char* PlayHint = "Play|Play the audio or video";

win::TBitmap Glyph(const char* name) {
  return win::TBitmap(static_cast<HBITMAP>(
      LoadImageA(GetModuleHandleA(nullptr), name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
}

bool CtrlHeld() {
  return GetKeyState(VK_CONTROL) < 0;
}

void Key(BYTE key, DWORD flags) {
  keybd_event(key, static_cast<BYTE>(MapVirtualKeyA(key, 0)), flags, 0);
}

}  // namespace

void TMainForm::CreateToolControls() {
  // The status bar keeps the height it chose and from now on takes its
  // place from the layout, beside the quick actions, not across them.
  RECT status{};
  GetWindowRect(StatusBar, &status);
  SetWindowLongPtrA(StatusBar, GWL_STYLE,
                    GetWindowLongPtrA(StatusBar, GWL_STYLE) | CCS_NOPARENTALIGN | CCS_NORESIZE);
  SetWindowPos(StatusBar, nullptr, 0, 0, status.right - status.left, status.bottom - status.top,
               SWP_NOZORDER | SWP_NOMOVE);
  buttonTips_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0,
                                Handle(), nullptr, instance_, nullptr);
  win::TWindow::RegisterClass("TToolPanel", reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  ToolPanel.Create({.ClassName = "TToolPanel",
                    .Style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                    .X = 0,
                    .Y = 0,
                    .Width = ToolPanelWidth,
                    .Height = QuickSize,
                    .Parent = Handle(),
                    .Id = idToolPanel});

  using TClick = void (TMainForm::*)();
  struct TPictureButton {
    TOutlookBtn TMainForm::*Button;
    int Id;
    const char* Glyph;
    const char* Hint;
    TClick Click;
  };
  const TPictureButton quick[] = {
      {&TMainForm::ShowDeskButton, idShowDeskButton, "ShowDesktop", "|Show Desktop",
       &TMainForm::ShowDeskButtonClick},
      {&TMainForm::LockButton, idLockButton, "Lock", "|Lock Computer", &TMainForm::LockButtonClick},
      {&TMainForm::StandByMonitorButton, idStandByMonitorButton, "MonitorOff", "|Stand By Monitor",
       &TMainForm::StandByMonitorButtonClick},
      {&TMainForm::StandByComputerButton, idStandByComputerButton, "StandBy",
       "|Stand By Computer (hold down the CTRL key while clicking)", &TMainForm::StandByComputerButtonClick},
      {&TMainForm::TurnOffButton, idTurnOffButton, "TurnOff",
       "|Turn Off Computer (hold down the CTRL key while clicking)", &TMainForm::TurnOffButtonClick},
      {&TMainForm::RestartButton, idRestartButton, "Restart",
       "|Restart Computer (hold down the CTRL key while clicking)", &TMainForm::RestartButtonClick},
  };
  const TPictureButton media[] = {
      {&TMainForm::PauseButton, idPauseButton, "Pause", PauseHint, nullptr},
      {&TMainForm::StopButton, idStopButton, "Stop", "Stop|Stop the audio or video",
       &TMainForm::StopButtonClick},
      {&TMainForm::VolumeDownButton, idVolumeDownButton, "VolumeDown", "Volume Down|Turn down the volume ",
       &TMainForm::VolumeDownButtonClick},
      {&TMainForm::VolumeUpButton, idVolumeUpButton, "VolumeUp", "Volume Up|Turn up the volume",
       &TMainForm::VolumeUpButtonClick},
  };
  // Placed by the layout.
  auto make = [this](const TPictureButton& b, HWND parent, int size) {
    TOutlookBtn& button = this->*b.Button;
    button.Create(parent, b.Id, 0, 0, size, size);
    button.SetStyle(BStyle::bsMSOffice);
    button.SetBitmap(Glyph(b.Glyph));
    if (b.Click) button.OnClick = [this, click = b.Click] { (this->*click)(); };
    SetButtonHint(button.Handle(), b.Hint);
  };
  for (const TPictureButton& b : quick) make(b, ToolPanel.Handle(), QuickSize);
  MPBevel = CreateWindowExA(0, "STATIC", nullptr, WS_CHILD | SS_ETCHEDVERT, 0, 0, 2, MediaSize, NavigatePanel,
                            nullptr, instance_, nullptr);
  for (const TPictureButton& b : media) make(b, NavigatePanel, MediaSize);
  PauseButton.OnClick = [this] { PauseButtonClick(true); };
  ShowMediaControls(false);

  if (WindowsVersion().Major < 5) ShowWindow(LockButton.Handle(), SW_HIDE);
  SYSTEM_POWER_STATUS power{};
  if (!PowerStatusSupported(power)) {
    ShowWindow(StandByMonitorButton.Handle(), SW_HIDE);
    ShowWindow(StandByComputerButton.Handle(), SW_HIDE);
  }
}

// The status bar makes room for the quick actions at its left; the media
// buttons stand left of the page buttons.
void TMainForm::LayoutToolControls() {
  if (!ToolPanel.Handle()) return;
  RECT client{}, status{}, panel{};
  GetClientRect(Handle(), &client);
  GetWindowRect(StatusBar, &status);
  const int height = status.bottom - status.top;
  SetWindowPos(ToolPanel.Handle(), nullptr, 0, client.bottom - height, ToolPanelWidth, height, SWP_NOZORDER);
  SetWindowPos(StatusBar, nullptr, ToolPanelWidth, client.bottom - height, client.right - ToolPanelWidth,
               height, SWP_NOZORDER);
  int x = 2;
  for (TOutlookBtn* b : {&ShowDeskButton, &LockButton, &StandByMonitorButton, &StandByComputerButton,
                         &TurnOffButton, &RestartButton}) {
    SetWindowPos(b->Handle(), nullptr, x, (height - QuickSize) / 2, QuickSize, QuickSize, SWP_NOZORDER);
    x += QuickSize + 2;
  }
  GetClientRect(NavigatePanel, &panel);
  x = panel.right - 4 - 48 - 8 - 4 * MediaSize;
  SetWindowPos(MPBevel, nullptr, x - 6, 0, 2, panel.bottom, SWP_NOZORDER);
  for (TOutlookBtn* b : {&PauseButton, &StopButton, &VolumeDownButton, &VolumeUpButton}) {
    SetWindowPos(b->Handle(), nullptr, x, (panel.bottom - MediaSize) / 2, MediaSize, MediaSize, SWP_NOZORDER);
    x += MediaSize;
  }
}

// A hint is "short|long": the short part is the tool tip, the long part goes
// to the status bar while the mouse is on the control.
void TMainForm::SetButtonHint(HWND control, const std::string& hint) {
  const bool known = buttonHints_.count(control) != 0;
  buttonHints_[control] = hint;
  if (!known) SetWindowSubclass(control, ButtonHintProc, 1, reinterpret_cast<DWORD_PTR>(this));
  std::string tip = hint.substr(0, hint.find('|'));
  TTTOOLINFOA tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = Handle();
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  SendMessageA(buttonTips_, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  if (tip.empty()) return;
  tool.lpszText = tip.data();
  SendMessageA(buttonTips_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

LRESULT CALLBACK TMainForm::ButtonHintProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                           DWORD_PTR data) noexcept {
  try {
    auto* form = reinterpret_cast<TMainForm*>(data);
    if (message == WM_MOUSEMOVE) {
      const std::string& hint = form->buttonHints_[window];
      const size_t bar = hint.find('|');
      form->SetStatusText(bar == std::string::npos ? hint : hint.substr(bar + 1));
    } else if (message == WM_NCDESTROY) {
      form->buttonHints_.erase(window);
      RemoveWindowSubclass(window, ButtonHintProc, 1);
    }
  } catch (...) {
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

// Windows key + M minimises every window.
void TMainForm::ShowDeskButtonClick() {
  Key(VK_LWIN, 0);
  Key('M', 0);
  Key('M', KEYEVENTF_KEYUP);
  Key(VK_LWIN, KEYEVENTF_KEYUP);
}

void TMainForm::LockButtonClick() {
  LockComputer();
}

void TMainForm::StandByMonitorButtonClick() {
  StandByMonitor();
}

// The buttons that end or suspend the session would be too easy to hit by
// mistake: they want Ctrl held as well.
void TMainForm::StandByComputerButtonClick() {
  if (CtrlHeld()) StandByComputer();
}

void TMainForm::TurnOffButtonClick() {
  if (CtrlHeld()) ExitWindowsAction(EWX_SHUTDOWN | EWX_POWEROFF, false);
}

void TMainForm::RestartButtonClick() {
  if (CtrlHeld()) ExitWindowsAction(EWX_REBOOT, false);
}

// fromButton: the user clicked; otherwise a new file started and the button
// only returns to its Pause state.
void TMainForm::PauseButtonClick(bool fromButton) {
  const HWND player = IsWindow(media::MediaPlayerForm) ? media::MediaPlayerForm : nullptr;
  if (PauseButtonTag == 0) {
    if (player) SendMessageA(player, WM_PLAYER_PAUSE, 0, 0);
    PauseButton.SetBitmap(Glyph("Play"));
    PauseButtonTag = 1;
    SetButtonHint(PauseButton.Handle(), PlayHint);
  } else {
    if (fromButton && player) SendMessageA(player, WM_PLAYER_RESUME, 0, 0);
    PauseButton.SetBitmap(Glyph("Pause"));
    PauseButtonTag = 0;
    SetButtonHint(PauseButton.Handle(), PauseHint);
  }
}

void TMainForm::StopButtonClick() {
  if (IsWindow(media::MediaPlayerForm)) SendMessageA(media::MediaPlayerForm, WM_CLOSE, 0, 0);
  ShowMediaControls(false);
}

void TMainForm::VolumeDownButtonClick() {
  ChangeVolume(5, false);
}

void TMainForm::VolumeUpButtonClick() {
  ChangeVolume(5, true);
}

// 12025: a file of the preview started.
void TMainForm::WMPlayerStarted() {
  if (PauseButtonTag != 0) PauseButtonClick(false);
  ShowMediaControls(true);
}

void TMainForm::ShowMediaControls(bool show) {
  for (HWND control : {PauseButton.Handle(), StopButton.Handle(), VolumeDownButton.Handle(),
                       VolumeUpButton.Handle(), MPBevel})
    ShowWindow(control, show ? SW_SHOW : SW_HIDE);
}

}  // namespace tarvolin
