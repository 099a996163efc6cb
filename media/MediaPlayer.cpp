#include "media/MediaPlayer.h"

#include <commctrl.h>
#include <evcode.h>
#include <uuids.h>

#include "media/PlayList.h"
#include "media/PreviewWindow.h"
#include "win/Messages.h"
#include "win/Text.h"

using Microsoft::WRL::ComPtr;

namespace tarvolin::media {
namespace {

constexpr char ClassName[] = "TMediaPlayerForm";
constexpr DWORD Style = WS_POPUP | WS_CAPTION | WS_THICKFRAME;
constexpr DWORD ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;

// Every filter out of the graph, each disconnected first, so that the next
// file starts from an empty graph.
void RemoveAllFilters(IGraphBuilder* graph) noexcept {
  if (!graph) return;
  ComPtr<IEnumFilters> filters;
  if (FAILED(graph->EnumFilters(&filters))) return;
  ComPtr<IBaseFilter> filter;
  while (filters->Next(1, filter.ReleaseAndGetAddressOf(), nullptr) == S_OK) {
    ComPtr<IEnumPins> pins;
    if (SUCCEEDED(filter->EnumPins(&pins))) {
      ComPtr<IPin> pin;
      while (pins->Next(1, pin.ReleaseAndGetAddressOf(), nullptr) == S_OK) {
        ComPtr<IPin> peer;
        if (SUCCEEDED(pin->ConnectedTo(&peer)) && peer) {
          graph->Disconnect(peer.Get());
          graph->Disconnect(pin.Get());
        }
      }
    }
    graph->RemoveFilter(filter.Get());
    filters->Reset();  // the enumeration is stale once the graph changed
  }
}

bool IsConnected(IBaseFilter* filter) noexcept {
  ComPtr<IEnumPins> pins;
  if (FAILED(filter->EnumPins(&pins))) return false;
  ComPtr<IPin> pin, peer;
  while (pins->Next(1, pin.ReleaseAndGetAddressOf(), nullptr) == S_OK)
    if (SUCCEEDED(pin->ConnectedTo(peer.ReleaseAndGetAddressOf())) && peer) return true;
  return false;
}

// Polls the graph until it reaches `state`, serving what other threads
// send meanwhile; gives up after some seconds rather than hang the closing.
void WaitForState(IMediaControl* control, HRESULT changed, OAFilterState state) noexcept {
  if (changed == S_OK) return;
  OAFilterState now = -1;
  for (int polls = 0; polls < 100; ++polls) {
    HRESULT result = control->GetState(50, &now);
    if (FAILED(result) || now == state) return;
    MSG message;
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
}

// MinGW's headers give some of the graph's interfaces no __uuidof, so they
// are asked for by their interface ids.
template <typename Interface>
bool Query(IUnknown* source, REFIID id, ComPtr<Interface>& target) noexcept {
  return SUCCEEDED(source->QueryInterface(id, reinterpret_cast<void**>(target.ReleaseAndGetAddressOf())));
}

SIZE OuterSize(int clientWidth, int clientHeight) noexcept {
  RECT rect{0, 0, clientWidth, clientHeight};
  AdjustWindowRectEx(&rect, Style, FALSE, ExStyle);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace

TMediaPlayerForm::TMediaPlayerForm(std::string fileName, HWND notifyWindow, int anchorY, int imageSize)
    : fileName_(std::move(fileName)), notify_(notifyWindow), anchorY_(anchorY), imageSize_(imageSize) {}

TMediaPlayerForm* TMediaPlayerForm::Open(HWND owner, const std::string& fileName, HWND notifyWindow,
                                         int leftX, int anchorY, int imageSize, bool& created) {
  MediaPlayerActive = true;
  created = true;
  auto* form = new TMediaPlayerForm(fileName, notifyWindow, anchorY, imageSize);
  if (!CreatePreviewWindow(*form, ClassName, Style, ExStyle, owner, leftX, anchorY)) {
    delete form;
    MediaPlayerActive = false;
    return nullptr;
  }
  if (!form->Start()) form->View().Post(WM_CLOSE);
  return form;
}

bool TMediaPlayerForm::Start() {
  HWND tip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, TTS_ALWAYSTIP, 0, 0, 0, 0, Handle(),
                             nullptr, GetModuleHandleA(nullptr), nullptr);
  TOOLINFOA tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = Handle();
  tool.uId = reinterpret_cast<UINT_PTR>(Handle());
  tool.lpszText = const_cast<char*>("Double Click to toggle between window and full screen");
  if (tip) SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));

  if (!IsMediaFile(fileName_)) return false;
  size_t slash = fileName_.find_last_of("\\/:");
  View().SetText(slash == std::string::npos ? fileName_ : fileName_.substr(slash + 1));
  TPlayList(fileName_).LoadFiles(playList_);
  if (playList_.empty()) {
    failure_ = "no files in the playlist";
    return false;
  }
  if (FAILED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&graph_)))) {
    failure_ = "graph interface not available";
    return false;
  }
  Query(graph_.Get(), IID_IMediaControl, control_);
  Query(graph_.Get(), IID_IMediaSeeking, seeking_);
  Query(graph_.Get(), IID_IMediaEventEx, events_);
  Query(graph_.Get(), IID_IVideoWindow, videoWindow_);
  return PlayCurrent();
}

bool TMediaPlayerForm::PlayCurrent() {
  failure_.clear();
  if (!graph_ || !control_ || !seeking_ || !events_ || !videoWindow_) return false;
  control_->Stop();
  RemoveAllFilters(graph_.Get());
  // The graph takes the filters it holds first. The plain GDI renderer shows
  // video on any display, where the default mixing renderer needs Direct3D
  // surfaces that remote and virtual displays may not have.
  ComPtr<IBaseFilter> renderer;
  if (SUCCEEDED(CoCreateInstance(CLSID_VideoRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                 reinterpret_cast<void**>(renderer.GetAddressOf())))) {
    // Its window belongs to the player from the start, so that it never
    // shows as a window of its own.
    if (ComPtr<IVideoWindow> window; Query(renderer.Get(), IID_IVideoWindow, window)) {
      window->put_Owner(reinterpret_cast<OAHWND>(Handle()));
      window->put_WindowStyle(WS_CHILD | WS_CLIPSIBLINGS);
    }
    graph_->AddFilter(renderer.Get(), L"Video Renderer");
  }
  if (FAILED(graph_->RenderFile(win::WideFromAnsi(playList_[current_]).c_str(), nullptr))) {
    failure_ = "could not render the file";
    return false;
  }
  if (renderer && !IsConnected(renderer.Get())) graph_->RemoveFilter(renderer.Get());  // a file without video
  SizeToVideo();
  events_->SetNotifyFlags(0);
  events_->SetNotifyWindow(reinterpret_cast<OAHWND>(Handle()), WM_PLAYER_GRAPH_EVENT, 0);
  LONGLONG start = 0;
  if (FAILED(seeking_->SetPositions(&start, AM_SEEKING_AbsolutePositioning, nullptr,
                                    AM_SEEKING_NoPositioning))) {
    failure_ = "could not seek";
    return false;
  }
  if (FAILED(control_->Run())) {
    failure_ = "failed to run";
    return false;
  }
  PostMessageA(notify_, WM_PLAYER_STARTED, 0, 0);
  return true;
}

// A file with video gets the window sized to the preview; one without keeps
// the window at nothing, so that audio plays unseen.
void TMediaPlayerForm::SizeToVideo() {
  hasVideo_ = SUCCEEDED(videoWindow_->put_MessageDrain(reinterpret_cast<OAHWND>(Handle())));
  SIZE client{0, 0};
  if (hasVideo_) {
    videoWindow_->put_Owner(reinterpret_cast<OAHWND>(Handle()));
    videoWindow_->put_WindowStyle(WS_CHILD | WS_CLIPSIBLINGS);
    TSize video;
    if (ComPtr<IBasicVideo> basic; Query(graph_.Get(), IID_IBasicVideo, basic)) {
      long width = 0, height = 0;
      if (SUCCEEDED(basic->get_SourceWidth(&width)) && SUCCEEDED(basic->get_SourceHeight(&height)))
        video = {static_cast<int>(width), static_cast<int>(height)};
    }
    video = FitVideo(video, PreviewSide(imageSize_));
    client = {video.Width, video.Height};
    videoWindow_->SetWindowPosition(0, 0, client.cx, client.cy);
  }
  SIZE outer = client.cy == 0 ? SIZE{0, 0} : OuterSize(client.cx, client.cy);
  RECT bounds = View().Bounds();
  int top = PreviewTop(anchorY_, outer.cy, GetSystemMetrics(SM_CYSCREEN));
  SetWindowPos(Handle(), HWND_TOPMOST, bounds.left, top, outer.cx, outer.cy,
               SWP_NOACTIVATE | (hasVideo_ ? SWP_SHOWWINDOW : 0));
}

void TMediaPlayerForm::GraphEvents() {
  if (!events_) return;
  long code = 0;
  LONG_PTR first = 0, second = 0;
  while (events_ && events_->GetEvent(&code, &first, &second, 0) == S_OK) {
    events_->FreeEventParams(code, first, second);
    if (code != EC_COMPLETE && code != EC_USERABORT && code != EC_ERRORABORT &&
        code != EC_STREAM_ERROR_STOPPED)
      continue;
    if (current_ + 1 >= playList_.size()) {
      PostMessageA(notify_, WM_PLAYER_ENDED, 0, 0);
      View().Post(WM_CLOSE);
      return;
    }
    ++current_;
    // A later file that fails leaves the player open and silent.
    if (!PlayCurrent()) return;
  }
}

void TMediaPlayerForm::ToggleFullScreen() {
  if (!hasVideo_) return;
  int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
  RECT bounds = View().Bounds();
  if (bounds.right - bounds.left != screenWidth) {
    savedBounds_ = bounds;
    View().Move(0, 0, screenWidth, screenHeight);
    videoWindow_->SetWindowPosition(0, 0, screenWidth, screenHeight);
  } else {
    View().Move(savedBounds_.left, savedBounds_.top, savedBounds_.right - savedBounds_.left,
                savedBounds_.bottom - savedBounds_.top);
  }
}

void TMediaPlayerForm::OnSize(UINT, int width, int height) {
  if (hasVideo_ && videoWindow_) videoWindow_->SetWindowPosition(0, 0, width, height);
}

LRESULT TMediaPlayerForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PLAYER_GRAPH_EVENT: GraphEvents(); return 0;
    case WM_PLAYER_PAUSE:
      if (control_) control_->Pause();
      return 0;
    case WM_PLAYER_RESUME:
      if (control_) control_->Run();
      return 0;
    case WM_LBUTTONDBLCLK: ToggleFullScreen(); return 0;
    case WM_SETCURSOR: SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_HAND))); return TRUE;
    case WM_GETMINMAXINFO:
      // Sound alone plays in a window of no size at all, caption or not.
      reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = {0, 0};
      return 0;
    case WM_CLOSE:
      Shutdown();
      DestroyWindow(Handle());  // the form is gone after this
      return 0;
  }
  return TWindow::HandleMessage(message, wParam, lParam);
}

// Pause, then stop, each awaited, before the graph is taken apart; a graph
// released while running may still call into the window.
void TMediaPlayerForm::Shutdown() noexcept {
  if (control_) {
    WaitForState(control_.Get(), control_->Pause(), State_Paused);
    WaitForState(control_.Get(), control_->Stop(), State_Stopped);
    control_.Reset();
  }
  if (videoWindow_) {
    videoWindow_->put_Visible(0);
    videoWindow_->put_Owner(0);
    videoWindow_.Reset();
  }
  if (events_) events_->SetNotifyWindow(0, 0, 0);
  seeking_.Reset();
  events_.Reset();
  RemoveAllFilters(graph_.Get());
  graph_.Reset();
  playList_.clear();
}

void TMediaPlayerForm::OnDestroy() {
  Shutdown();
  MSG message;
  while (PeekMessageA(&message, Handle(), WM_PLAYER_GRAPH_EVENT, WM_PLAYER_GRAPH_EVENT, PM_REMOVE)) {
  }
  if (MediaPlayerForm == Handle()) MediaPlayerForm = nullptr;
  MediaPlayerActive = false;
}

}  // namespace tarvolin::media
