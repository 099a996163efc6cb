#include "engine/SearchService.h"

namespace tarvolin {

TSearchService::TSearchService(std::string dataFolder, int pageSize, std::vector<std::string> shortcutRoots,
                               TSearchReceiver& receiver, TRunFactory runFactory, TSearchThreadHooks hooks)
    : runFactory_(std::move(runFactory)) {
  core_ = std::make_unique<TSearchCore>(std::move(dataFolder), pageSize, std::move(shortcutRoots), receiver);
  core_->SetIndexingNeeded([this] { StartIndexing(imFirstBuild); });
  firstBuild_ = core_->Open();
  hooks.Reload = [this] { Reload(); };
  thread_ = std::make_unique<TSearchThread>(*core_, std::move(hooks));
}

TSearchService::~TSearchService() {
  Shutdown();
}

void TSearchService::Search(TSearchRequest request) {
  if (request.Category == ReloadCategory)
    RequestReload(nullptr);
  else
    thread_->Search(std::move(request));
}

bool TSearchService::RequestReload(const TIndexingRun* run) {
  std::lock_guard<std::mutex> hold(lock_);
  if (swapPending_ || shutDown_ || (run && run_.get() != run)) return false;
  swapPending_ = true;
  thread_->RequestReload();
  return true;
}

void TSearchService::StartIndexing(int mode) {
  std::lock_guard<std::mutex> hold(lock_);
  if (run_ || swapPending_ || shutDown_) return;
  run_ = runFactory_(mode);
}

void TSearchService::StopIndexing() {
  std::unique_ptr<TIndexingRun> run;
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (swapPending_) return;
    run = std::move(run_);
    // Under the lock: a run that asks for its swap from now on is refused.
    if (run) run->Terminate();
  }
}  // the run is released here, which waits for its thread

bool TSearchService::Indexing() {
  std::lock_guard<std::mutex> hold(lock_);
  return run_ != nullptr || swapPending_;
}

std::unique_ptr<TIndexingRun> TSearchService::TakeRun() {
  std::lock_guard<std::mutex> hold(lock_);
  return std::move(run_);
}

// On the search thread. Releasing the run waits for its last steps and
// closes its files; only then can they be renamed.
void TSearchService::Reload() {
  TakeRun().reset();
  bool runNeeded = core_->ReloadCatalog();
  {
    std::lock_guard<std::mutex> hold(lock_);
    swapPending_ = false;
  }
  if (runNeeded) StartIndexing(imFirstBuild);
}

void TSearchService::Shutdown(const std::function<void()>& waitForSearchThread) {
  if (!thread_) return;
  {
    std::lock_guard<std::mutex> hold(lock_);
    shutDown_ = true;
  }
  StopIndexing();
  thread_->Terminate();
  if (waitForSearchThread) waitForSearchThread();
  thread_.reset();
  // A run whose swap was asked for but never taken keeps its new files for
  // nothing; the next run replaces them.
  TakeRun().reset();
  core_.reset();
}

}  // namespace tarvolin
