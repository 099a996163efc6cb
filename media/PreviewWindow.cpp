/*
 * Creates a preview's popup window of zero size at leftX and anchorY, owned by the given window,
 * after registering its class.
 */
#include "media/PreviewWindow.h"

namespace tarvolin::media {

bool CreatePreviewWindow(win::TWindow& form, const char* className, DWORD style, DWORD exStyle, HWND owner,
                         int leftX, int anchorY) {
  if (!win::TWindow::RegisterClass(className, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)))) return false;
  win::TCreateParams params;
  params.ClassName = className;
  params.Style = style;
  params.ExStyle = exStyle;
  params.X = leftX;
  params.Y = anchorY;
  params.Width = params.Height = 0;
  params.Parent = owner;
  return form.Create(params);
}

}  // namespace tarvolin::media
