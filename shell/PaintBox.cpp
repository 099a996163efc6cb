/*
 * Hosts a child window that its owner draws. OnPaint renders the owner's OnPaintBox callback into
 * an off-screen bitmap sized to the client area, then copies it to the screen in one BitBlt.
 * HandleMessage passes child notifications up to the parent, applies the optional cursor and
 * reports mouse events through OnMouse.
 */
#include "shell/PaintBox.h"

#include <windowsx.h>

#include "win/Guards.h"
#include "win/Handles.h"

namespace tarvolin {

namespace {
constexpr const char* ClassName = "TDrawPanel";
}

bool TPaintBox::Create(HWND parent, int id, DWORD exStyle) {
  if (!RegisterClass(ClassName, nullptr, 0)) return false;
  win::TCreateParams params;
  params.ClassName = ClassName;
  params.Style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  params.ExStyle = exStyle;
  params.X = params.Y = 0;
  params.Width = params.Height = 10;
  params.Parent = parent;
  params.Id = id;
  return win::TWindow::Create(params);
}

bool TPaintBox::OnPaint(HDC dc, const RECT&) {
  RECT client = View().ClientRect();
  if (!OnPaintBox || client.right <= 0 || client.bottom <= 0) return false;
  // The bitmap must be compatible with the window's DC, because a new memory DC holds only a
  // monochrome default bitmap. Locals are destroyed in reverse order, so the selection is undone
  // before the bitmap and the DC are released.
  win::TMemoryDC memory(CreateCompatibleDC(dc));
  win::TBitmap canvas(CreateCompatibleBitmap(dc, client.right, client.bottom));
  win::TSelection selected(memory.Get(), canvas.Get());
  OnPaintBox(memory.Get(), client);
  BitBlt(dc, 0, 0, client.right, client.bottom, memory.Get(), 0, 0, SRCCOPY);
  return true;
}

LRESULT TPaintBox::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND: return 1;  // the painting covers everything
    case WM_COMMAND:
    case WM_DRAWITEM:
    case WM_NOTIFY: return SendMessageA(GetParent(Handle()), message, wParam, lParam);
    case WM_SETCURSOR:
      if (Cursor && LOWORD(lParam) == HTCLIENT) {
        SetCursor(Cursor);
        return TRUE;
      }
      break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
      if (OnMouse) OnMouse(message, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return 0;
  }
  return win::TWindow::HandleMessage(message, wParam, lParam);
}

}  // namespace tarvolin
