// The thread that runs queries. Its mailbox holds one user request: a newer
// one replaces a request not yet taken, and raises the abort flag so that
// the request being run stops at its next entry. Only the latest query is
// worked on however fast the user types. A reload (the swap-in of a finished
// indexing run) waits beside it: no user request replaces it, and it is run
// before the user request that waits with it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/SearchCore.h"

namespace tarvolin {

struct TSearchThreadHooks {
  std::function<void()> Started;  // first thing on the thread (the shell wants COM there)
  std::function<void()> Ending;   // last thing on the thread
  std::function<void()> Reload;   // runs a reload; the core's ReloadCatalog when empty
};

class TSearchThread {
 public:
  // Starts running at once. The core must outlive the thread.
  explicit TSearchThread(TSearchCore& core, TSearchThreadHooks hooks = {});
  // Stops the thread and waits for it.
  ~TSearchThread();
  TSearchThread(const TSearchThread&) = delete;
  TSearchThread& operator=(const TSearchThread&) = delete;

  void Search(TSearchRequest request);
  void RequestReload();
  // Asks the thread to end after the request it runs; requests still
  // waiting are dropped.
  void Terminate();
  // True while no request is waiting or running.
  bool Idle();

 private:
  void Run() noexcept;

  TSearchCore& core_;
  TSearchThreadHooks hooks_;
  std::atomic<bool> abort_{false};
  std::mutex lock_;  // guards the mailbox and the flags below
  std::condition_variable wake_;
  std::optional<TSearchRequest> request_;
  bool reloadPending_ = false;
  bool busy_ = false;
  bool terminated_ = false;
  std::thread thread_;
};

}  // namespace tarvolin
