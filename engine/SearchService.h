// The search core, its thread and the indexing run, and the hand-over
// between them: a finished run asks for its swap, the search thread releases
// the run and swaps the new files in. Once a swap is asked for, a stop leaves
// the run's new files alone and no new run starts until the swap is done.
// Portable, so that the hand-over is tested natively under the thread
// sanitizer; the engine adds the windows.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/IndexingRun.h"
#include "engine/SearchCore.h"
#include "engine/SearchThread.h"

namespace tarvolin {

class TSearchService {
 public:
  // Creates a run; may return null when the run cannot start.
  using TRunFactory = std::function<std::unique_ptr<TIndexingRun>(int mode)>;

  // Opens the live files and starts the search thread. hooks.Reload is the
  // service's own.
  TSearchService(std::string dataFolder, int pageSize, std::vector<std::string> shortcutRoots,
                 TSearchReceiver& receiver, TRunFactory runFactory, TSearchThreadHooks hooks = {});
  // Starts a first run when there is nothing to search; once the owner is
  // ready for a run to call it back.
  void Start() {
    if (firstBuild_) StartIndexing(imFirstBuild);
  }
  // Shuts down (without waiting hooks) unless done already.
  ~TSearchService();
  TSearchService(const TSearchService&) = delete;
  TSearchService& operator=(const TSearchService&) = delete;

  void Search(TSearchRequest request);
  // Asked by a run that has finished its work: true when the swap will
  // follow, false when the run is no longer the engine's (it was stopped).
  // A null run stands for whatever run exists.
  bool RequestReload(const TIndexingRun* run);
  // Does nothing while a run exists or its swap is pending.
  void StartIndexing(int mode);
  // Stops the run and waits for it; a run whose swap is pending is left to
  // the swap.
  void StopIndexing();
  bool Indexing();
  bool SearchIdle() { return thread_->Idle(); }

  // Ends everything: no run starts any more, the run is stopped, the search
  // thread told to end; waitForSearchThread (when given) waits until the
  // thread's Ending hook has run, in a way that keeps the caller's duties
  // (a UI thread serves sent messages), and the thread is joined.
  void Shutdown(const std::function<void()>& waitForSearchThread = {});

 private:
  void Reload();
  std::unique_ptr<TIndexingRun> TakeRun();

  TRunFactory runFactory_;
  std::unique_ptr<TSearchCore> core_;
  std::unique_ptr<TSearchThread> thread_;
  std::mutex lock_;  // the main thread starts and stops runs, the search thread releases them
  std::unique_ptr<TIndexingRun> run_;
  bool firstBuild_ = false;
  bool swapPending_ = false;
  bool shutDown_ = false;
};

}  // namespace tarvolin
