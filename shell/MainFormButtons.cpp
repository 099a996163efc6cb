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
constexpr int PageButtonsWidth = 56;  // the two page buttons at the panel's right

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
  win::TWindow::RegisterClass("TToolPanel", reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  ToolPanel.Create({.ClassName = "TToolPanel",
                    .Style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                    .X = 0,
                    .Y = 0,
                    .Width = ToolPanelWidth,
                    .Height = QuickSize,
                    .Parent = StatusPanel,
                    .Id = idToolPanel});

  using TClick = void (TMainForm::*)();
  struct TPictureButton {
    TOutlookBtn TMainForm::*Button;
    int Id;
    const char* Glyph;
    TClick Click;
  };
  const TPictureButton quick[] = {
      {&TMainForm::ShowDeskButton, idShowDeskButton, "ShowDesktop", &TMainForm::ShowDeskButtonClick},
      {&TMainForm::LockButton, idLockButton, "Lock", &TMainForm::LockButtonClick},
      {&TMainForm::StandByMonitorButton, idStandByMonitorButton, "MonitorOff",
       &TMainForm::StandByMonitorButtonClick},
      {&TMainForm::StandByComputerButton, idStandByComputerButton, "StandBy",
       &TMainForm::StandByComputerButtonClick},
      {&TMainForm::TurnOffButton, idTurnOffButton, "TurnOff", &TMainForm::TurnOffButtonClick},
      {&TMainForm::RestartButton, idRestartButton, "Restart", &TMainForm::RestartButtonClick},
  };
  const TPictureButton media[] = {
      {&TMainForm::PauseButton, idPauseButton, "Pause", nullptr},
      {&TMainForm::StopButton, idStopButton, "Stop", &TMainForm::StopButtonClick},
      {&TMainForm::VolumeDownButton, idVolumeDownButton, "VolumeDown", &TMainForm::VolumeDownButtonClick},
      {&TMainForm::VolumeUpButton, idVolumeUpButton, "VolumeUp", &TMainForm::VolumeUpButtonClick},
  };
  // Placed by the layout.
  auto make = [this](const TPictureButton& b, HWND parent, int size) {
    TOutlookBtn& button = this->*b.Button;
    button.Create(parent, b.Id, 0, 0, size, size);
    button.SetStyle(BStyle::bsMSOffice);
    button.SetBitmap(Glyph(b.Glyph));
    if (b.Click) button.OnClick = [this, click = b.Click] { (this->*click)(); };
    AddHint(button.Handle());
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

// The status panel holds the quick actions at its left and the status bar
// beside them; the media buttons stand left of the page buttons.
void TMainForm::LayoutToolControls() {
  if (!ToolPanel.Handle()) return;
  RECT status{}, panel{};
  GetClientRect(StatusPanel, &status);
  SetWindowPos(ToolPanel.Handle(), nullptr, 0, 0, ToolPanelWidth, status.bottom, SWP_NOZORDER);
  SetWindowPos(StatusBar, nullptr, ToolPanelWidth, 0, status.right - ToolPanelWidth, status.bottom,
               SWP_NOZORDER);
  int x = 2;
  for (TOutlookBtn* b : {&ShowDeskButton, &LockButton, &StandByMonitorButton, &StandByComputerButton,
                         &TurnOffButton, &RestartButton}) {
    SetWindowPos(b->Handle(), nullptr, x, (status.bottom - QuickSize) / 2, QuickSize, QuickSize,
                 SWP_NOZORDER);
    x += QuickSize + 2;
  }
  GetClientRect(NavigatePanel, &panel);
  x = panel.right - PageButtonsWidth - 8 - 4 * MediaSize;
  SetWindowPos(MPBevel, nullptr, x - 6, 0, 2, panel.bottom, SWP_NOZORDER);
  for (TOutlookBtn* b : {&PauseButton, &StopButton, &VolumeDownButton, &VolumeUpButton}) {
    SetWindowPos(b->Handle(), nullptr, x, (panel.bottom - MediaSize) / 2, MediaSize, MediaSize, SWP_NOZORDER);
    x += MediaSize;
  }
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
  } else {
    if (fromButton && player) SendMessageA(player, WM_PLAYER_RESUME, 0, 0);
    PauseButton.SetBitmap(Glyph("Pause"));
    PauseButtonTag = 0;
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
