/*
 * Connects the search service to the main window. TWindowReceiver turns each report of the search
 * core into a posted message, fetching result icons first on the search thread. Each
 * TApplicationInfo record is owned, once taken from a message, by a deleter that also destroys its
 * icon. The constructor wraps the indexing factory so that a failing run becomes an error message.
 * It also hooks the search thread to hold COM for its life and to set an event when it ends, then
 * starts the service. The destructor waits on that event while serving window messages.
 */
#include "engine/Engine.h"

#include <shlobj.h>

#include "core/FileStream.h"
#include "engine/IndexingThread.h"
#include "engine/ResultIcons.h"
#include "win/Messages.h"
#include "win/PostedRecord.h"
#include "win/Wait.h"

namespace tarvolin {

void TApplicationInfoDeleter::operator()(TApplicationInfo* info) const noexcept {
  if (info && info->Icon) DestroyIcon(static_cast<HICON>(info->Icon));
  delete info;
}

bool PostApplicationInfo(HWND window, UINT message, std::unique_ptr<TApplicationInfo> info, LPARAM lParam) {
  // Should the post fail, the record goes with its icon.
  return win::PostRecord(window, message, TApplicationInfoPtr(info.release()), lParam);
}

// Reports of the search core as messages to the main window; runs on the
// search thread, which also fetches the icons.
class TSearchEngine::TWindowReceiver : public TSearchReceiver {
 public:
  TWindowReceiver(HWND window, std::string dataFolder) : window_(window), folder_(std::move(dataFolder)) {}

  void ClearResults(bool requestStarts) override {
    PostMessageA(window_, WM_SEARCH_CLEAR, 0, requestStarts ? 1 : 0);
  }
  void RequestStarted() override { PostMessageA(window_, WM_SEARCH_STARTED, 0, 0); }
  void Result(std::unique_ptr<TApplicationInfo> info, const TCatalogEntry& entry, int iconMode) override {
    std::string path = FieldText(entry.Path);
    // Icons are fetched only for icon modes below imNoIcons. This happens here on the search
    // thread before the post, so the main window receives a finished record.
    if (iconMode < imNoIcons) info->Icon = ResultIcon(info->Kind, path, folder_);
    // The entry's path chooses between the shortcut message and the result message.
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
  std::string folder_;
};

TSearchEngine::TSearchEngine(const std::string& dataFolder, HWND mainWindow, int iconMode, int pageSize,
                             TIndexingFactory indexingFactory, std::function<void()> searchThreadStarted)
    : folder_(dataFolder), window_(mainWindow), pageSize_(pageSize), iconMode_(iconMode) {
  if (!indexingFactory)
    indexingFactory = [](TSearchEngine& engine, int mode) {
      return std::make_unique<TIndexingThread>(engine, mode);
    };
  // The wrapper catches what the factory throws, posts its text as an indexing error and returns
  // null in place of a run.
  auto runFactory = [this, factory = std::move(indexingFactory)](int mode) -> std::unique_ptr<TIndexingRun> {
    try {
      return factory(*this, mode);
    } catch (const std::exception& e) {
      auto info = std::make_unique<TApplicationInfo>();
      info->Text = e.what();
      PostApplicationInfo(window_, WM_INDEXING_ERROR, std::move(info));
      return nullptr;
    }
  };
  // The event is manual-reset and starts unsignalled. The Ending hook sets it and the destructor
  // waits on it, and it stays set for any later wait.
  searchThreadEnded_.Reset(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  if (!searchThreadEnded_) throw std::runtime_error("Cannot create an event.");
  // The search thread fetches shell icons: COM for its whole life.
  auto com = std::make_shared<HRESULT>(E_FAIL);
  TSearchThreadHooks hooks;
  hooks.Started = [com, started = std::move(searchThreadStarted)] {
    *com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (started) started();
  };
  hooks.Ending = [com, ended = searchThreadEnded_.Get()] {
    if (SUCCEEDED(*com)) CoUninitialize();
    SetEvent(ended);
  };
  // The receiver exists before the service that is given a reference to it. By declaration order
  // the service is destroyed before the event and the receiver.
  receiver_ = std::make_unique<TWindowReceiver>(mainWindow, folder_);
  service_ = std::make_unique<TSearchService>(folder_, pageSize, ShortcutRoots(), *receiver_,
                                              std::move(runFactory), std::move(hooks));
  service_->Start();
}

TSearchEngine::~TSearchEngine() {
  // The search thread may be waiting for an indexing run that waits for
  // the main window (the messages a run sends): serve those meanwhile.
  service_->Shutdown([this] { win::WaitServingMessages(searchThreadEnded_.Get()); });
}

void TSearchEngine::Search(const std::string& query, int category, int direction) {
  // Page size and icon mode are read at each request, so SetResultsDisplay affects only searches
  // made after it.
  service_->Search(TSearchRequest{query, category, direction, pageSize_, iconMode_});
}

namespace {

TDateTime LocalDateTime(const SYSTEMTIME& t) {
  return EncodeDateTime(t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds);
}

std::string SpecialFolder(int csidl) {
  char path[MAX_PATH] = {};
  // An empty string stands for a folder the system cannot give; any other result ends in a
  // backslash.
  if (FAILED(SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path)) || !path[0]) return {};
  std::string folder(path);
  if (folder.back() != '\\') folder += '\\';
  return folder;
}

std::string ParentFolder(const std::string& folder) {
  if (folder.size() < 2) return {};
  // The search starts before the trailing backslash: "C:\Users\Public\Desktop\" gives
  // "C:\Users\Public\", while "C:\" finds no earlier backslash and gives an empty string.
  size_t at = folder.find_last_of('\\', folder.size() - 2);
  return at == std::string::npos ? std::string() : folder.substr(0, at + 1);
}

}  // namespace

TDateTime TSearchEngine::NextIndexTime(double intervalHours) const {
  SYSTEMTIME time;
  WIN32_FILE_ATTRIBUTE_DATA data;
  FILETIME local;
  std::string catalog = folder_ + catalog_files::Catalog;
  // The catalog's write time is turned into local time, to match GetLocalTime below. The interval
  // is added as a fraction of a day, so 12 hours add 0.5.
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
  // The root is the parent of each desktop folder, which takes in that profile's other folders
  // beside it. A folder the system cannot give adds no root.
  for (int csidl : {CSIDL_COMMON_DESKTOPDIRECTORY, CSIDL_DESKTOPDIRECTORY}) {
    std::string parent = ParentFolder(SpecialFolder(csidl));
    if (!parent.empty()) roots.push_back(parent);
  }
  OSVERSIONINFOA version{};
  version.dwOSVersionInfoSize = sizeof version;
  // The all-users application data folder is added only when the reported major version is 6 or
  // more.
  if (GetVersionExA(&version) && version.dwMajorVersion >= 6) {
    std::string appData = SpecialFolder(CSIDL_COMMON_APPDATA);
    if (!appData.empty()) roots.push_back(appData);
  }
  return roots;
}

}  // namespace tarvolin
