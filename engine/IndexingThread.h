// One indexing run on its own thread: the built-in tasks, then every fixed
// drive folder by folder, into the temporary files of a TCatalogBuilder;
// then sorting and packing, and a request to the engine to swap the new
// files in. Progress and the outcome go to the main window.
#pragma once

#include <windows.h>

#include <atomic>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/ProgressThrottle.h"
#include "engine/CatalogBuilder.h"
#include "engine/Describe.h"
#include "engine/DescribeWorkers.h"
#include "engine/IndexingRun.h"
#include "win/Handles.h"
#include "win/Messages.h"

namespace tarvolin {

class TSearchEngine;

class TIndexingThread : public TIndexingRun {
 public:
  static const char* const ExcludedFolders[];

  // Starts at once. roots: the folders to walk, each with a trailing
  // backslash; empty means every fixed drive.
  TIndexingThread(TSearchEngine& engine, int mode, std::vector<std::string> roots = {},
                  std::string pluginFolder = TPlugins::DefaultFolder());
  // Waits for the thread, serving the messages it sends meanwhile; a stopped
  // run's temporary files are deleted.
  ~TIndexingThread() override;

  void Terminate() override { stopped_ = true; }

  // Where a run's time went, in seconds; read once the run has ended.
  struct TTimes {
    double Walk = 0, Describe = 0, Add = 0, Sort = 0, Pack = 0;
    int Files = 0;    // files met by the walk
    int Entries = 0;  // entries added to the catalog
  };
  const TTimes& Times() const noexcept { return times_; }

  static std::vector<std::string> FixedDrives();
  // Whether the walk enters a folder of this name, attributes and reparse tag.
  static bool WalksInto(const std::string& name, DWORD attributes, DWORD reparseTag);

 private:
  static DWORD WINAPI ThreadEntry(void* self);
  void Run();
  void Body();
  void WalkFolder(const std::string& folder);
  bool FindNext(HANDLE search, WIN32_FIND_DATAA& found);
  void IndexFile(const std::string& folder, const std::string& name, DWORD attributes);
  // Adds the files at the head of the line whose descriptions are in; with
  // all, every file of the line, waiting for their descriptions.
  void AddDescribed(bool all);
  void AddFile(TFileJob& job);
  // Joins the workers and forgets the files not added yet.
  void DropPending();
  void IndexApplets(const std::string& path);
  bool Add(const TCatalogEntry& entry, int itemType, const std::string& text);
  // Every status but the folder progress, shown in order: a folder kept
  // back by the throttle is dropped.
  void ShowStatus(const std::string& text);
  // The folder being walked, shown at most once per interval: each shown
  // status waits for the main window.
  void ShowProgress(std::string text);
  void PollProgress();
  void PostFinalStatus(const std::string& text);
  void Pause();
  bool Stopped() const { return stopped_.load(); }
  bool ShowsProgress() const { return mode_ != imScheduled; }
  // Scheduled and normal runs keep out of the user's way: idle priority and
  // pauses. The first build and the fast mode run flat out.
  bool Background() const { return mode_ == imScheduled || mode_ == imNormal; }

  TSearchEngine& engine_;
  HWND window_;
  std::string folder_;
  int mode_;
  std::vector<std::string> roots_;
  TPlugins plugins_;
  TCatalogBuilder builder_;
  std::unique_ptr<TFileDescriber> describer_;  // this thread's own
  // Files met but not yet added, in walk order; the workers describe them
  // meanwhile. Only runs that may use both cores have workers; they spend
  // most of their time waiting for the system (under Wine its server), so
  // there is one more of them than the two cores.
  static constexpr int DescribeWorkerCount = 3;
  static constexpr size_t MaxPending = 1024;
  std::deque<TFileJob> pending_;
  std::unique_ptr<TDescribeWorkers> workers_;
  TProgressThrottle progress_;
  std::atomic<bool> stopped_{false};
  bool handedOver_ = false;  // the engine took the new files for its swap
  bool full_ = false;
  TTimes times_;
  win::THandle thread_;
};

}  // namespace tarvolin
