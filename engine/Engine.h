// The search engine as the main window sees it: requests go to the search
// thread, whose results, status lines and progress arrive as posted window
// messages carrying TApplicationInfo records with their icons.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "core/DateTime.h"
#include "engine/ApplicationInfo.h"
#include "engine/IndexingRun.h"
#include "engine/SearchCore.h"
#include "engine/SearchThread.h"

namespace tarvolin {

// Icon modes: the results list's ShowIcons value; no icons are fetched at 2.
enum TIconMode : int { imLargeIcons = 0, imSmallIcons = 1, imNoIcons = 2 };

class TSearchEngine;
using TIndexingFactory = std::function<std::unique_ptr<TIndexingRun>(TSearchEngine& engine, int mode)>;

class TSearchEngine {
 public:
  // Opens the live files; starts a first indexing run when there is nothing
  // to search. indexingFactory creates the runs.
  TSearchEngine(const std::string& dataFolder, HWND mainWindow, int iconMode, int pageSize,
                TIndexingFactory indexingFactory = {});
  // Stops the search thread and any indexing run, waiting for both.
  ~TSearchEngine();
  TSearchEngine(const TSearchEngine&) = delete;
  TSearchEngine& operator=(const TSearchEngine&) = delete;

  // Replaces any request not yet taken and stops the one running.
  // Directions: sdNew, sdNext, sdPrevious; category ReloadCategory swaps in
  // the files of a finished indexing run.
  void Search(const std::string& query, int category, int direction);
  // Does nothing while a run exists.
  void StartIndexing(int mode);
  void StopIndexing();
  bool Indexing();
  // When the next scheduled run is due: the catalog's last change plus the
  // interval, or now plus the interval when there is no catalog.
  TDateTime NextIndexTime(double intervalHours) const;

  const std::string& DataFolder() const noexcept { return folder_; }
  HWND MainWindow() const noexcept { return window_; }
  // True while the search thread has nothing to do (for tests and shutdown).
  bool SearchIdle() { return thread_->Idle(); }

  static std::vector<std::string> ShortcutRoots();

 private:
  class TWindowReceiver;
  void ReleaseIndexer();

  std::string folder_;
  HWND window_;
  TIndexingFactory indexingFactory_;
  std::unique_ptr<TWindowReceiver> receiver_;
  std::unique_ptr<TSearchCore> core_;
  std::unique_ptr<TSearchThread> thread_;
  std::mutex indexerLock_;  // the main thread starts and stops runs, the search thread releases them
  std::unique_ptr<TIndexingRun> indexer_;
};

// A record taken from a message's wParam; frees the record and its icon.
struct TApplicationInfoDeleter {
  void operator()(TApplicationInfo* info) const noexcept;
};
using TApplicationInfoPtr = std::unique_ptr<TApplicationInfo, TApplicationInfoDeleter>;
inline TApplicationInfoPtr TakeApplicationInfo(WPARAM wParam) {
  return TApplicationInfoPtr(reinterpret_cast<TApplicationInfo*>(wParam));
}

// Posts a record; the receiver owns it once posted, else it is freed here.
bool PostApplicationInfo(HWND window, UINT message, std::unique_ptr<TApplicationInfo> info,
                         LPARAM lParam = 0);

}  // namespace tarvolin
