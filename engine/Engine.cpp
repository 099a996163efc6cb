#include "engine/Engine.h"

#include <shlobj.h>

#include "core/FileStream.h"
#include "engine/IndexingThread.h"
#include "engine/ResultIcons.h"
#include "win/Messages.h"

namespace tarvolin {

void TApplicationInfoDeleter::operator()(TApplicationInfo* info) const noexcept {
  if (info && info->Icon) DestroyIcon(static_cast<HICON>(info->Icon));
  delete info;
}

bool PostApplicationInfo(HWND window, UINT message, std::unique_ptr<TApplicationInfo> info, LPARAM lParam) {
  if (!PostMessageA(window, message, reinterpret_cast<WPARAM>(info.get()), lParam)) {
    TApplicationInfoPtr lost(info.release());
    return false;
  }
  info.release();  // the receiver owns it now
  return true;
}

// Reports of the search core as messages to the main window; runs on the
// search thread, which also fetches the icons.
class TSearchEngine::TWindowReceiver : public TSearchReceiver {
 public:
  TWindowReceiver(HWND window, int iconMode, std::string dataFolder)
      : window_(window), iconMode_(iconMode), folder_(std::move(dataFolder)) {}

  void ClearResults(bool requestStarts) override {
    PostMessageA(window_, WM_SEARCH_CLEAR, 0, requestStarts ? 1 : 0);
  }
  void RequestStarted() override { PostMessageA(window_, WM_SEARCH_STARTED, 0, 0); }
  void Result(std::unique_ptr<TApplicationInfo> info, const TCatalogEntry& entry) override {
    std::string path = FieldText(entry.Path);
    if (iconMode_ < imNoIcons) info->Icon = ResultIcon(info->Kind, path, folder_);
    PostApplicationInfo(window_, TSearchCore::IsShortcut(path) ? WM_SEARCH_SHORTCUT : WM_SEARCH_RESULT,
                        std::move(info));
  }
  void Status(std::unique_ptr<TApplicationInfo> info) override {
    PostApplicationInfo(window_, WM_SEARCH_STATUS, std::move(info));
  }
  void RequestFinished() override { PostMessageA(window_, WM_SEARCH_FINISHED, 0, 0); }
  void ReloadFailed(const std::string& message) override {
    auto status = std::make_unique<TApplicationInfo>();
    status->Text = message;
    PostApplicationInfo(window_, WM_SEARCH_STATUS, std::move(status));
  }

 private:
  HWND window_;
  int iconMode_;
  std::string folder_;
};

TSearchEngine::TSearchEngine(const std::string& dataFolder, HWND mainWindow, int iconMode, int pageSize,
                             TIndexingFactory indexingFactory)
    : folder_(dataFolder), window_(mainWindow), indexingFactory_(std::move(indexingFactory)) {
  if (!indexingFactory_)
    indexingFactory_ = [](TSearchEngine& engine, int mode) {
      return std::make_unique<TIndexingThread>(engine, mode);
    };
  receiver_ = std::make_unique<TWindowReceiver>(mainWindow, iconMode, folder_);
  core_ = std::make_unique<TSearchCore>(folder_, pageSize, ShortcutRoots(), *receiver_);
  core_->SetReloadHooks([this] { ReleaseIndexer(); }, [this] { StartIndexing(imFirstBuild); });
  bool firstBuild = core_->Open();
  thread_ = std::make_unique<TSearchThread>(*core_);
  if (firstBuild) StartIndexing(imFirstBuild);
}

TSearchEngine::~TSearchEngine() {
  // A run may still hand its swap to the search thread, so it ends first; a
  // swap that failed may have started a fresh run, which ends last.
  StopIndexing();
  thread_.reset();
  StopIndexing();
}

void TSearchEngine::Search(const std::string& query, int category, int direction) {
  thread_->Search(query, category, direction);
}

void TSearchEngine::StartIndexing(int mode) {
  std::lock_guard<std::mutex> hold(indexerLock_);
  if (indexer_) return;
  try {
    indexer_ = indexingFactory_(*this, mode);
  } catch (const std::exception& e) {
    auto info = std::make_unique<TApplicationInfo>();
    info->Text = e.what();
    PostApplicationInfo(window_, WM_INDEXING_ERROR, std::move(info));
  }
}

void TSearchEngine::StopIndexing() {
  std::unique_ptr<TIndexingRun> run;
  {
    std::lock_guard<std::mutex> hold(indexerLock_);
    run = std::move(indexer_);
  }
  if (run) run->Terminate();
}

bool TSearchEngine::Indexing() {
  std::lock_guard<std::mutex> hold(indexerLock_);
  return indexer_ != nullptr;
}

// Before a swap: the run that asked for it has finished its work; releasing
// it waits for its thread's last steps and closes its files.
void TSearchEngine::ReleaseIndexer() {
  std::unique_ptr<TIndexingRun> run;
  {
    std::lock_guard<std::mutex> hold(indexerLock_);
    run = std::move(indexer_);
  }
}

namespace {

TDateTime LocalDateTime(const SYSTEMTIME& t) {
  return EncodeDateTime(t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds);
}

std::string SpecialFolder(int csidl) {
  char path[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path)) || !path[0]) return {};
  std::string folder(path);
  if (folder.back() != '\\') folder += '\\';
  return folder;
}

std::string ParentFolder(const std::string& folder) {
  if (folder.size() < 2) return {};
  size_t at = folder.find_last_of('\\', folder.size() - 2);
  return at == std::string::npos ? std::string() : folder.substr(0, at + 1);
}

}  // namespace

TDateTime TSearchEngine::NextIndexTime(double intervalHours) const {
  SYSTEMTIME time;
  WIN32_FILE_ATTRIBUTE_DATA data;
  FILETIME local;
  std::string catalog = folder_ + catalog_files::Catalog;
  if (GetFileAttributesExA(catalog.c_str(), GetFileExInfoStandard, &data) &&
      FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) && FileTimeToSystemTime(&local, &time))
    return LocalDateTime(time) + intervalHours / 24;
  GetLocalTime(&time);
  return LocalDateTime(time) + intervalHours / 24;
}

// Shortcuts are shown only from the profiles' folders (start menus,
// desktops) and, on newer systems, the all-users application data folder.
std::vector<std::string> TSearchEngine::ShortcutRoots() {
  std::vector<std::string> roots;
  for (int csidl : {CSIDL_COMMON_DESKTOPDIRECTORY, CSIDL_DESKTOPDIRECTORY}) {
    std::string parent = ParentFolder(SpecialFolder(csidl));
    if (!parent.empty()) roots.push_back(parent);
  }
  OSVERSIONINFOA version{};
  version.dwOSVersionInfoSize = sizeof version;
  if (GetVersionExA(&version) && version.dwMajorVersion >= 6) {
    std::string appData = SpecialFolder(CSIDL_COMMON_APPDATA);
    if (!appData.empty()) roots.push_back(appData);
  }
  return roots;
}

}  // namespace tarvolin
