// What the control tests share: a visible host window to put controls on,
// real input, and pictures saved for people to look at.
#pragma once

#include <windows.h>

#include <string>

#include "Screenshot.h"
#include "win/Window.h"

namespace tarvolin::test {

// The visible top-level window at the screen's top left that holds the
// controls under test, with the given client size. One for the whole
// program: without a window manager Wine waits about a second each time a
// top-level window is shown or hidden.
class THostWindow : public win::TWindow {
 public:
  static THostWindow& Get(int width, int height, const char* title);

 private:
  THostWindow();
};

// Dispatches what is queued, including what the input just caused.
void Pump();
// Real keyboard input to the focused window through SendInput.
void PressKey(WORD key);
void TypeText(const std::string& text);
// Real mouse input at a screen position.
void MoveMouse(int x, int y);
void MouseButton(bool down);

// The folder beside the test program where screenshots go.
std::string ScreenshotFile(const std::string& name);

// Whether the rectangle holds a pixel of exactly the colour.
bool HasColour(const TPixels& pixels, const RECT& area, COLORREF colour);
// The right-most x in the area whose pixel differs from the background; -1.
int RightmostInk(const TPixels& pixels, const RECT& area, COLORREF background);

}  // namespace tarvolin::test
