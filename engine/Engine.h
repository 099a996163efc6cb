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
#include "engine/SearchService.h"
#include "win/Handles.h"

namespace tarvolin {

class TSearchEngine;
using TIndexingFactory = std::function<std::unique_ptr<TIndexingRun>(TSearchEngine& engine, int mode)>;

class TSearchEngine {
 public:
  // Opens the live files; starts a first indexing run when there is nothing
  // to search. indexingFactory creates the runs; searchThreadStarted, when
  // given, runs on the search thread once it is ready (for tests).
  TSearchEngine(const std::string& dataFolder, HWND mainWindow, int iconMode, int pageSize,
                TIndexingFactory indexingFactory = {}, std::function<void()> searchThreadStarted = {});
  // Stops the search thread and any indexing run, waiting for both while
  // serving the messages they send to the main window.
  ~TSearchEngine();
  TSearchEngine(const TSearchEngine&) = delete;
  TSearchEngine& operator=(const TSearchEngine&) = delete;

  // Replaces any request not yet taken and stops the one running. Directions:
  // sdNew, sdNext, sdPrevious; category ReloadCategory asks for the swap-in
  // of a finished indexing run. Main thread only.
  void Search(const std::string& query, int category, int direction);
  // The page size and icon mode of the searches to come (the settings
  // changed). Main thread only.
  void SetResultsDisplay(int pageSize, int iconMode) noexcept {
    pageSize_ = pageSize;
    iconMode_ = iconMode;
  }
  // Asked by a run that has finished: true when its swap will follow.
  bool RequestReload(const TIndexingRun& run) { return service_->RequestReload(&run); }
  // Does nothing while a run exists or its swap is pending.
  void StartIndexing(int mode) { service_->StartIndexing(mode); }
  void StopIndexing() { service_->StopIndexing(); }
  bool Indexing() { return service_->Indexing(); }
  // When the next scheduled run is due: the catalog's last change plus the
  // interval, or now plus the interval when there is no catalog.
  TDateTime NextIndexTime(double intervalHours) const;

  const std::string& DataFolder() const noexcept { return folder_; }
  HWND MainWindow() const noexcept { return window_; }
  // True while the search thread has nothing to do (for tests and shutdown).
  bool SearchIdle() { return service_->SearchIdle(); }

  static std::vector<std::string> ShortcutRoots();

 private:
  class TWindowReceiver;

  std::string folder_;
  HWND window_;
  int pageSize_, iconMode_;
  std::unique_ptr<TWindowReceiver> receiver_;
  win::THandle searchThreadEnded_;
  std::unique_ptr<TSearchService> service_;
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
