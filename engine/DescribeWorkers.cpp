/*
 * Describes walked files on worker threads. TFileDescriber does the work on one thread: shortcuts
 * go to ResolveShortcut, and other files go to Describe only when their extension has an open
 * verb. TDescribeWorkers queues pointers to jobs the caller owns. A worker takes the front job,
 * describes it outside the lock and sets its State under the lock, where Wait and Done read it. A
 * job comes back Declined, for the caller to describe, when no worker runs, when its worker has no
 * describer, when stopped is set or when describing throws.
 */
#include "engine/DescribeWorkers.h"

#include <stdexcept>

#include "core/AnsiText.h"
#include "core/FileStream.h"

namespace tarvolin {

TFileDescriber::TFileDescriber(const TPlugins& plugins) : plugins_(plugins) {
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&link_))) ||
      FAILED(link_.As(&linkFile_)))
    throw std::runtime_error("Cannot create the shell link object.");
}

bool TFileDescriber::DescribeFile(const std::string& folder, const std::string& name, DWORD attributes,
                                  int& itemType, std::string& description) {
  const std::string path = folder + name;
  if (AnsiLowerCase(ExtractFileExt(name)) == ".lnk") {
    std::string target;
    return ResolveShortcut(link_.Get(), linkFile_.Get(), path, plugins_, itemType, description, target,
                           &extensions_);
  }
  // A file whose extension has no open verb is not indexed and not opened. The offline and recall
  // attributes make Describe judge the file by its extension alone.
  return extensions_.HasOpenVerb(name) && Describe(path, plugins_, itemType, description, &extensions_,
                                                   !(attributes & RemoteContentAttributes));
}

TDescribeWorkers::TDescribeWorkers(const TPlugins& plugins, int count, const std::atomic<bool>& stopped)
    : plugins_(plugins), stopped_(stopped) {
  for (int i = 0; i < count; ++i) {
    try {
      // Each thread is started and counted under the lock. A worker that fails at once cannot then
      // bring working_ to zero and decline the queue before the others are counted.
      std::lock_guard<std::mutex> lock(mutex_);
      // If no thread can start, emplace_back throws and working_ is not raised for it.
      threads_.emplace_back([this] { Work(); });
      ++working_;
    } catch (...) {
      break;  // fewer workers; with none, Submit declines every job
    }
  }
}

TDescribeWorkers::~TDescribeWorkers() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  work_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void TDescribeWorkers::Submit(TFileJob& job) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (working_ == 0) {
    job.State = TFileJob::Declined;
    return;
  }
  job.State = TFileJob::Waiting;
  // Only the pointer is queued, so the job must stay at its address while it is Waiting.
  queue_.push_back(&job);
  work_.notify_one();
}

void TDescribeWorkers::Wait(TFileJob& job) {
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [&] { return job.State != TFileJob::Waiting; });
}

bool TDescribeWorkers::Done(const TFileJob& job) {
  std::lock_guard<std::mutex> lock(mutex_);
  return job.State != TFileJob::Waiting;
}

void TDescribeWorkers::Work() noexcept {
  // Each worker has its own apartment and shell-link object; a worker that
  // cannot have them declines its jobs, and the run describes those itself.
  HRESULT com = CoInitialize(nullptr);
  try {
    std::unique_ptr<TFileDescriber> describer;
    try {
      describer = std::make_unique<TFileDescriber>(plugins_);
    } catch (const std::exception&) {
    }
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      work_.wait(lock, [this] { return quit_ || !queue_.empty(); });
      // quit_ is tested before the queue, so jobs still queued when the workers quit are left
      // Waiting.
      if (quit_) break;
      TFileJob& job = *queue_.front();
      queue_.pop_front();
      // Describing runs without the lock so that Submit, Done and the other workers can proceed.
      // Until State changes, only this worker touches the job's other fields.
      lock.unlock();
      TFileJob::TState state = TFileJob::Declined;
      try {
        if (describer && !stopped_.load()) {
          job.Indexed =
              describer->DescribeFile(job.Folder, job.Name, job.Attributes, job.ItemType, job.Description);
          state = TFileJob::Described;
        }
      } catch (...) {
      }
      lock.lock();
      // Setting State under the lock publishes Indexed, ItemType and Description to whoever reads
      // State under the same lock. notify_all lets every waiter recheck its own job.
      job.State = state;
      done_.notify_all();
    }
  } catch (...) {
    // Only waiting can fail here. Without a worker left, the jobs in the
    // queue would never be done: the run describes them itself.
    std::lock_guard<std::mutex> lock(mutex_);
    // Only the last worker to leave declines what is queued; while others remain, they take those
    // jobs.
    if (--working_ == 0) {
      for (TFileJob* job : queue_) job->State = TFileJob::Declined;
      queue_.clear();
      done_.notify_all();
    }
  }
  if (SUCCEEDED(com)) CoUninitialize();
}

}  // namespace tarvolin
