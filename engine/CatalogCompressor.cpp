/*
 * Shares one batch between the calling thread and a worker. Start publishes the items and wakes
 * the worker. Both threads then take indexes from the atomic next_, so each item is compressed
 * once, and each thread uses its own TBlockCompressor. Finish helps on the caller and then waits
 * until the worker reports idle or gone. Errors are stored per item, not thrown.
 */
#include "engine/CatalogCompressor.h"

namespace tarvolin {

TCatalogCompressor::TCatalogCompressor() : worker_([this] { Work(); }) {}

TCatalogCompressor::~TCatalogCompressor() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  wake_.notify_one();
  worker_.join();
}

void TCatalogCompressor::Start(std::vector<TItem>& items, size_t count) {
  std::lock_guard<std::mutex> lock(mutex_);
  items_ = &items;
  count_ = count;
  next_ = 0;
  working_ = true;
  wake_.notify_one();
}

void TCatalogCompressor::Finish() {
  Compress(own_);
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait(lock, [this] { return !working_ || workerGone_; });
}

void TCatalogCompressor::Compress(TBlockCompressor& compressor) noexcept {
  // next_++ hands each index to one thread; both stop once it passes count_.
  for (size_t i = next_++; i < count_; i = next_++) {
    TItem& item = (*items_)[i];
    try {
      item.Error = nullptr;
      compressor.Compress(&item.Entry, sizeof item.Entry, item.Block);
    } catch (...) {
      item.Error = std::current_exception();
    }
  }
}

void TCatalogCompressor::Work() noexcept {
  try {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return quit_ || working_; });
      if (quit_) return;
      lock.unlock();
      Compress(workers_);
      lock.lock();
      working_ = false;
      idle_.notify_all();
    }
  } catch (...) {
    // Only waiting can fail here; the caller then compresses alone.
    workerGone_ = true;
    idle_.notify_all();
  }
}

}  // namespace tarvolin
