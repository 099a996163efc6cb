#include "engine/SearchThread.h"

namespace tarvolin {

TSearchThread::TSearchThread(TSearchCore& core, TSearchThreadHooks hooks)
    : core_(core), hooks_(std::move(hooks)), thread_([this] { Run(); }) {}

TSearchThread::~TSearchThread() {
  Terminate();
  thread_.join();
}

void TSearchThread::Terminate() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    terminated_ = true;
    abort_ = true;
  }
  wake_.notify_all();
}

void TSearchThread::Search(TSearchRequest request) {
  {
    // Raised under the lock, so that it cannot be cleared by the taking of
    // an older request after this one was stored.
    std::lock_guard<std::mutex> hold(lock_);
    abort_ = true;
    request_ = std::move(request);
  }
  wake_.notify_all();
}

void TSearchThread::RequestReload() {
  {
    // The request being run is left to finish: its answer is still wanted.
    std::lock_guard<std::mutex> hold(lock_);
    reloadPending_ = true;
  }
  wake_.notify_all();
}

bool TSearchThread::Idle() {
  std::lock_guard<std::mutex> hold(lock_);
  return !request_ && !reloadPending_ && !busy_;
}

void TSearchThread::Run() noexcept {
  try {
    if (hooks_.Started) hooks_.Started();
  } catch (...) {
  }
  std::unique_lock<std::mutex> hold(lock_);
  while (!terminated_) {
    wake_.wait(hold, [this] { return terminated_ || reloadPending_ || request_; });
    if (terminated_) break;
    std::optional<TSearchRequest> request;
    if (reloadPending_) {
      reloadPending_ = false;
    } else {
      request = std::move(request_);
      request_.reset();
      abort_ = false;
    }
    busy_ = true;
    hold.unlock();
    try {
      if (!request) {
        if (hooks_.Reload)
          hooks_.Reload();
        else
          core_.ReloadCatalog();
      } else if (request->Query == EmptyQuery) {
        core_.ClearResultsOnly();
      } else if (!request->Query.empty()) {
        core_.RunSearch(*request, abort_);
      }
    } catch (...) {
      // Nothing may end this thread but its owner: a failed request is
      // simply over.
    }
    hold.lock();
    busy_ = false;
  }
  hold.unlock();
  try {
    if (hooks_.Ending) hooks_.Ending();
  } catch (...) {
  }
}

}  // namespace tarvolin
