/*
 * Paints scheme gradients as one-pixel pen lines whose colours come from GradientChannel. Plays
 * the zoom by moving a translucent tool window through the frames ZoomStepRect computes. Turns
 * image files into icons through the flat GDI+ API: PlaceImage gives size and offset, the picture
 * is drawn on a box-sized ARGB bitmap, and that bitmap becomes the icon. Each GDI+ object is held
 * by a unique_ptr with its own deleter, so every early return releases what was made so far.
 */
#include "tasks/Drawing.h"

#include <windows.h>

#include <gdiplus.h>

#include <memory>
#include <utility>
#include <vector>

#include "tasks/DrawingMath.h"
#include "tasks/SystemCalls.h"
#include "win/GdiPlus.h"
#include "win/Handles.h"
#include "win/Text.h"
#include "win/Window.h"

namespace tarvolin {

namespace {

struct TSchemeColors {
  COLORREF Upper, LowerStart, LowerEnd;
};

// Indexed by scheme number; the SchemeCount bound makes an extra scheme a compile error, while a
// missing one would be all black.
constexpr TSchemeColors Schemes[SchemeCount] = {
    {RGB(0xB7, 0xFE, 0xFF), RGB(0x87, 0xCE, 0xEB), RGB(0xA7, 0xEE, 0xFF)},  // Blue
    {RGB(0xE0, 0xE0, 0xE0), RGB(0xD0, 0xD0, 0xD0), RGB(0xF0, 0xF0, 0xF0)},  // Silver
    {RGB(0x70, 0xFF, 0xFF), RGB(0x40, 0xE0, 0xD0), RGB(0x60, 0xFF, 0xF0)},  // Turquoise
    {RGB(0xFF, 0xE0, 0xEB), RGB(0xFF, 0xC0, 0xCB), RGB(0xFF, 0xE0, 0xEB)},  // Pink
    {RGB(0xFF, 0xE0, 0xB0), RGB(0xFF, 0xD0, 0xA0), RGB(0xFF, 0xEF, 0xE0)},  // Navajo White
    {RGB(0xD0, 0xEE, 0xD0), RGB(0x90, 0xEE, 0x90), RGB(0xC0, 0xFF, 0xC0)},  // Green
    {RGB(0xEF, 0xFF, 0x92), RGB(0xE6, 0xF0, 0x8C), RGB(0xFF, 0xFF, 0xAC)},  // Khaki
    {RGB(0xF0, 0xF0, 0xB0), RGB(0xD8, 0xD8, 0x92), RGB(0xF8, 0xF8, 0xB0)},  // Olive
    {RGB(0xFF, 0xF7, 0x20), RGB(0xFF, 0xD7, 0x00), RGB(0xFF, 0xF7, 0x22)},  // Gold
    {RGB(0xFF, 0xB0, 0xA2), RGB(0xFA, 0x80, 0x72), RGB(0xFF, 0xB0, 0xA2)},  // Salmon
    {RGB(0xFF, 0xC5, 0x20), RGB(0xFF, 0xA5, 0x00), RGB(0xFF, 0xC5, 0x20)},  // Orange
    {RGB(0xE8, 0xCF, 0xE8), RGB(0xD8, 0xBF, 0xD8), RGB(0xF8, 0xDF, 0xF8)},  // Thistle
};

// Each channel is stepped on its own; from 0x87 to 0xA7 over 32 lines, blue rises by one per line.
COLORREF GradientColour(COLORREF start, COLORREF end, int length, int i) {
  return RGB(GradientChannel(GetRValue(start), GetRValue(end), length, i),
             GradientChannel(GetGValue(start), GetGValue(end), length, i),
             GradientChannel(GetBValue(start), GetBValue(end), length, i));
}

// Draws one line per position along the gradient; line(i) gives its ends.
template <typename LineEnds>
void PaintGradient(HDC dc, int length, COLORREF start, COLORREF end, LineEnds line) {
  // An empty or inverted rectangle draws nothing.
  if (length <= 0) return;
  // The pen in place at entry is put back after every line, so no temporary pen is still selected
  // when its object goes out of scope.
  HGDIOBJ original = GetCurrentObject(dc, OBJ_PEN);
  POINT previous{};
  // Saves the current position, which is restored at the end so callers find it unchanged.
  MoveToEx(dc, 0, 0, &previous);
  for (int i = 0; i < length; ++i) {
    win::TPen pen(CreatePen(PS_SOLID, 1, GradientColour(start, end, length, i)));
    // A pen that cannot be made costs only its own line.
    if (!pen) continue;
    SelectObject(dc, pen.Get());
    auto [from, to] = line(i);
    MoveToEx(dc, from.x, from.y, nullptr);
    LineTo(dc, to.x, to.y);
    SelectObject(dc, original);
  }
  MoveToEx(dc, previous.x, previous.y, nullptr);
}

constexpr const char* ZoomClassName = "TarvolinZoomForm";

// The GDI+ objects of one conversion, released on every path.
struct TImageDeleter {
  void operator()(Gdiplus::GpImage* image) const { Gdiplus::DllExports::GdipDisposeImage(image); }
};
struct TGraphicsDeleter {
  void operator()(Gdiplus::GpGraphics* graphics) const { Gdiplus::DllExports::GdipDeleteGraphics(graphics); }
};
using TGdipImage = std::unique_ptr<Gdiplus::GpImage, TImageDeleter>;
using TGdipGraphics = std::unique_ptr<Gdiplus::GpGraphics, TGraphicsDeleter>;

}  // namespace

void GetSchemeColors(int scheme, COLORREF& white, COLORREF& upper, COLORREF& lowerStart, COLORREF& lowerEnd) {
  white = RGB(0xFF, 0xFF, 0xFF);
  if (scheme < 0 || scheme >= SchemeCount) return;
  upper = Schemes[scheme].Upper;
  lowerStart = Schemes[scheme].LowerStart;
  lowerEnd = Schemes[scheme].LowerEnd;
}

void GradientHorizontal(HDC dc, const RECT& rect, COLORREF startColour, COLORREF endColour) {
  PaintGradient(dc, rect.right - rect.left, startColour, endColour, [&rect](int i) {
    // LineTo stops short of its end point, so each column covers top to bottom - 1, just as the
    // rectangle's own bounds do.
    return std::pair{POINT{rect.left + i, rect.top}, POINT{rect.left + i, rect.bottom}};
  });
}

void GradientVertical(HDC dc, const RECT& rect, COLORREF startColour, COLORREF endColour) {
  PaintGradient(dc, rect.bottom - rect.top, startColour, endColour, [&rect](int i) {
    return std::pair{POINT{rect.left, rect.top + i}, POINT{rect.right, rect.top + i}};
  });
}

void AnimateZoom(const RECT& from, const RECT& to, int delayMs) {
  win::TWindow::RegisterClass(ZoomClassName, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), 0);
  // A dialog-framed popup without caption buttons, 100 of 255 opaque; it
  // never takes the activation from the window the user is in.
  win::TWindow zoom;  // the translucent frame only has to exist and move
  win::TCreateParams params;
  params.ClassName = ZoomClassName;
  params.Style = WS_POPUP | WS_CAPTION;
  params.ExStyle = WS_EX_LAYERED | WS_EX_DLGMODALFRAME | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
  params.X = from.left;
  params.Y = from.top;
  params.Width = from.right - from.left;
  params.Height = from.bottom - from.top;
  params.Parent = OwnerWindow();
  // When the window cannot be made, nothing animates.
  if (!zoom.Create(params)) return;
  HWND form = zoom.Handle();
  // Looked up at run time; without it the alpha is not set and the frame is drawn opaque.
  auto setAttributes =
      LookUpFunction<BOOL(WINAPI*)(HWND, COLORREF, BYTE, DWORD)>("user32.dll", "SetLayeredWindowAttributes");
  if (setAttributes) setAttributes(form, 0, 100, LWA_ALPHA);
  const TZoomRect start{from.left, from.top, from.right, from.bottom};
  const TZoomRect end{to.left, to.top, to.right, to.bottom};
  // Step 0 is the start rectangle and is also when the window appears; since step never reaches
  // ZoomSteps, the last frame stops one step short of to.
  for (int step = 0; step < ZoomSteps; ++step) {
    TZoomRect frame = ZoomStepRect(start, end, step);
    SetWindowPos(form, HWND_TOPMOST, frame.Left, frame.Top, frame.Right - frame.Left,
                 frame.Bottom - frame.Top, SWP_NOACTIVATE | (step == 0 ? SWP_SHOWWINDOW : 0));
    UpdateWindow(form);
    // A negative delay counts as none; Sleep blocks the calling thread, so the whole zoom takes
    // about ZoomSteps times delayMs.
    Sleep(static_cast<DWORD>(delayMs > 0 ? delayMs : 0));
  }
}

HICON ImageFileIcon(const std::string& fileName, int width, int height) {
  using namespace Gdiplus;
  using namespace Gdiplus::DllExports;
  if (width <= 0 || height <= 0 || !win::StartGdiPlus()) return nullptr;
  std::wstring wideName = win::WideFromAnsi(fileName);
  GpImage* loaded = nullptr;
  // An empty wide name, from an empty or unconvertible file name, gives no icon.
  if (wideName.empty() || GdipLoadImageFromFile(wideName.c_str(), &loaded) != Ok) return nullptr;
  TGdipImage image(loaded);
  UINT imageWidth = 0, imageHeight = 0;
  GdipGetImageWidth(image.get(), &imageWidth);
  GdipGetImageHeight(image.get(), &imageHeight);
  TImagePlacement place =
      PlaceImage(static_cast<int>(imageWidth), static_cast<int>(imageHeight), width, height);
  // PlaceImage returns no usable size when the image reports a zero side.
  if (place.Width <= 0 || place.Height <= 0) return nullptr;

  GpBitmap* createdBitmap = nullptr;
  // The bitmap has the full box size, so the icon is always width x height and the margins around
  // the picture remain.
  if (GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, &createdBitmap) != Ok)
    return nullptr;
  TGdipImage bitmap(createdBitmap);
  GpGraphics* createdGraphics = nullptr;
  if (GdipGetImageGraphicsContext(bitmap.get(), &createdGraphics) != Ok) return nullptr;
  TGdipGraphics graphics(createdGraphics);

  TGdipImage thumbnail;
  GpImage* picture = image.get();
  // Only an image larger than the box is reduced to a thumbnail of the placed size; thumbnail owns
  // it, and a smaller image is drawn as it is.
  if (place.Scaled) {
    GpImage* created = nullptr;
    if (GdipGetImageThumbnail(image.get(), static_cast<UINT>(place.Width), static_cast<UINT>(place.Height),
                              &created, nullptr, nullptr) != Ok)
      return nullptr;
    thumbnail.reset(created);
    picture = created;
  }
  if (GdipDrawImageRectI(graphics.get(), picture, place.X, place.Y, place.Width, place.Height) != Ok)
    return nullptr;
  // The graphics context is released before its bitmap becomes the icon.
  graphics.reset();

  HICON icon = nullptr;
  // The icon is the caller's; the bitmap and the image are freed on return.
  if (GdipCreateHICONFromBitmap(static_cast<GpBitmap*>(bitmap.get()), &icon) != Ok) return nullptr;
  return icon;
}

}  // namespace tarvolin
