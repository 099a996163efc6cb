// Compresses batches of catalog entries on the calling thread and on one
// worker beside it: level-9 compression is most of what building a catalog
// costs, and each entry's block depends on that entry alone. The blocks are
// the same bytes whichever thread makes them; the builder writes them in order.
#pragma once

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/LPCompress.h"
#include "engine/Catalog.h"

namespace tarvolin {

class TCatalogCompressor {
 public:
  struct TItem {
    TCatalogEntry Entry;
    int ItemType = 0;
    std::string Text;
    std::vector<unsigned char> Block;  // as TCompressionStream writes it
    std::exception_ptr Error;          // instead of the block
  };

  TCatalogCompressor();
  // Stops and joins the worker.
  ~TCatalogCompressor();
  TCatalogCompressor(const TCatalogCompressor&) = delete;
  TCatalogCompressor& operator=(const TCatalogCompressor&) = delete;

  // The worker begins on the first count items, which stay untouched by
  // the caller until Finish.
  void Start(std::vector<TItem>& items, size_t count);
  // Compresses what the worker has not taken, then waits for the rest.
  void Finish();

 private:
  void Compress(TBlockCompressor& compressor) noexcept;
  void Work() noexcept;

  std::vector<TItem>* items_ = nullptr;
  size_t count_ = 0;
  std::atomic<size_t> next_{0};
  TBlockCompressor own_, workers_;
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  bool working_ = false, quit_ = false;
  std::atomic<bool> workerGone_{false};
  std::thread worker_;  // last: it starts once everything it uses exists
};

}  // namespace tarvolin
