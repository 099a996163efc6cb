/*
 * Checks the GDI drawing helpers by painting into an off-screen bitmap and reading its pixels
 * back, and compares the zoom animation's frames with ZoomStepRect through a window hook. It also
 * builds small BMP files to test ImageFileIcon. Each TCanvas owns its device context and bitmap
 * for one test, and the hook records into the global Frames only while a test has set it.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "tasks/Drawing.h"
#include "tasks/DrawingMath.h"

namespace tarvolin {
namespace {

// A white 32-bit picture in a memory device context, read back pixel by pixel.
class TCanvas {
 public:
  TCanvas(int width, int height) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the bitmap top-down, so row y of bits_ is row y on screen, which
    // Pixel relies on.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    old_ = SelectObject(dc_, bitmap_);
    RECT all{0, 0, width, height};
    // A white start lets the tests tell untouched pixels from painted ones.
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  ~TCanvas() {
    // The original bitmap is selected back first, because GDI does not delete a bitmap that is
    // still selected into a device context.
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;
  HDC Dc() const { return dc_; }
  // As a COLORREF (red in the low byte).
  COLORREF Pixel(int x, int y) const {
    // GDI may batch drawing calls, so any pending ones are flushed before the memory is read.
    GdiFlush();
    uint32_t bgra = bits_[y * width_ + x];
    // Each stored pixel has blue in its low byte, then green, then red, so the bytes are reordered
    // into COLORREF order.
    return RGB((bgra >> 16) & 0xFF, (bgra >> 8) & 0xFF, bgra & 0xFF);
  }
  int Height() const { return height_; }

 private:
  int width_, height_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
  uint32_t* bits_ = nullptr;
};

TEST(Gradients, HorizontalRunsFromTheFirstColumnToTheLast) {
  TCanvas canvas(110, 10);
  // The rectangle is 100 columns wide, so column 6 is step 1 of 100 (red 3) and column 104 is step
  // 99 (red 253).
  GradientHorizontal(canvas.Dc(), RECT{5, 2, 105, 8}, RGB(0, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(canvas.Pixel(5, 2), RGB(0, 0, 0));
  EXPECT_EQ(canvas.Pixel(6, 5), RGB(3, 0, 0));
  EXPECT_EQ(canvas.Pixel(104, 7), RGB(253, 0, 0));
  // The rectangle's edges stay untouched: no column at Right, no row at Bottom.
  EXPECT_EQ(canvas.Pixel(105, 5), RGB(255, 255, 255));
  EXPECT_EQ(canvas.Pixel(50, 8), RGB(255, 255, 255));
  EXPECT_EQ(canvas.Pixel(50, 1), RGB(255, 255, 255));
}

TEST(Gradients, VerticalRunsFromTheTopRowToTheBottom) {
  TCanvas canvas(10, 50);
  GradientVertical(canvas.Dc(), RECT{0, 0, 10, 50}, RGB(0x87, 0xCE, 0xEB), RGB(0xA7, 0xEE, 0xFF));
  // Every row follows GradientChannel, with the rectangle's height of 50 as the step count.
  for (int y = 0; y < 50; ++y)
    EXPECT_EQ(canvas.Pixel(4, y), RGB(GradientChannel(0x87, 0xA7, 50, y), GradientChannel(0xCE, 0xEE, 50, y),
                                      GradientChannel(0xEB, 0xFF, 50, y)))
        << y;
  EXPECT_EQ(canvas.Pixel(0, 0), RGB(0x87, 0xCE, 0xEB));
}

TEST(Gradients, EqualColoursPaintFlat) {
  TCanvas canvas(40, 30);
  GradientHorizontal(canvas.Dc(), RECT{0, 0, 40, 15}, RGB(10, 20, 30), RGB(10, 20, 30));
  GradientVertical(canvas.Dc(), RECT{0, 15, 40, 30}, RGB(10, 20, 30), RGB(10, 20, 30));
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(canvas.Pixel(x, y), RGB(10, 20, 30)) << x << "," << y;
  // An empty rectangle paints nothing.
  GradientHorizontal(canvas.Dc(), RECT{5, 5, 5, 10}, RGB(0, 0, 0), RGB(0, 0, 0));
  GradientVertical(canvas.Dc(), RECT{5, 5, 10, 4}, RGB(0, 0, 0), RGB(0, 0, 0));
  EXPECT_EQ(canvas.Pixel(5, 5), RGB(10, 20, 30));
}

TEST(SchemeColors, GiveTheRowOrLeaveTheColoursAlone) {
  COLORREF white = 0, upper = 1, lowerStart = 2, lowerEnd = 3;
  GetSchemeColors(0, white, upper, lowerStart, lowerEnd);
  EXPECT_EQ(white, RGB(0xFF, 0xFF, 0xFF));
  EXPECT_EQ(upper, RGB(0xB7, 0xFE, 0xFF));
  EXPECT_EQ(lowerStart, RGB(0x87, 0xCE, 0xEB));
  EXPECT_EQ(lowerEnd, RGB(0xA7, 0xEE, 0xFF));
  GetSchemeColors(11, white, upper, lowerStart, lowerEnd);
  EXPECT_EQ(upper, RGB(0xE8, 0xCF, 0xE8));
  EXPECT_EQ(lowerEnd, RGB(0xF8, 0xDF, 0xF8));
  // For an unknown scheme only white is set; the other three keep their earlier values 1, 2 and 3,
  // which sum to 6.
  for (int scheme : {-1, 12}) {
    white = 0, upper = 1, lowerStart = 2, lowerEnd = 3;
    GetSchemeColors(scheme, white, upper, lowerStart, lowerEnd);
    EXPECT_EQ(white, RGB(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(upper + lowerStart + lowerEnd, 6u);
  }
}

struct TZoomFrames {
  std::vector<RECT> Rects;
  std::vector<BYTE> Alphas;
};
// The hook procedure receives no user data, so it records into this global, which is null whenever
// no test is listening.
TZoomFrames* Frames = nullptr;

LRESULT CALLBACK RecordZoom(int code, WPARAM wParam, LPARAM lParam) {
  auto* message = reinterpret_cast<CWPRETSTRUCT*>(lParam);
  char name[64] = {};
  // Only position changes of a visible zoom form are recorded, so hidden moves and other windows
  // on the thread add no frames.
  if (code == HC_ACTION && message->message == WM_WINDOWPOSCHANGED && Frames &&
      GetClassNameA(message->hwnd, name, sizeof name) && std::string(name) == "TarvolinZoomForm" &&
      IsWindowVisible(message->hwnd)) {
    RECT rect{};
    GetWindowRect(message->hwnd, &rect);
    Frames->Rects.push_back(rect);
    BYTE alpha = 0;
    GetLayeredWindowAttributes(message->hwnd, nullptr, &alpha, nullptr);
    Frames->Alphas.push_back(alpha);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST(AnimateZoom, MovesATranslucentFrameTowardsTheTarget) {
  TZoomFrames frames;
  Frames = &frames;
  // A thread hook sees each message after its window has handled it, and the animation's windows
  // belong to this thread.
  HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROCRET, RecordZoom, nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  const RECT from{100, 100, 400, 300}, to{1000, 800, 1000, 800};
  AnimateZoom(from, to, 0);
  UnhookWindowsHookEx(hook);
  Frames = nullptr;

  // The animation shows 30 frames, steps 0 to 29, each at that step's ZoomStepRect and with alpha
  // 100. It destroys the zoom window before returning.
  ASSERT_EQ(frames.Rects.size(), 30u);
  auto expected = [&](int step) {
    TZoomRect r = ZoomStepRect({from.left, from.top, from.right, from.bottom},
                               {to.left, to.top, to.right, to.bottom}, step);
    return RECT{r.Left, r.Top, r.Right, r.Bottom};
  };
  for (int step : {0, 1, 15, 29}) {
    RECT want = expected(step);
    EXPECT_TRUE(EqualRect(&frames.Rects[step], &want)) << step;
  }
  for (BYTE alpha : frames.Alphas) EXPECT_EQ(alpha, 100);
  EXPECT_EQ(FindWindowA("TarvolinZoomForm", nullptr), nullptr);
}

// A bottom-up 24-bit BMP of one colour.
std::vector<uint8_t> SolidBitmapFile(int width, int height, uint8_t red, uint8_t green, uint8_t blue) {
  // BMP rows are padded to a multiple of 4 bytes: a width of 16 gives 48 bytes, already aligned,
  // and a width of 1 would give 4.
  const int rowSize = (width * 3 + 3) & ~3;
  const uint32_t imageSize = static_cast<uint32_t>(rowSize * height);
  std::vector<uint8_t> file(54 + imageSize, 0);
  auto put32 = [&file](size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<uint8_t>(value >> (8 * i));
  };
  file[0] = 'B';
  file[1] = 'M';
  // The 54-byte header is a 14-byte file header followed by a 40-byte info header. A positive
  // height at offset 22 marks the rows as bottom-up, and the pixel bytes go blue, green, red.
  put32(2, static_cast<uint32_t>(file.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(width));
  put32(22, static_cast<uint32_t>(height));
  file[26] = 1;
  file[28] = 24;
  put32(34, imageSize);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      size_t at = 54 + static_cast<size_t>(y * rowSize + x * 3);
      file[at] = blue;
      file[at + 1] = green;
      file[at + 2] = red;
    }
  return file;
}

class ImageFileIconTest : public testing::Test {
 protected:
  std::string Write(const char* name, const std::vector<uint8_t>& bytes) {
    std::string fileName = folder_.Path(name);
    test::WriteFileBytes(fileName, bytes);
    return fileName;
  }
  test::TTempFolder folder_;
};

TEST_F(ImageFileIconTest, ShrinksALargeImageAndCentresIt) {
  // A 640 by 480 image becomes 32 by 24 at rows 4 to 27, so rows 0 to 3 and 28 to 31 keep the
  // canvas white.
  HICON icon = ImageFileIcon(Write("wide.bmp", SolidBitmapFile(640, 480, 255, 0, 0)), 32, 32);
  ASSERT_NE(icon, nullptr);
  TCanvas canvas(32, 32);
  DrawIconEx(canvas.Dc(), 0, 0, icon, 32, 32, 0, nullptr, DI_NORMAL);
  for (int x : {0, 16, 31}) {
    for (int y : {0, 3, 28, 31}) EXPECT_EQ(canvas.Pixel(x, y), RGB(255, 255, 255)) << x << "," << y;
    for (int y : {4, 5, 16, 26, 27}) EXPECT_EQ(canvas.Pixel(x, y), RGB(255, 0, 0)) << x << "," << y;
  }
  DestroyIcon(icon);
}

TEST_F(ImageFileIconTest, DrawsASmallImageUnscaledInTheMiddle) {
  HICON icon = ImageFileIcon(Write("small.bmp", SolidBitmapFile(16, 16, 0, 0, 255)), 32, 32);
  ASSERT_NE(icon, nullptr);
  TCanvas canvas(32, 32);
  DrawIconEx(canvas.Dc(), 0, 0, icon, 32, 32, 0, nullptr, DI_NORMAL);
  // A 16 by 16 image keeps its size and sits from 8 to 23 on both axes, so 7 and 24 stay white.
  struct {
    int X, Y;
    COLORREF Colour;
  } const pixels[] = {{7, 7, RGB(255, 255, 255)},   {8, 8, RGB(0, 0, 255)},      {23, 23, RGB(0, 0, 255)},
                      {24, 24, RGB(255, 255, 255)}, {7, 16, RGB(255, 255, 255)}, {16, 24, RGB(255, 255, 255)},
                      {16, 16, RGB(0, 0, 255)}};
  for (const auto& p : pixels) EXPECT_EQ(canvas.Pixel(p.X, p.Y), p.Colour) << p.X << "," << p.Y;
  DestroyIcon(icon);
}

TEST_F(ImageFileIconTest, UnreadableFilesGiveNoIcon) {
  std::vector<uint8_t> truncated = SolidBitmapFile(64, 64, 1, 2, 3);
  // Cut to 60 bytes, the file keeps its header but loses most of its pixels, and that must give no
  // icon.
  truncated.resize(60);
  EXPECT_EQ(ImageFileIcon(Write("truncated.bmp", truncated), 32, 32), nullptr);
  EXPECT_EQ(
      ImageFileIcon(Write("text.png", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}), 32, 32),
      nullptr);
  EXPECT_EQ(ImageFileIcon(folder_.Path("missing.png"), 32, 32), nullptr);
  EXPECT_EQ(ImageFileIcon("", 32, 32), nullptr);
}

}  // namespace
}  // namespace tarvolin
