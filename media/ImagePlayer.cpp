/*
 * Opens the image preview window and starts its worker, then takes each frame the worker posts as
 * WM_IMAGE_FRAME. The window owns the latest frame: it sizes itself to it, places itself and
 * paints it as a top-down 32-bit DIB. On destruction the worker is joined first, so no frame can
 * be posted after the queue is drained.
 */
#include "media/ImagePlayer.h"

#include "media/PreviewWindow.h"
#include "win/Messages.h"
#include "win/PostedRecord.h"

namespace tarvolin::media {
namespace {

constexpr char ClassName[] = "TImagePlayerForm";
constexpr DWORD Style = WS_POPUP | WS_BORDER;
constexpr DWORD ExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;

}  // namespace

TImagePlayerForm* TImagePlayerForm::Open(HWND owner, const std::string& fileName, int leftX, int anchorY,
                                         int imageSize) {
  // Once the window exists, OnFinalMessage deletes the form; until then a failed creation must
  // free it here.
  auto* form = new TImagePlayerForm(anchorY);
  if (!CreatePreviewWindow(*form, ClassName, Style, ExStyle, owner, leftX, anchorY)) {
    delete form;
    return nullptr;
  }
  // The worker starts only after the window exists, because it posts to Handle(); its box is a
  // square of PreviewSide pixels.
  int side = PreviewSide(imageSize);
  form->thread_ = std::make_unique<TImageThread>(form->Handle(), fileName, TSize{side, side});
  return form;
}

// Sizes the window to the frame, placing it anew when its height changed,
// and shows it in front on the first frame.
void TImagePlayerForm::ShowFrame(std::unique_ptr<TImageFrame> frame) {
  RECT outer{0, 0, frame->Size.Width, frame->Size.Height};
  AdjustWindowRectEx(&outer, Style, FALSE, ExStyle);
  int width = outer.right - outer.left, height = outer.bottom - outer.top;
  RECT bounds = View().Bounds();
  int top = bounds.top;
  // The top is worked out again only when the height changes, so the frames of an animation with
  // equal heights keep the window still; lastHeight_ starts at 0, so the first frame is always
  // placed.
  if (frame->Size.Height != lastHeight_) top = PreviewTop(anchorY_, height, GetSystemMetrics(SM_CYSCREEN));
  lastHeight_ = frame->Size.Height;
  frame_ = std::move(frame);
  SetWindowPos(Handle(), nullptr, bounds.left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  View().Invalidate(false);
  // Only the first frame shows and raises the window; later frames leave its visibility alone.
  if (!View().Visible()) {
    ShowWindow(Handle(), SW_SHOW);
    SetForegroundWindow(Handle());
  }
  // Painting happens now, so FrameShown runs after the frame is on screen.
  View().Update();
  if (FrameShown) FrameShown(*frame_);
}

bool TImagePlayerForm::OnPaint(HDC dc, const RECT&) {
  if (!frame_) return false;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = frame_->Size.Width;
  // A negative height makes the DIB top-down, matching the row order of Pixels.
  info.bmiHeader.biHeight = -frame_->Size.Height;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  SetDIBitsToDevice(dc, 0, 0, frame_->Size.Width, frame_->Size.Height, 0, 0, 0, frame_->Size.Height,
                    frame_->Pixels.data(), &info, DIB_RGB_COLORS);
  return true;
}

LRESULT TImagePlayerForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_IMAGE_FRAME:
      // Once OnDestroy has reset thread_, a late frame is dropped and freed as its unique_ptr goes
      // out of scope.
      if (auto frame = win::TakeRecord<TImageFrame>(wParam); frame && thread_) ShowFrame(std::move(frame));
      return 0;
    case WM_ACTIVATE:
      // The close is posted, so the window is destroyed after this message returns.
      if (LOWORD(wParam) == WA_INACTIVE) View().Post(WM_CLOSE);
      break;
    case WM_MOUSEMOVE: View().Post(WM_CLOSE); return 0;
    case WM_SETCURSOR: SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_HAND))); return TRUE;
    case WM_ERASEBKGND:
      if (frame_) return TRUE;  // the frame covers the whole client area
      break;
  }
  return TWindow::HandleMessage(message, wParam, lParam);
}

// The worker is joined before the window goes, and frames it posted but the
// window never took are freed.
void TImagePlayerForm::OnDestroy() {
  // The worker is joined before the drain; a frame posted after the drain would never be freed.
  thread_.reset();
  win::DrainRecords<TImageFrame>(Handle(), WM_IMAGE_FRAME, WM_IMAGE_FRAME);
}

}  // namespace tarvolin::media
