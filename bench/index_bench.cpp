// Prints the indexing thread's throughput on a folder tree: files met and
// entries added per second, the time spent walking, describing, adding,
// sorting and packing, and the sizes of the catalog it built.
//   index_bench TREE DATAFOLDER
// One fast run walks TREE alone (no drives, no shortcut folders) into
// DATAFOLDER, through the engine as the program starts it on a first build:
// the catalog files already in DATAFOLDER are deleted first, and the new
// cscdb.dat, index.dat and index.ix stay there afterwards.
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/FileStream.h"
#include "engine/Catalog.h"
#include "engine/Engine.h"
#include "engine/IndexingThread.h"
#include "win/Messages.h"
#include "win/Window.h"

using namespace tarvolin;

namespace {

using TClock = std::chrono::steady_clock;

// Small files in KiB, so that they do not read as nothing.
std::string Size(int64_t bytes) {
  char text[32];
  if (bytes < 1048576)
    std::snprintf(text, sizeof text, "%.1f KiB", static_cast<double>(bytes) / 1024.0);
  else
    std::snprintf(text, sizeof text, "%.2f MiB", static_cast<double>(bytes) / 1048576.0);
  return text;
}

int64_t FileSize(const std::string& fileName) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(fileName.c_str(), GetFileExInfoStandard, &data)) return 0;
  return static_cast<int64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
}

// The folder as an absolute path with a trailing backslash.
std::string FullFolder(const std::string& folder) {
  char full[MAX_PATH];
  DWORD n = GetFullPathNameA(folder.c_str(), MAX_PATH, full, nullptr);
  if (n == 0 || n >= MAX_PATH) throw std::runtime_error("invalid folder " + folder);
  std::string path(full, n);
  if (path.back() != '\\') path += '\\';
  return path;
}

// The main window's side of the run: it answers what the indexing thread
// sends, takes every record posted to it, and keeps what the run reports.
class TBenchWindow : public win::TWindow {
 public:
  TBenchWindow() {
    RegisterClass("TarvolinIndexBenchWindow");
    win::TCreateParams params;
    params.ClassName = "TarvolinIndexBenchWindow";
    params.Style = 0;
    params.X = params.Y = params.Width = params.Height = 0;
    params.Parent = HWND_MESSAGE;
    if (!Create(params)) throw std::runtime_error("cannot create the window");
  }
  ~TBenchWindow() override { Destroy(); }

  // Serves messages until the condition holds.
  template <typename Condition>
  void PumpUntil(Condition done) {
    while (!done()) {
      MSG msg;
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
      if (done()) break;
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
  }

  TIndexingThread* run = nullptr;  // the run whose times are read when it ends
  TIndexingThread::TTimes times;
  std::vector<std::string> errors, finalStatus, searchStatus;
  int ended = 0, statuses = 0;
  TClock::time_point started, ending;

 private:
  LRESULT HandleMessage(UINT id, WPARAM wParam, LPARAM lParam) override {
    switch (id) {
      case WM_INDEXING_PROGRESS: ++statuses; return 0;
      case WM_INDEXING_STARTED: started = TClock::now(); return 0;
      case WM_INDEXING_ENDED:
        // The run waits for this answer, so it is still there to be read.
        ending = TClock::now();
        if (run) times = run->Times();
        ++ended;
        return 0;
      case WM_INDEXING_ERROR: errors.push_back(TakeApplicationInfo(wParam)->Text); return 0;
      case WM_INDEXING_STATUS: finalStatus.push_back(TakeApplicationInfo(wParam)->Text); return 0;
      case WM_SEARCH_STATUS: searchStatus.push_back(TakeApplicationInfo(wParam)->Text); return 0;
      case WM_SEARCH_RESULT:
      case WM_SEARCH_SHORTCUT: TakeApplicationInfo(wParam); return 0;
    }
    return win::TWindow::HandleMessage(id, wParam, lParam);
  }
};

void DeleteCatalog(const std::string& folder) {
  using namespace catalog_files;
  for (const char* name :
       {Catalog, Dictionary, Postings, NewCatalog, NewDictionary, NewPostings, SortedPairs, RawPairs})
    if (!DeleteFileIfExists(folder + name)) throw std::runtime_error("cannot delete " + folder + name);
}

void Print(const std::string& tree, const std::string& folder, const TBenchWindow& window, double total) {
  const TIndexingThread::TTimes& t = window.times;
  std::printf("indexing: %s into %s, fast mode\n", tree.c_str(), folder.c_str());
  std::printf(
      "indexing: %d files met, %d entries added (the built-in tasks among them), %d status messages\n",
      t.Files, t.Entries, window.statuses);
  std::printf("total: %.2f s, %.1f files/s, %.1f entries/s (engine start to the new catalog loaded)\n", total,
              t.Files / total, t.Entries / total);
  const double run = std::chrono::duration<double>(window.ending - window.started).count();
  struct {
    const char* name;
    double seconds;
  } phases[] = {{"walk", t.Walk}, {"describe", t.Describe},
                {"add", t.Add},   {"sort", t.Sort},
                {"pack", t.Pack}, {"other", total - (t.Walk + t.Describe + t.Add + t.Sort + t.Pack)}};
  for (const auto& phase : phases)
    std::printf("  %-9s %9.2f s %6.1f %%\n", phase.name, phase.seconds, 100.0 * phase.seconds / total);
  std::printf("  (other: the tasks, status messages, starting and loading; the run itself took %.2f s)\n",
              run);
  using namespace catalog_files;
  int64_t cscdb = FileSize(folder + Catalog), dictionary = FileSize(folder + Dictionary),
          postings = FileSize(folder + Postings);
  std::printf("files: cscdb.dat %s, index.dat %s, index.ix %s, total %s\n", Size(cscdb).c_str(),
              Size(dictionary).c_str(), Size(postings).c_str(), Size(cscdb + dictionary + postings).c_str());
}

int Bench(const std::string& tree, const std::string& folder) {
  DWORD attributes = GetFileAttributesA(tree.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
    throw std::runtime_error("no folder " + tree);
  if (!CreateDirectoryA(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
    throw std::runtime_error("cannot create " + folder);
  // Without a catalog the engine starts a first build at once: that is the
  // run measured.
  DeleteCatalog(folder);

  TBenchWindow window;
  std::atomic<int> runs{0};
  auto factory = [&](TSearchEngine& engine, int) -> std::unique_ptr<TIndexingRun> {
    // Only one run: another one would start if the new catalog were empty.
    if (runs++ > 0) return nullptr;
    auto run = std::make_unique<TIndexingThread>(engine, imFast, std::vector<std::string>{tree});
    window.run = run.get();
    return run;
  };
  const auto start = TClock::now();
  auto engine = std::make_unique<TSearchEngine>(folder, window.Handle(), imNoIcons, 10, factory);
  if (runs == 0 && window.errors.empty()) throw std::runtime_error("the engine started no indexing run");
  // A run that ends with an error keeps its place in the engine, so the
  // error is the end; otherwise the end is the swap of the new files.
  window.PumpUntil([&] {
    return !window.errors.empty() || (window.ended > 0 && !engine->Indexing() && engine->SearchIdle());
  });
  const double total = std::chrono::duration<double>(TClock::now() - start).count();
  engine.reset();
  MSG msg;  // the records still posted are freed by taking them
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);

  for (const std::string& error : window.errors) std::fprintf(stderr, "index_bench: %s\n", error.c_str());
  for (const std::string& status : window.searchStatus)
    std::fprintf(stderr, "index_bench: the engine says: %s\n", status.c_str());
  if (!window.errors.empty()) return 1;
  Print(tree, folder, window, total);
  if (window.finalStatus.empty() || window.finalStatus.back() != "The indexing is complete.") {
    std::fprintf(stderr, "index_bench: the run ended with \"%s\"\n",
                 window.finalStatus.empty() ? "" : window.finalStatus.back().c_str());
    return 1;
  }
  if (!FileExists(folder + catalog_files::Catalog)) {
    std::fprintf(stderr, "index_bench: the new catalog was not swapped in\n");
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: index_bench TREE DATAFOLDER\n");
    return 2;
  }
  try {
    return Bench(FullFolder(argv[1]), FullFolder(argv[2]));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "index_bench: %s\n", e.what());
    return 1;
  }
}
