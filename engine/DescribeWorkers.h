// Describing files is most of what an indexing run costs: under Wine every
// file's header and type go through the system. Workers describe the files
// the walk hands them while the walk goes on; the run adds the entries in
// the order it met the files, so the catalog is the one a run without
// workers writes.
#pragma once

#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Catalog.h"
#include "engine/Describe.h"

namespace tarvolin {

// What describing files needs on one thread: its own shell-link object
// (COM initialised there) and its own memory of extensions.
class TFileDescriber {
 public:
  // Raises "Cannot create the shell link object." when it cannot.
  explicit TFileDescriber(const TPlugins& plugins);

  // Whether the file (not a Control Panel file) is indexed; if so its item
  // type and description.
  bool DescribeFile(const std::string& folder, const std::string& name, DWORD attributes, int& itemType,
                    std::string& description);

 private:
  const TPlugins& plugins_;
  TExtensionCache extensions_;
  Microsoft::WRL::ComPtr<IShellLinkA> link_;
  Microsoft::WRL::ComPtr<IPersistFile> linkFile_;
};

// One file met by the walk, and what was learnt about it.
struct TFileJob {
  enum TState { Waiting, Described, Declined };
  std::string Folder, Name;
  DWORD Attributes = 0;
  bool Applets = false;    // a Control Panel file: read in order on the run's thread
  TState State = Waiting;  // Declined: no worker could, the run describes it itself
  bool Indexed = false;
  int ItemType = itFile;
  std::string Description;
};

class TDescribeWorkers {
 public:
  // Workers that end their part when stopped is set.
  TDescribeWorkers(const TPlugins& plugins, int count, const std::atomic<bool>& stopped);
  // Joins the workers; jobs none of them took stay Waiting.
  ~TDescribeWorkers();
  TDescribeWorkers(const TDescribeWorkers&) = delete;
  TDescribeWorkers& operator=(const TDescribeWorkers&) = delete;

  // The job stays where it is until Wait has returned for it.
  void Submit(TFileJob& job);
  // Until the job is described or declined.
  void Wait(TFileJob& job);
  bool Done(const TFileJob& job);

 private:
  void Work() noexcept;

  const TPlugins& plugins_;
  const std::atomic<bool>& stopped_;
  std::mutex mutex_;
  std::condition_variable work_, done_;
  std::deque<TFileJob*> queue_;
  bool quit_ = false;
  int working_ = 0;                   // workers that take jobs
  std::vector<std::thread> threads_;  // last: they start once everything they use exists
};

}  // namespace tarvolin
