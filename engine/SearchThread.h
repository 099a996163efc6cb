// The thread that runs queries. Its mailbox holds one request: a newer one
// replaces a request not yet taken, and raises the abort flag so that the
// request being run stops at its next entry. Only the latest query is
// worked on however fast the user types.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "engine/SearchCore.h"

namespace tarvolin {

class TSearchThread {
 public:
  // Starts running at once. The core must outlive the thread.
  explicit TSearchThread(TSearchCore& core);
  // Stops the thread and waits for it.
  ~TSearchThread();
  TSearchThread(const TSearchThread&) = delete;
  TSearchThread& operator=(const TSearchThread&) = delete;

  void Search(const std::string& query, int category, int direction);
  // True while no request is waiting or running.
  bool Idle();

 private:
  void Run() noexcept;

  TSearchCore& core_;
  std::atomic<bool> abort_{false};
  std::mutex lock_;  // guards the slot and the flags below
  std::condition_variable wake_;
  std::string query_;
  int category_ = 0;
  int direction_ = 0;
  bool busy_ = false;
  bool terminated_ = false;
  std::thread thread_;
};

}  // namespace tarvolin
