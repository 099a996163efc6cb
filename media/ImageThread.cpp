/*
 * Runs the preview's worker thread. It loads the picture with the GDI+ flat API, draws frames
 * fitted into the box over white into a TImageFrame, and posts each to the form. A manual-reset
 * stop event, set by Terminate, cuts short the waits between frames and refuses further
 * hand-overs. Still pictures are drawn once. Animations step through every frame of every frame
 * dimension once, keeping the last frame.
 */
#include "media/ImageThread.h"

#include <process.h>

#include <memory>

// clang-format off
#include <objidl.h>
#include <gdiplus.h>
// clang-format on

#include "win/GdiPlus.h"
#include "win/Messages.h"
#include "win/PostedRecord.h"
#include "win/Text.h"
#include "win/Wait.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace tarvolin::media {
namespace {

// A frame that carries no delay of its own shows this long.
constexpr DWORD DefaultDelayMs = 200;

// Lets a unique_ptr dispose of a GDI+ image; TImage holds both loaded pictures and the drawing
// canvas.
struct TImageDeleter {
  void operator()(GpImage* image) const noexcept { GdipDisposeImage(image); }
};
using TImage = std::unique_ptr<GpImage, TImageDeleter>;

// Lets a unique_ptr delete a GDI+ graphics context.
struct TGraphicsDeleter {
  void operator()(GpGraphics* graphics) const noexcept { GdipDeleteGraphics(graphics); }
};
using TGraphics = std::unique_ptr<GpGraphics, TGraphicsDeleter>;

// The delays of an animation in hundredths of a second, by frame; empty when
// the picture has none.
std::vector<uint32_t> FrameDelays(GpImage* image) {
  // The size covers the PropertyItem header and the value bytes that follow it in one block.
  UINT size = 0;
  if (GdipGetPropertyItemSize(image, PropertyTagFrameDelay, &size) != Ok || size < sizeof(PropertyItem))
    return {};
  // A buffer of 64-bit words keeps the PropertyItem aligned; the size is rounded up, so 30 bytes
  // take 4 words, or 32 bytes.
  std::vector<uint64_t> buffer((size + 7) / 8);
  auto* item = reinterpret_cast<PropertyItem*>(buffer.data());
  if (GdipGetPropertyItem(image, PropertyTagFrameDelay, size, item) != Ok || !item->value) return {};
  const auto* values = static_cast<const uint32_t*>(item->value);
  // The count of 4-byte delays is clamped to what lies in the buffer after value: if length claims
  // 40 bytes but only 12 follow, 3 delays are returned.
  size_t available =
      (reinterpret_cast<const char*>(buffer.data()) + size - static_cast<const char*>(item->value)) / 4;
  return std::vector<uint32_t>(values, values + std::min<size_t>(item->length / 4, available));
}

// The active frame of image fitted into box and drawn over white.
std::unique_ptr<TImageFrame> DrawFrame(GpImage* image, TSize box) {
  UINT width = 0, height = 0;
  if (GdipGetImageWidth(image, &width) != Ok || GdipGetImageHeight(image, &height) != Ok) return nullptr;
  TSize size = FitImage({static_cast<int>(width), static_cast<int>(height)}, box);
  // A fitted size with no area gives no frame, so Hand posts nothing.
  if (size.Width <= 0 || size.Height <= 0) return nullptr;
  auto frame = std::make_unique<TImageFrame>();
  frame->Size = size;
  // 0x00FFFFFF is white in 0x00RRGGBB, so transparent parts of the picture show white.
  frame->Pixels.assign(static_cast<size_t>(size.Width) * size.Height, 0x00FFFFFF);
  GpBitmap* bitmap = nullptr;
  // The bitmap wraps the frame's own pixels with a stride of Width*4 bytes, so drawing writes
  // straight into Pixels.
  if (GdipCreateBitmapFromScan0(size.Width, size.Height, size.Width * 4, PixelFormat32bppRGB,
                                reinterpret_cast<BYTE*>(frame->Pixels.data()), &bitmap) != Ok)
    return nullptr;
  TImage canvas(bitmap);
  GpGraphics* graphics = nullptr;
  if (GdipGetImageGraphicsContext(canvas.get(), &graphics) != Ok) return nullptr;
  TGraphics drawing(graphics);
  GdipSetInterpolationMode(graphics, InterpolationModeHighQualityBicubic);
  GdipSetPixelOffsetMode(graphics, PixelOffsetModeHalf);
  if (GdipDrawImageRectI(graphics, image, 0, 0, size.Width, size.Height) != Ok) return nullptr;
  // The graphics context goes before the bitmap it draws on, and both go before the frame is
  // returned, so no GDI+ object still refers to its pixels.
  drawing.reset();
  canvas.reset();
  return frame;
}

}  // namespace

TImageThread::TImageThread(HWND form, std::string fileName, TSize box)
    : form_(form),
      fileName_(std::move(fileName)),
      box_(box),
      stop_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
  // Without a stop event no thread starts, so Running() stays false and Terminate does nothing.
  if (!stop_) return;
  // The thread gets this object; the destructor joins the thread, so the object outlives it. A
  // failed start leaves thread_ invalid.
  thread_ = win::THandle(reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, Entry, this, 0, nullptr)));
}

TImageThread::~TImageThread() {
  Terminate();
}

void TImageThread::Terminate() noexcept {
  // After the first call thread_ is empty, so repeated calls and the destructor's call return at
  // once.
  if (!thread_) return;
  SetEvent(stop_.Get());
  win::WaitServingMessages(thread_.Get());
  // Closing the handle after the join makes Running() false.
  thread_.Reset();
}

unsigned __stdcall TImageThread::Entry(void* self) noexcept {
  try {
    // No exception may leave the thread's entry.
    static_cast<TImageThread*>(self)->Execute();
  } catch (...) {
    // A picture that cannot be drawn leaves the preview empty.
  }
  return 0;
}

bool TImageThread::Pause(DWORD milliseconds) noexcept {
  // Only a timeout counts as running, so Pause(0) tests for a stop without waiting, and a failed
  // wait also reads as a stop.
  return WaitForSingleObject(stop_.Get(), milliseconds) == WAIT_TIMEOUT;
}

bool TImageThread::Hand(std::unique_ptr<TImageFrame> frame) noexcept {
  // A refused or null frame is freed here as its unique_ptr ends; a form already destroyed gets
  // nothing.
  if (!frame || !Pause(0) || !IsWindow(form_)) return false;
  frame->Ticks = GetTickCount64();
  return win::PostRecord(form_, WM_IMAGE_FRAME, std::move(frame));
}

void TImageThread::Execute() {
  if (!win::StartGdiPlus()) return;
  GpImage* loaded = nullptr;
  // GDI+ takes wide file names, so the ANSI name is converted first.
  if (GdipLoadImageFromFile(win::WideFromAnsi(fileName_).c_str(), &loaded) != Ok) return;
  TImage image(loaded);

  UINT dimensionCount = 0;
  // A failed count leaves dimensionCount at 0, which takes the still-picture path below.
  GdipImageGetFrameDimensionsCount(image.get(), &dimensionCount);
  std::vector<GUID> dimensions(dimensionCount);
  if (dimensionCount > 0 &&
      GdipImageGetFrameDimensionsList(image.get(), dimensions.data(), dimensionCount) != Ok)
    dimensions.clear();
  UINT firstCount = 0;
  if (!dimensions.empty()) GdipImageGetFrameCount(image.get(), &dimensions[0], &firstCount);
  // A still picture has no dimension, or a single dimension with fewer than 2 frames; it gets one
  // frame and the thread ends.
  if (dimensions.empty() || (dimensions.size() < 2 && firstCount < 2)) {
    Hand(DrawFrame(image.get(), box_));
    return;
  }

  // An animation plays once and keeps its last frame.
  const std::vector<uint32_t> delays = FrameDelays(image.get());
  // The delay list is read once and indexed by frame number in every dimension.
  for (size_t d = 0; d < dimensions.size(); ++d) {
    UINT frames = 0;
    GdipImageGetFrameCount(image.get(), &dimensions[d], &frames);
    for (UINT f = 0; f < frames; ++f) {
      // A frame that cannot be selected is skipped without a pause.
      if (GdipImageSelectActiveFrame(image.get(), &dimensions[d], f) != Ok) continue;
      // A refused hand-over means a stop was asked for or the window is gone, so the animation
      // ends.
      if (!Hand(DrawFrame(image.get(), box_))) return;
      // No pause follows the last frame: the thread ends and the window keeps showing it.
      if (d + 1 == dimensions.size() && f + 1 == frames) return;
      // Delays are hundredths of a second: 5 becomes 50 ms, while 0 or a missing entry gives 200
      // ms.
      DWORD delay = f < delays.size() && delays[f] > 0 ? delays[f] * 10 : DefaultDelayMs;
      if (!Pause(delay)) return;
    }
  }
}

}  // namespace tarvolin::media
