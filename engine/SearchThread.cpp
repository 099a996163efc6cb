#include "engine/SearchThread.h"

#include <chrono>

namespace tarvolin {

TSearchThread::TSearchThread(TSearchCore& core) : core_(core), thread_([this] { Run(); }) {}

TSearchThread::~TSearchThread() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    terminated_ = true;
    abort_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void TSearchThread::Search(const std::string& query, int category, int direction) {
  {
    // Raised under the lock, so that it cannot be cleared by the taking of
    // an older request after this one was stored.
    std::lock_guard<std::mutex> hold(lock_);
    abort_ = true;
    query_ = query;
    category_ = category;
    direction_ = direction;
  }
  wake_.notify_all();
}

bool TSearchThread::Idle() {
  std::lock_guard<std::mutex> hold(lock_);
  return query_.empty() && !busy_;
}

void TSearchThread::Run() noexcept {
  std::unique_lock<std::mutex> hold(lock_);
  while (!terminated_) {
    // A request wakes the thread at once; the timeout only bounds how long
    // a lost wake-up could delay one.
    wake_.wait_for(hold, std::chrono::milliseconds(50), [this] { return terminated_ || !query_.empty(); });
    if (terminated_) break;
    if (query_.empty()) continue;
    std::string query = std::move(query_);
    query_.clear();
    int category = category_, direction = direction_;
    abort_ = false;
    busy_ = true;
    hold.unlock();
    try {
      if (query == EmptyQuery)
        core_.ClearResultsOnly();
      else
        core_.RunSearch(query, category, direction, abort_);
    } catch (...) {
      // Nothing may end this thread but the engine: a failed request is
      // simply over.
    }
    hold.lock();
    busy_ = false;
  }
}

}  // namespace tarvolin
