// The image preview: a borderless stay-on-top window beside the results that
// shows a picture scaled to the preview size, playing an animation once. It
// closes as soon as another window becomes active or the pointer moves onto
// it. The picture is drawn by its TImageThread; the window only places
// itself and paints the frames it is handed.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "media/ImageThread.h"
#include "media/Previews.h"
#include "win/Window.h"

namespace tarvolin::media {

class TImagePlayerForm : public win::TWindow {
 public:
  // Opens a preview of fileName centred vertically on anchorY with its left
  // edge at leftX, sized by the ImageSize setting. The preview owns itself;
  // nobody needs to keep it.
  static TImagePlayerForm* Open(HWND owner, const std::string& fileName, int leftX, int anchorY,
                                int imageSize);

  // Called after each frame is shown (for the tests that time animations).
  std::function<void(const TImageFrame&)> FrameShown;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool OnPaint(HDC dc, const RECT& update) override;
  void OnDestroy() override;
  void OnFinalMessage() override { delete this; }

 private:
  explicit TImagePlayerForm(int anchorY) : anchorY_(anchorY) {}
  void ShowFrame(std::unique_ptr<TImageFrame> frame);

  int anchorY_;
  int lastHeight_ = 0;
  std::unique_ptr<TImageFrame> frame_;
  std::unique_ptr<TImageThread> thread_;
};

}  // namespace tarvolin::media
