/*
 * Provides the shared host window and the input helpers for control tests. Keys, text and mouse
 * actions are synthesized with SendInput, and each is followed by Pump so the control has handled
 * them before a test checks anything. The pixel helpers scan a rectangle of captured pixels,
 * clipped to the pixel bounds.
 */
#include "ControlTestSupport.h"

#include "PointerInput.h"

#include "win/CommonControls.h"

namespace tarvolin::test {

THostWindow::THostWindow() {
  win::InitCommonControls();
  // COLOR_BTNFACE + 1 is the brush value Windows accepts for painting the background in a system
  // colour.
  RegisterClass("TarvolinControlHost", reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  win::TCreateParams params;
  params.ClassName = "TarvolinControlHost";
  params.Style = WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN;
  params.X = params.Y = 0;
  params.Width = params.Height = 100;
  Create(params);
}

THostWindow& THostWindow::Get(int width, int height, const char* title) {
  // The window is created on first use and shared by every later caller. Each call resizes it so
  // that its client area, not its frame, is width by height.
  static THostWindow host;
  RECT frame{0, 0, width, height};
  AdjustWindowRect(&frame, static_cast<DWORD>(host.View().Style()), FALSE);
  SetWindowPos(host.Handle(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOZORDER | SWP_SHOWWINDOW);
  host.View().SetText(title);
  SetForegroundWindow(host.Handle());
  SetActiveWindow(host.Handle());
  // Repaints the window and all its children at once, so later captures show the new size and
  // title.
  RedrawWindow(host.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump();
  return host;
}

void Pump() {
  // Input and what it causes (posted closes, repaints) arrive in bursts:
  // dispatch until the queue has stayed empty for a short while.
  MSG message;
  const DWORD start = GetTickCount();
  // Stops after three empty checks in a row, or after 2 seconds. The unsigned subtraction keeps
  // the limit right across a tick-count wrap.
  for (int quiet = 0; quiet < 3 && GetTickCount() - start < 2000;) {
    bool any = false;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
      any = true;
    }
    quiet = any ? 0 : quiet + 1;
    // Waits up to 20 ms for new input before checking the queue again.
    if (!any) MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
}

namespace {

void SendKey(WORD key, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &input, sizeof input);
}

}  // namespace

void PressKey(WORD key) {
  SendKey(key, false);
  SendKey(key, true);
  Pump();
}

void TypeText(const std::string& text) {
  for (char c : text) {
    SHORT scan = VkKeyScanA(c);
    // VkKeyScanA returns the shift state in its high byte, and bit 0 there means Shift (for
    // example for 'A').
    bool shift = (scan >> 8) & 1;
    if (shift) SendKey(VK_SHIFT, false);
    SendKey(static_cast<WORD>(scan & 0xFF), false);
    SendKey(static_cast<WORD>(scan & 0xFF), true);
    if (shift) SendKey(VK_SHIFT, true);
    // Pumps after each character, so each key is handled before the next is sent.
    Pump();
  }
}

void MoveMouse(int x, int y) {
  SetCursorPos(x, y);
  SendPointerMove(x, y);
  Pump();
}

void MouseButton(bool down) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  // No coordinates are given, so the button acts wherever the cursor already is.
  input.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
  SendInput(1, &input, sizeof input);
  Pump();
}

std::string ScreenshotFile(const std::string& name) {
  return "screenshots\\" + name + ".png";
}

bool HasColour(const TPixels& pixels, const RECT& area, COLORREF colour) {
  for (int y = area.top; y < area.bottom && y < pixels.Height; ++y)
    for (int x = area.left; x < area.right && x < pixels.Width; ++x)
      if (pixels.At(x, y) == colour) return true;
  return false;
}

int RightmostInk(const TPixels& pixels, const RECT& area, COLORREF background) {
  // Stays -1 when the area has no pixel other than the background.
  int rightmost = -1;
  for (int y = area.top; y < area.bottom && y < pixels.Height; ++y)
    for (int x = area.left; x < area.right && x < pixels.Width; ++x)
      if (pixels.At(x, y) != background && x > rightmost) rightmost = x;
  return rightmost;
}

}  // namespace tarvolin::test
