// Builds catalogs through the real builder and records what a search
// reports, for the engine's tests.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "engine/CatalogBuilder.h"
#include "engine/SearchCore.h"

namespace tarvolin::test {

struct TTestEntry {
  int type;
  std::string name;  // empty for files and shortcuts
  std::string path;
  std::string description;
};

// Indexes the entries as the indexing run does (tasks by name, description
// and command; everything else by description and path) into the new-file
// names of folder, with the builder's threads.
void BuildCatalog(const std::string& folder, const std::vector<TTestEntry>& entries, int threads = 1);

struct TEvent {
  std::string what;  // "clear0", "clear1", "started", "result", "status", "finished", "reload-failed"
  std::string text;
  int kind = 0;
  TApplicationInfo info;
};

class TRecordingReceiver : public TSearchReceiver {
 public:
  void ClearResults(bool requestStarts) override { Add(requestStarts ? "clear1" : "clear0"); }
  void RequestStarted() override { Add("started"); }
  void Result(std::unique_ptr<TApplicationInfo> info, const TCatalogEntry&) override { Add("result", *info); }
  void Status(std::unique_ptr<TApplicationInfo> info) override { Add("status", *info); }
  void RequestFinished() override { Add("finished"); }
  void ReloadFailed(const std::string& message) override { Add("reload-failed").text = message; }

  std::vector<TEvent> Take();
  // The texts of the results, in order.
  std::vector<std::string> Results() const;
  const TApplicationInfo* LastStatus() const;

 private:
  TEvent& Add(const std::string& what, const TApplicationInfo& info = {});
  std::vector<TEvent> events_;
};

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
