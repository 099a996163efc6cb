// The preview player: a small stay-on-top window that plays a media file, or
// each file of a play list in turn, through a DirectShow filter graph. Video
// shows in the window sized to the preview; audio plays with the window
// invisible. The notify window hears WM_PLAYER_STARTED for every file that
// starts and WM_PLAYER_ENDED when the last one ends, after which the player
// closes. It pauses on WM_PLAYER_PAUSE, runs again on WM_PLAYER_RESUME, and
// toggles full screen on a double click.
#pragma once

#include <windows.h>

#include <control.h>
#include <strmif.h>
#include <wrl/client.h>

#include <string>
#include <vector>

#include "media/Previews.h"
#include "win/Window.h"

namespace tarvolin::media {

class TMediaPlayerForm : public win::TWindow {
 public:
  // Opens a player beside the results: centred vertically on anchorY, its
  // left edge at leftX, sized by the ImageSize setting. `created` becomes
  // true. The player owns itself and is gone when its window is; a file it
  // cannot play closes it at once. Needs COM on the calling (UI) thread.
  static TMediaPlayerForm* Open(HWND owner, const std::string& fileName, HWND notifyWindow, int leftX,
                                int anchorY, int imageSize, bool& created);

  const std::vector<std::string>& PlayList() const noexcept { return playList_; }
  size_t CurrentIndex() const noexcept { return current_; }
  bool HasVideo() const noexcept { return hasVideo_; }
  // Why the last play failed; empty when it did not.
  const std::string& Failure() const noexcept { return failure_; }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnSize(UINT kind, int width, int height) override;
  void OnDestroy() override;
  void OnFinalMessage() override { delete this; }

 private:
  TMediaPlayerForm(std::string fileName, HWND notifyWindow, int anchorY, int imageSize);
  bool Start();
  bool PlayCurrent();
  void SizeToVideo();
  void GraphEvents();
  void ToggleFullScreen();
  void Shutdown() noexcept;

  std::string fileName_;
  HWND notify_;
  int anchorY_;
  int imageSize_;
  std::vector<std::string> playList_;
  size_t current_ = 0;
  bool hasVideo_ = false;
  std::string failure_;
  RECT savedBounds_{};

  Microsoft::WRL::ComPtr<IGraphBuilder> graph_;
  Microsoft::WRL::ComPtr<IMediaControl> control_;
  Microsoft::WRL::ComPtr<IMediaSeeking> seeking_;
  Microsoft::WRL::ComPtr<IMediaEventEx> events_;
  Microsoft::WRL::ComPtr<IVideoWindow> videoWindow_;
};

// The player now open, as the main window keeps it (UI thread only), and
// whether one is open: set when a player is created, cleared when it closes.
inline HWND MediaPlayerForm = nullptr;
inline bool MediaPlayerActive = false;

}  // namespace tarvolin::media
