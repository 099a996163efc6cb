// The image preview's worker: it decodes the picture through GDI+, scales
// each frame to the preview and hands it to the preview window as a posted
// TImageFrame. Animated pictures play once with their own frame delays. The
// worker never touches the window: the window sizes, places and paints.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "media/Previews.h"
#include "win/Handles.h"

namespace tarvolin::media {

// One drawn frame, owned by whoever holds it: the worker until the post
// succeeds, then the window.
struct TImageFrame {
  TSize Size;
  std::vector<uint32_t> Pixels;  // top-down rows of 0x00RRGGBB
  ULONGLONG Ticks = 0;           // when the worker handed it over
};

class TImageThread {
 public:
  // Starts drawing fileName for `form`, scaled to fit box.
  TImageThread(HWND form, std::string fileName, TSize box);
  // Terminates and waits.
  ~TImageThread();
  TImageThread(const TImageThread&) = delete;
  TImageThread& operator=(const TImageThread&) = delete;

  // Asks the worker to stop and waits for it, serving sent messages.
  void Terminate() noexcept;
  bool Running() const noexcept { return thread_.Valid(); }

 private:
  static unsigned __stdcall Entry(void* self) noexcept;
  void Execute();
  // False when the worker was asked to stop meanwhile.
  bool Pause(DWORD milliseconds) noexcept;
  bool Hand(std::unique_ptr<TImageFrame> frame) noexcept;

  HWND form_;
  std::string fileName_;
  TSize box_;
  win::THandle stop_;
  win::THandle thread_;
};

}  // namespace tarvolin::media
