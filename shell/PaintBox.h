// A window that its owner paints: the navigation panel and the history
// picture of the main window. What its children report (commands, owner
// drawing) goes on to its parent, whose handlers serve them.
#pragma once

#include <windows.h>

#include <functional>

#include "win/Window.h"

namespace tarvolin {

class TPaintBox : public win::TWindow {
 public:
  bool Create(HWND parent, int id, DWORD exStyle = 0);

  // Paints the whole client area, off the screen first (no flicker).
  std::function<void(HDC dc, const RECT& client)> OnPaintBox;
  // Moves and presses of the left button, in client coordinates.
  std::function<void(UINT message, int x, int y)> OnMouse;
  HCURSOR Cursor = nullptr;  // null: the arrow

 protected:
  bool OnPaint(HDC dc, const RECT& area) override;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
};

}  // namespace tarvolin
