/*
 * Runs one indexing pass on its own thread and writes a new catalog through a TCatalogBuilder. Run
 * begins the builder, calls Body and reports start, end and errors to the main window. Body adds
 * the scheduled tasks and walks each root folder recursively, then sorts and packs the postings
 * unless stopped. Files met by the walk become TFileJob records in pending_. Outside background
 * mode, workers describe these while the walk goes on, and AddDescribed adds them strictly in walk
 * order, waiting when the front job is unfinished. Control Panel files, declined jobs and every
 * file of a background run are described on this thread by describer_.
 */
#include "engine/IndexingThread.h"

#include <chrono>

#include "core/AnsiText.h"
#include "core/FileStream.h"
#include "engine/Engine.h"
#include "tasks/TaskTable.h"
#include "win/Messages.h"
#include "win/Wait.h"

namespace tarvolin {
namespace {

using TClock = std::chrono::steady_clock;

// Adds the time from its creation to its end to a total.
class TStopwatch {
 public:
  explicit TStopwatch(double& total) : total_(total), start_(TClock::now()) {}
  // Seconds from a steady clock, so changes to the system clock do not distort the totals.
  ~TStopwatch() { total_ += std::chrono::duration<double>(TClock::now() - start_).count(); }

 private:
  double& total_;
  TClock::time_point start_;
};

const char* const StoppedStatus = "The indexing has been stopped.";
const char* const CompleteStatus = "The indexing is complete.";
const char* const FullStatus =
    "The indexing is complete, but the catalog reached its size limit of 512 MB: the files found after that "
    "were not indexed.";

}  // namespace

// Each walked folder's own name is compared with these without regard to case, at any depth.
const char* const TIndexingThread::ExcludedFolders[] = {"ServicePackFiles",
                                                        "Temporary Internet Files",
                                                        "Cookies",
                                                        "Cache",
                                                        "Temp",
                                                        "Tmp",
                                                        "Winsxs",
                                                        "GameExplorer",
                                                        "i386"};

TIndexingThread::TIndexingThread(TSearchEngine& engine, int mode, std::vector<std::string> roots,
                                 std::string pluginFolder)
    : engine_(engine),
      window_(engine.MainWindow()),
      folder_(engine.DataFolder()),
      mode_(mode),
      roots_(roots.empty() ? FixedDrives() : std::move(roots)),
      plugins_(pluginFolder),
      // A run that keeps out of the user's way leaves the other core alone.
      builder_(folder_, MaxCatalogSize, Background() ? 1 : 2) {
  // The thread starts once every member it uses exists. If CreateThread fails, thread_ stays empty
  // and the destructor skips the wait.
  thread_.Reset(CreateThread(nullptr, 0, ThreadEntry, this, 0, nullptr));
}

TIndexingThread::~TIndexingThread() {
  // The thread may be waiting for the main window (messages it sends):
  // serve those while waiting, or both would wait forever.
  if (thread_) win::WaitServingMessages(thread_.Get());
  // The builder is closed only after the thread has ended, since the thread writes to it until
  // then.
  builder_.Close();
  // Files handed over for the swap are the swap's, whatever happened since.
  if (Stopped() && !handedOver_) TCatalogBuilder::DeleteTemporaryFiles(folder_);
}

std::vector<std::string> TIndexingThread::FixedDrives() {
  std::vector<std::string> drives;
  // Drive letters A and B are not looked at.
  for (char letter = 'C'; letter <= 'Z'; ++letter) {
    std::string root = std::string(1, letter) + ":\\";
    if (GetDriveTypeA(root.c_str()) == DRIVE_FIXED) drives.push_back(root);
  }
  return drives;
}

DWORD WINAPI TIndexingThread::ThreadEntry(void* self) {
  static_cast<TIndexingThread*>(self)->Run();
  return 0;
}

void TIndexingThread::Run() {
  // SendMessageA returns only once the main window has handled the message, which is why the
  // destructor serves messages while it waits.
  SendMessageA(window_, WM_INDEXING_STARTED, 0, 0);
  if (Background()) SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_IDLE);
  std::string error;
  try {
    builder_.Begin();
  } catch (const std::exception& e) {
    // A left-over catalog that cannot be deleted ends the run at once; the
    // main window learns of its end as after every other error.
    SendMessageA(window_, WM_INDEXING_ENDED, 0, 0);
    auto info = std::make_unique<TApplicationInfo>();
    info->Text = e.what();
    PostApplicationInfo(window_, WM_INDEXING_ERROR, std::move(info));
    return;
  }
  bool complete = false;
  // COM is initialised only after Begin succeeded, so the early return above has nothing to
  // release.
  HRESULT com = CoInitialize(nullptr);
  try {
    Body();
    complete = true;
  } catch (const std::exception& e) {
    error = e.what();
  } catch (...) {
    error = "The indexing failed.";
  }
  // Close runs after a failed Body too. Its own error is reported only when Body raised none, and
  // a failed close rules out the swap.
  try {
    builder_.Close();
  } catch (const std::exception& e) {
    if (error.empty()) error = e.what();
    complete = false;
  }
  DropPending();  // after an error
  // Only a complete, error-free, unstopped run asks for the swap. handedOver_ then keeps the
  // destructor from deleting the temporary files.
  if (complete && error.empty() && !Stopped()) handedOver_ = engine_.RequestReload(*this);
  // describer_ holds this thread's shell-link objects, so it is released before CoUninitialize.
  describer_.reset();
  if (SUCCEEDED(com)) CoUninitialize();
  SendMessageA(window_, WM_INDEXING_ENDED, 0, 0);
  if (!error.empty()) {
    auto info = std::make_unique<TApplicationInfo>();
    info->Text = error;
    PostApplicationInfo(window_, WM_INDEXING_ERROR, std::move(info));
  }
}

void TIndexingThread::Body() {
  describer_ = std::make_unique<TFileDescriber>(plugins_);
  // A background run gets no workers, so each of its files is described on this thread.
  if (!Background()) workers_ = std::make_unique<TDescribeWorkers>(plugins_, DescribeWorkerCount, stopped_);

  int count = LoadTasks(folder_);
  for (int i = 0; i < count; ++i) {
    std::string name, description, command;
    if (!GetTask(i, name, description, command)) continue;
    TCatalogEntry entry;
    // Cut to the field, a command would run something else: leave it out.
    if (command.size() >= sizeof entry.Path) continue;
    // Name holds the task name upper-cased, while the indexed text keeps its original case, one
    // field per line.
    SetField(entry.Name, AnsiUpperCase(name));
    SetField(entry.Path, command);
    SetField(entry.Description, description);
    Add(entry, itTask, name + "\n" + description + "\n" + command);
  }
  FreeTasks();

  for (const std::string& root : roots_) {
    // Add sets full_ when the builder refuses an entry, and the walk stops at the next check.
    if (Stopped() || full_) break;
    WalkFolder(root);
  }
  // With all set, AddDescribed waits for each pending job in turn; it stops early on a stop or a
  // full catalog.
  AddDescribed(true);
  DropPending();
  if (Stopped()) {
    ShowStatus(StoppedStatus);
    PostFinalStatus(StoppedStatus);
    builder_.SortPostings([] { return true; });  // only closes the raw pairs
    return;
  }
  if (ShowsProgress()) ShowStatus("Sorting indexes.");
  {
    TStopwatch watch(times_.Sort);
    // Sorting and packing are given Stopped to poll, so a stop takes effect inside them.
    builder_.SortPostings([this] { return Stopped(); });
  }
  if (!Stopped()) {
    TStopwatch watch(times_.Pack);
    builder_.PackPostings([this] { return Stopped(); },
                          [this](const std::string& status) {
                            if (ShowsProgress()) ShowStatus(status);
                          },
                          [this] {
                            // In a background run, each call of this callback sleeps a
                            // millisecond.
                            if (Background()) Sleep(1);
                          });
  }
  if (Stopped()) {  // no swap follows
    ShowStatus(StoppedStatus);
    PostFinalStatus(StoppedStatus);
    return;
  }
  // A run that shows no progress posts no final status when it completes.
  if (ShowsProgress()) {
    const char* status = full_ ? FullStatus : CompleteStatus;
    ShowStatus(status);
    PostFinalStatus(status);
  }
}

void TIndexingThread::WalkFolder(const std::string& folder) {
  WIN32_FIND_DATAA found;
  win::TFindHandle search;
  {
    TStopwatch watch(times_.Walk);
    // folder must end in a backslash, as drive roots and the recursive calls below do.
    search.Reset(FindFirstFileA((folder + "*.*").c_str(), &found));
  }
  if (!search) return;
  do {
    if (Stopped() || full_) break;
    const std::string name = found.cFileName;
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
      IndexFile(folder, name, found.dwFileAttributes);
    } else if (WalksInto(name, found.dwFileAttributes, found.dwReserved0)) {
      // The text is sent only when progress_ says it is due; otherwise it is kept, and
      // PollProgress at a later file may send it.
      if (ShowsProgress()) ShowProgress("Indexing " + folder + name);
      WalkFolder(folder + name + "\\");
    }
  } while (FindNext(search.Get(), found));
}

bool TIndexingThread::FindNext(HANDLE search, WIN32_FIND_DATAA& found) {
  TStopwatch watch(times_.Walk);
  return FindNextFileA(search, &found) != 0;
}

bool TIndexingThread::WalksInto(const std::string& name, DWORD attributes, DWORD reparseTag) {
  if (name == "." || name == "..") return false;
  // Junctions, links and mount points lead into folders walked already, or
  // round in circles. Other reparse points (a cloud-synced Desktop's
  // placeholder folders) hold the user's own files.
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) && IsReparseTagNameSurrogate(reparseTag)) return false;
  for (const char* excluded : ExcludedFolders)
    if (lstrcmpiA(name.c_str(), excluded) == 0) return false;
  return true;
}

void TIndexingThread::IndexFile(const std::string& folder, const std::string& name, DWORD attributes) {
  ++times_.Files;
  PollProgress();
  TFileJob job;
  job.Folder = folder;
  job.Name = name;
  job.Attributes = attributes;
  // A Control Panel file is queued but not submitted, so AddDescribed reads its applets here in
  // walk order.
  job.Applets = AnsiLowerCase(ExtractFileExt(name)) == ".cpl";
  if (!workers_) {
    job.State = TFileJob::Declined;
    AddFile(job);
    return;
  }
  // pending_ must keep earlier jobs at their addresses as it grows, since the workers hold
  // pointers to them.
  pending_.push_back(std::move(job));
  if (!pending_.back().Applets) workers_->Submit(pending_.back());
  AddDescribed(false);
}

void TIndexingThread::AddDescribed(bool all) {
  while (!pending_.empty() && !Stopped() && !full_) {
    TFileJob& job = pending_.front();
    if (!job.Applets && !workers_->Done(job)) {
      // Without all, an unfinished front job is waited for only once MaxPending jobs are pending,
      // which bounds how far the walk runs ahead. Later jobs are never added before it, so entries
      // keep walk order.
      if (!all && pending_.size() < MaxPending) return;
      TStopwatch watch(times_.Describe);
      workers_->Wait(job);
    }
    AddFile(job);
    pending_.pop_front();
  }
}

void TIndexingThread::DropPending() {
  // The workers are joined before the jobs they may point to are freed.
  workers_.reset();
  pending_.clear();
}

void TIndexingThread::AddFile(TFileJob& job) {
  const std::string path = job.Folder + job.Name;
  if (job.Applets) {
    IndexApplets(path);
    return;
  }
  // A declined job is described now, on this thread, the same way a worker would.
  if (job.State == TFileJob::Declined) {
    TStopwatch watch(times_.Describe);
    job.Indexed =
        describer_->DescribeFile(job.Folder, job.Name, job.Attributes, job.ItemType, job.Description);
  }
  if (!job.Indexed) return;
  // Pause sleeps 10 ms per indexed file in a background run.
  Pause();
  TCatalogEntry entry;
  SetField(entry.Path, path);
  SetField(entry.Description, job.Description);
  // A file is indexed by its description, then its path, one per line.
  Add(entry, job.ItemType, job.Description + "\n" + path);
}

void TIndexingThread::IndexApplets(const std::string& path) {
  std::vector<TAppletRecord> applets;
  {
    TStopwatch watch(times_.Describe);
    EnumerateApplets(folder_, path, window_, applets);
  }
  for (const TAppletRecord& applet : applets) {
    TCatalogEntry entry;
    SetField(entry.Name, applet.Name);
    SetField(entry.Path, applet.Path);
    SetField(entry.Description, applet.Description);
    Add(entry, itApplet,
        FieldText(entry.Name) + "\n" + FieldText(entry.Description) + "\n" + FieldText(entry.Path));
  }
}

bool TIndexingThread::Add(const TCatalogEntry& entry, int itemType, const std::string& text) {
  TStopwatch watch(times_.Add);
  if (builder_.AddEntry(entry, itemType, text)) {
    ++times_.Entries;
    return true;
  }
  full_ = true;  // record ids cannot address more: stop the walk, keep what there is
  return false;
}

void TIndexingThread::ShowStatus(const std::string& text) {
  // Any kept progress text is dropped so that it cannot arrive after this status.
  progress_.Drop();
  // SendMessageA returns only after the window has handled the message, so a pointer into the
  // local string can travel in lParam.
  SendMessageA(window_, WM_INDEXING_PROGRESS, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void TIndexingThread::ShowProgress(std::string text) {
  if (auto due = progress_.Offer(std::move(text), GetTickCount64())) ShowStatus(*due);
}

void TIndexingThread::PollProgress() {
  if (!progress_.HasKept()) return;
  if (auto due = progress_.Poll(GetTickCount64())) ShowStatus(*due);
}

void TIndexingThread::PostFinalStatus(const std::string& text) {
  // The progress line is cleared before the final status is posted, with the run's mode in lParam.
  ShowStatus("");
  auto info = std::make_unique<TApplicationInfo>();
  info->Text = text;
  PostApplicationInfo(window_, WM_INDEXING_STATUS, std::move(info), mode_);
}

void TIndexingThread::Pause() {
  if (Background()) Sleep(10);
}

}  // namespace tarvolin
