// Answers queries against the live catalog and index: opens them at start-up,
// runs one request at a time (paging, terms, the seen list, the shortcut
// rule), and swaps in the files of a finished indexing run. Everything it
// reports goes to a TSearchReceiver, so this part runs and is tested without
// windows.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/AAWordParse.h"
#include "core/LPCompress.h"
#include "core/Ternary.h"
#include "engine/ApplicationInfo.h"
#include "engine/Catalog.h"

namespace tarvolin {

class TSearchReceiver {
 public:
  virtual ~TSearchReceiver() = default;
  virtual void ClearResults(bool requestStarts) = 0;
  virtual void RequestStarted() = 0;
  // One accepted entry; entry is what the catalog holds for it; iconMode is
  // the request's.
  virtual void Result(std::unique_ptr<TApplicationInfo> info, const TCatalogEntry& entry, int iconMode) = 0;
  virtual void Status(std::unique_ptr<TApplicationInfo> info) = 0;
  virtual void RequestFinished() = 0;
  // The swap-in failed; the engine answers as if nothing were indexed.
  virtual void ReloadFailed(const std::string& message) = 0;
};

// Request categories and directions as the main window sends them.
constexpr int ReloadCategory = 5;
enum TSearchDirection : int { sdPrevious = 0, sdNew = 1, sdNext = 2 };
extern const char* const EmptyQuery;  // bytes 01 02 03: the search box was emptied

// Icon modes: the results list's ShowIcons value; no icons are fetched at 2.
enum TIconMode : int { imLargeIcons = 0, imSmallIcons = 1, imNoIcons = 2 };

// One user request. Page size and icon mode travel with it, so that a
// changed setting applies to the next search.
struct TSearchRequest {
  std::string Query;
  int Category = 4;
  int Direction = sdNew;
  int PageSize = 10;
  int IconMode = imLargeIcons;
};

class TSearchCore {
 public:
  // pageSize serves the requests given without one.
  TSearchCore(std::string dataFolder, int pageSize, std::vector<std::string> shortcutRoots,
              TSearchReceiver& receiver);
  ~TSearchCore();

  // Opens the live files; true when the catalog is missing or empty and a
  // first indexing run must start. A damaged index is rebuilt the same way;
  // one that cannot be opened for now is tried again at the next search.
  bool Open();
  // Swaps in the new files of a finished run: when all three exist, releases
  // the live files, deletes them and renames the new ones in, then opens
  // them. True when a fresh run must start; after a failed swap that is true
  // only once until a swap succeeds, so that a lasting cause cannot make
  // runs follow each other without end.
  bool ReloadCatalog();
  // Runs when a search finds that the live files, unavailable at first,
  // turned out to need a rebuild.
  void SetIndexingNeeded(std::function<void()> indexingNeeded) {
    indexingNeeded_ = std::move(indexingNeeded);
  }

  void RunSearch(const TSearchRequest& request, const std::atomic<bool>& abort);
  // A request with this core's page size; category ReloadCategory reloads.
  void RunSearch(const std::string& query, int category, int direction, const std::atomic<bool>& abort);
  // The empty query: the results list is cleared and nothing follows.
  void ClearResultsOnly() { receiver_.ClearResults(false); }

  const std::string& DataFolder() const noexcept { return folder_; }

  // Display name of an entry without one: the upper-cased file name of
  // path without its extension.
  static std::string NameFromPath(const std::string& path);
  static bool IsShortcut(const std::string& path);

 private:
  void OnMatch(uint32_t id, int& delivered);
  bool Accept(TCatalogEntry& entry, uint32_t id, TApplicationInfo& info) const;
  bool OpenEmpty();
  bool OpenLater();
  std::unique_ptr<TTernaryTree> EmptyTree() const;
  std::string File(const char* name) const { return folder_ + name; }

  std::string folder_;
  int pageSize_;
  std::vector<std::string> shortcutRoots_;  // upper case, trailing backslash
  TSearchReceiver& receiver_;
  std::function<void()> indexingNeeded_;
  bool indexUnavailable_ = false;  // the live files could not be opened: try again
  bool rebuildAsked_ = false;      // a failed swap asked for a run already

  std::unique_ptr<TTernaryTree> tree_;
  std::unique_ptr<TCompressionStream> catalog_;

  // The request being run.
  const std::atomic<bool>* abort_ = nullptr;
  TWordList terms_;
  std::unordered_set<uint32_t> seen_;
  bool readFailed_ = false;
  int pageCount_ = 0;
  int firstIndex_ = 0;
  int lastDirection_ = sdNew;
  int category_ = 4;
  int iconMode_ = imLargeIcons;
};

}  // namespace tarvolin
