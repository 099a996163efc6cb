// Builds catalogs through the real builder and records what a search
// reports, for the engine's tests.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TempFolder.h"
#include "engine/CatalogBuilder.h"
#include "engine/IndexingRun.h"
#include "engine/SearchCore.h"

namespace tarvolin::test {

struct TTestEntry {
  int type;
  std::string name;  // empty for files and shortcuts
  std::string path;
  std::string description;
};

// Indexes the entries as the indexing run does (tasks and applets by name,
// description and command or path; everything else by description and path)
// into the new-file names of folder.
void BuildCatalog(const std::string& folder, const std::vector<TTestEntry>& entries);
void AddTestEntry(TCatalogBuilder& builder, const TTestEntry& item);
std::vector<TTestEntry> TestFiles(int count, const std::string& word);
// Renames the new files of a build to the live names, as a swap does.
void SwapInBuiltFiles(const std::string& folder);

// The independent check of the live files: every keyword's run lies inside
// index.ix and lists ascending record ids, each the start of a block of
// cscdb.dat, whose blocks follow each other to its end. No index with an
// empty catalog (nothing indexed yet) passes too. Empty when they match,
// else what is wrong.
std::string CheckLiveFiles(const std::string& folder);

struct TEvent {
  std::string what;  // "clear0", "clear1", "started", "result", "status", "finished", "reload-failed"
  std::string text;
  int kind = 0;
  int iconMode = -1;
  TApplicationInfo info;
};

// Records what a search reports; may be fed from another thread.
class TRecordingReceiver : public TSearchReceiver {
 public:
  void ClearResults(bool requestStarts) override { Add(requestStarts ? "clear1" : "clear0"); }
  void RequestStarted() override { Add("started"); }
  void Result(std::unique_ptr<TApplicationInfo> info, const TCatalogEntry&, int iconMode) override {
    Add("result", *info, iconMode);
  }
  void Status(std::unique_ptr<TApplicationInfo> info) override { Add("status", *info); }
  void RequestFinished() override { Add("finished"); }
  void ReloadFailed(const std::string& message) override { Add("reload-failed", {}, -1, message); }

  std::vector<TEvent> Take();
  // The texts of the results, in order.
  std::vector<std::string> Results() const;
  // Waits until count status lines have come.
  void WaitForStatuses(int count = 1);

 private:
  void Add(const std::string& what, const TApplicationInfo& info = {}, int iconMode = -1,
           const std::string& text = {});
  mutable std::mutex lock_;
  std::condition_variable added_;
  std::vector<TEvent> events_;
};

// Holds the first result it gets until opened, so that the request
// delivering it is certainly running while a test acts.
class TGatedReceiver : public TRecordingReceiver {
 public:
  void Result(std::unique_ptr<TApplicationInfo> info, const TCatalogEntry& entry, int iconMode) override;
  void WaitInside();
  void Open();

 private:
  std::mutex gateLock_;
  std::condition_variable changed_;
  bool gateUsed_ = false, inside_ = false, open_ = false;
};

// Stands in for an indexing run: builds the entries with the real builder
// on its own thread, checking for a stop between entries and phases, then
// asks for its swap. Released stopped, it deletes its files unless they
// were handed over, as the indexing thread does.
class TBuildingRun : public TIndexingRun {
 public:
  using TRequestReload = std::function<bool(const TIndexingRun*)>;
  TBuildingRun(std::string folder, std::vector<TTestEntry> entries, TRequestReload requestReload,
               std::function<void()> afterRequest = {});
  ~TBuildingRun() override;
  void Terminate() override { stopped_ = true; }

 private:
  void Run(const std::vector<TTestEntry>& entries);

  std::string folder_;
  TRequestReload requestReload_;
  std::function<void()> afterRequest_;
  std::atomic<bool> stopped_{false};
  bool handedOver_ = false;
  std::thread thread_;
};

// Runs until done() holds, checking every few milliseconds; false after
// timeoutMs.
bool WaitFor(const std::function<bool()>& done, int timeoutMs = 20000);

class TSearchFixture {
 public:
  explicit TSearchFixture(int pageSize = 10, std::vector<std::string> roots = {});
  // Builds the entries and swaps them in, as a finished indexing run does.
  void Index(const std::vector<TTestEntry>& entries);
  // Runs one request and returns what it reported.
  std::vector<TEvent> Search(const std::string& query, int direction = sdNew, int category = 4);

  TTempFolder folder;
  TRecordingReceiver receiver;
  std::unique_ptr<TSearchCore> core;
  std::atomic<bool> abort{false};
};

}  // namespace tarvolin::test
