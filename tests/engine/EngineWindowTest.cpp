#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

#include "CatalogFixture.h"
#include "TestWindow.h"
#include "engine/Engine.h"
#include "engine/IndexingThread.h"
#include "win/Messages.h"
#include "win/Wait.h"

namespace tarvolin {
namespace {

using test::TTestEntry;

struct TMessage {
  UINT id;
  LPARAM lParam;
  TApplicationInfoPtr info;
};

// A real window that receives what the engine posts, as the main window does.
class TReceiverWindow : public test::TTestWindow {
 public:
  // Pumps messages until a request has finished (11053) or, for requests
  // that end without one, until the engine is idle and something came.
  std::vector<TMessage> Collect(TSearchEngine& engine, bool untilFinished = true) {
    bool answered = PumpUntil(
        [&] {
          bool finished = !received_.empty() && received_.back().id == WM_SEARCH_FINISHED;
          return untilFinished ? finished : engine.SearchIdle() && !received_.empty();
        },
        20000);
    EXPECT_TRUE(answered) << "no answer from the search thread";
    Sleep(100);  // nothing may follow: collect stragglers too
    PumpPending();
    return std::move(received_);
  }

 protected:
  bool HandleMessage(UINT id, WPARAM wParam, LPARAM lParam, LRESULT&) override {
    if (id < WM_SEARCH_CLEAR || id > WM_SEARCH_STATUS) return false;
    bool carriesInfo = id == WM_SEARCH_SHORTCUT || id == WM_SEARCH_RESULT || id == WM_SEARCH_STATUS;
    received_.push_back({id, lParam, carriesInfo ? TakeApplicationInfo(wParam) : TApplicationInfoPtr()});
    return true;
  }

 private:
  std::vector<TMessage> received_;
};

// Stands in for an indexing run: builds the given catalog on its own thread
// and asks the engine to swap it in, as a finished run does.
class TPreparedRun : public TIndexingRun {
 public:
  TPreparedRun(TSearchEngine& engine, std::vector<TTestEntry> entries) {
    thread_ = std::thread([this, &engine, entries = std::move(entries)] {
      test::BuildCatalog(engine.DataFolder(), entries);
      engine.RequestReload(*this);
    });
  }
  ~TPreparedRun() override { thread_.join(); }
  void Terminate() override {}

 private:
  std::thread thread_;
};

std::vector<TTestEntry> Catalog() {
  std::vector<TTestEntry> entries = {
      {itTask, "EMPTY RECYCLE BIN", "4", "Empty the Recycle Bin"},
      {itProgram, "", "C:\\Windows\\notepad.exe", "Notepad Note"},    // keys note and notepad
      {itProgram, "", "C:\\Games\\Notepad.lnk", "Notepad shortcut"},  // outside the roots
      {itFile, "", "C:\\Docs\\README", "Read me first"},
      {itFile, "", "C:\\Backup\\archive.tar.gz", "Backup"},
      {itFile, "", "C:\\Docs\\budget plan.xls", "Spreadsheet"},
  };
  for (int i = 0; i < 25; ++i)
    entries.push_back({itFile, "", "C:\\Data\\page" + std::to_string(i) + ".txt", "Text Document"});
  for (int i = 0; i < 20; ++i)
    entries.push_back({itFile, "", "C:\\Data\\twenty" + std::to_string(i) + ".txt", "Text Document"});
  // A shortcut in the all-users application data folder, one of the roots.
  for (const std::string& root : TSearchEngine::ShortcutRoots())
    entries.push_back({itProgram, "", root + "Notepad.lnk", "Notepad shortcut"});
  return entries;
}

class EngineWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = std::make_unique<TSearchEngine>(folder_.Path(), window_.Handle(), imLargeIcons, 10,
                                              [this](TSearchEngine& engine, int mode) {
                                                modes_.push_back(mode);
                                                return std::make_unique<TPreparedRun>(engine, Catalog());
                                              });
    // The first build runs at once on an empty folder; wait for its swap.
    for (int i = 0; i < 1000 && (engine_->Indexing() || !engine_->SearchIdle()); ++i) Sleep(20);
  }

  std::vector<TMessage> Search(const std::string& query, int direction = sdNew, int category = 4) {
    engine_->Search(query, category, direction);
    return window_.Collect(*engine_);
  }

  test::TTempFolder folder_;
  TReceiverWindow window_;
  std::vector<int> modes_;
  std::unique_ptr<TSearchEngine> engine_;
};

TEST_F(EngineWindow, FirstBuildThenResultsArriveAsMessages) {
  EXPECT_EQ(modes_, std::vector<int>{imFirstBuild});
  ASSERT_FALSE(engine_->Indexing());

  auto messages = Search("notepad");
  ASSERT_GE(messages.size(), 5u);
  EXPECT_EQ(messages[0].id, WM_SEARCH_CLEAR);
  EXPECT_EQ(messages[0].lParam, 1);
  EXPECT_EQ(messages[1].id, WM_SEARCH_STARTED);
  int results = 0, shortcuts = 0;
  for (const TMessage& m : messages) {
    if (m.id != WM_SEARCH_RESULT && m.id != WM_SEARCH_SHORTCUT) continue;
    (m.id == WM_SEARCH_SHORTCUT ? shortcuts : results)++;
    EXPECT_NE(m.info->Icon, nullptr) << m.info->Text;
    EXPECT_NE(m.info->Text.find("NOTEPAD"), std::string::npos);
  }
  EXPECT_EQ(results, 1);
  EXPECT_EQ(shortcuts, static_cast<int>(TSearchEngine::ShortcutRoots().size()));
  const TMessage& status = messages[messages.size() - 2];
  EXPECT_EQ(status.id, WM_SEARCH_STATUS);
  EXPECT_EQ(status.info->Kind, -1);
  EXPECT_EQ(status.info->Text, "Results 1 - " + std::to_string(results + shortcuts));
  EXPECT_EQ(messages.back().id, WM_SEARCH_FINISHED);
}

// The status line of a request, as the main window gets it.
const TApplicationInfo& Status(const std::vector<TMessage>& messages) {
  for (const TMessage& m : messages)
    if (m.id == WM_SEARCH_STATUS) return *m.info;
  static TApplicationInfo none;
  ADD_FAILURE() << "no status line";
  return none;
}

std::vector<std::string> Names(const std::vector<TMessage>& messages) {
  std::vector<std::string> names;
  for (const TMessage& m : messages)
    if (m.id == WM_SEARCH_RESULT || m.id == WM_SEARCH_SHORTCUT)
      names.push_back(m.info->Text.substr(0, m.info->Text.find('\r')));
  return names;
}

TEST_F(EngineWindow, PagesTasksAndTheEmptyQuery) {
  struct TStep {
    const char* query;
    int direction;
    const char* status;
    bool hasNext, hasPrevious;
  };
  const TStep steps[] = {
      {"page", sdNew, "Results 1 - 10", true, false},
      {"page", sdNext, "Results 11 - 20", true, true},
      {"page", sdNext, "Results 21 - 25", false, true},
      {"page", sdPrevious, "Results 11 - 20", true, true},
      {"page", sdPrevious, "Results 1 - 10", true, false},
      {"page", sdNext, "Results 11 - 20", true, true},
      {"twenty", sdNew, "Results 1 - 10", true, false},
      {"twenty", sdNext, "Results 11 - 20", true, true},
      {"twenty", sdNext, "0 matches found", false, true},
      {"absent", sdNew, "0 matches found", false, false},
      {"\"plan budget\"", sdNew, "0 matches found", false, false},
      {"\"budget plan\"", sdNew, "Results 1 - 1", false, false},
  };
  for (const TStep& step : steps) {
    const auto messages = Search(step.query, step.direction);
    const TApplicationInfo& status = Status(messages);
    EXPECT_EQ(status.Text, step.status) << step.query;
    EXPECT_EQ(status.HasNext(), step.hasNext) << step.query << " " << step.status;
    EXPECT_EQ(status.HasPrevious(), step.hasPrevious) << step.query << " " << step.status;
  }

  EXPECT_EQ(Names(Search("readme")), std::vector<std::string>{"README"});
  EXPECT_EQ(Names(Search("archive")), std::vector<std::string>{"ARCHIVE.TAR"});
  // Reached through note and notepad, shown once; the shortcut outside the
  // profile folders never.
  auto note = Names(Search("note", sdNew, 0));
  EXPECT_EQ(std::count(note.begin(), note.end(), "NOTEPAD"),
            1 + static_cast<long>(TSearchEngine::ShortcutRoots().size()));

  auto task = Search("recycle", sdNew, 2);
  ASSERT_EQ(task.size(), 5u);
  EXPECT_EQ(task[2].id, WM_SEARCH_RESULT);
  EXPECT_EQ(task[2].info->Text, "EMPTY RECYCLE BIN\r\nEmpty the Recycle Bin\r\nFunction");
  EXPECT_EQ(task[2].info->Command, "4");

  engine_->Search(EmptyQuery, 4, sdNew);
  auto cleared = window_.Collect(*engine_, false);
  ASSERT_EQ(cleared.size(), 1u);
  EXPECT_EQ(cleared[0].id, WM_SEARCH_CLEAR);
  EXPECT_EQ(cleared[0].lParam, 0);
}

TEST_F(EngineWindow, ChangedPageSizeAndIconModeApplyToTheNextSearch) {
  engine_->SetResultsDisplay(5, imNoIcons);
  auto small = Search("page");
  EXPECT_EQ(Status(small).Text, "Results 1 - 5");
  for (const TMessage& m : small) {
    if (m.id != WM_SEARCH_RESULT) continue;
    EXPECT_EQ(m.info->Icon, nullptr);
  }
  engine_->SetResultsDisplay(10, imLargeIcons);
  auto large = Search("page");
  EXPECT_EQ(Status(large).Text, "Results 1 - 10");
  for (const TMessage& m : large) {
    if (m.id != WM_SEARCH_RESULT) continue;
    EXPECT_NE(m.info->Icon, nullptr);
  }
}

TEST_F(EngineWindow, NextIndexTimeFollowsTheCatalog) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  ASSERT_TRUE(GetFileAttributesExA((folder_.Path() + "cscdb.dat").c_str(), GetFileExInfoStandard, &data));
  FILETIME local;
  SYSTEMTIME t;
  FileTimeToLocalFileTime(&data.ftLastWriteTime, &local);
  FileTimeToSystemTime(&local, &t);
  TDateTime written =
      EncodeDateTime(t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds);
  EXPECT_NEAR(engine_->NextIndexTime(6), written + 0.25, 1e-6);
}

// A first build that has not finished yet.
class TPendingRun : public TIndexingRun {
 public:
  void Terminate() override {}
};

TEST(EngineWindowFirstBuild, SearchesWaitForTheFirstIndex) {
  test::TTempFolder folder;
  TReceiverWindow window;
  TSearchEngine engine(folder.Path(), window.Handle(), imLargeIcons, 10,
                       [](TSearchEngine&, int) { return std::make_unique<TPendingRun>(); });
  EXPECT_TRUE(engine.Indexing());
  engine.Search("anything", 4, sdNew);
  auto messages = window.Collect(engine, false);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].id, WM_SEARCH_STATUS);
  EXPECT_EQ(messages[0].info->Text, "Indexing is in progress, please wait ...");
  EXPECT_FALSE(messages[0].info->HasNext());
  EXPECT_FALSE(messages[0].info->HasPrevious());
}

// The search thread fetches shell icons, which want COM on the calling
// thread: it is there from the thread's start.
TEST(EngineWindowThreads, TheSearchThreadHasCom) {
  test::TTempFolder folder;
  TReceiverWindow window;
  std::atomic<HRESULT> again{E_FAIL};
  {
    TSearchEngine engine(
        folder.Path(), window.Handle(), imLargeIcons, 10,
        [](TSearchEngine&, int) { return std::make_unique<TPendingRun>(); },
        [&] {
          HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
          if (SUCCEEDED(hr)) CoUninitialize();
          again = hr;
        });
    ASSERT_TRUE(window.PumpUntil([&] { return again != E_FAIL; }, 20000));
  }
  EXPECT_EQ(again, S_FALSE);  // initialised already
}

// A run that hands over as the indexing thread does: it asks for its swap
// and sends 11057 last (shows its progress first when the test exits then);
// reached is set at the point of the test.
class THandOverRun : public TIndexingRun {
 public:
  enum TPoint { BeforeRequest, DuringSwap, WhileEnding };

  THandOverRun(TSearchEngine& engine, HANDLE reached, TPoint point)
      : engine_(engine), reached_(reached), point_(point) {
    thread_.Reset(CreateThread(nullptr, 0, Entry, this, 0, nullptr));
  }
  ~THandOverRun() override {
    if (point_ == DuringSwap) SetEvent(reached_);  // the search thread releases the run
    win::WaitServingMessages(thread_.Get());
    if (stopped_ && !handedOver_) TCatalogBuilder::DeleteTemporaryFiles(engine_.DataFolder());
  }
  void Terminate() override { stopped_ = true; }

 private:
  static DWORD WINAPI Entry(void* self) {
    static_cast<THandOverRun*>(self)->Run();
    return 0;
  }
  void Run() {
    HWND window = engine_.MainWindow();
    if (point_ == BeforeRequest) {
      SetEvent(reached_);
      SendMessageA(window, WM_INDEXING_PROGRESS, 0, reinterpret_cast<LPARAM>("Sorting indexes."));
    }
    if (!stopped_) {
      test::BuildCatalog(engine_.DataFolder(), Catalog());
      handedOver_ = engine_.RequestReload(*this);
    }
    if (point_ == WhileEnding) SetEvent(reached_);
    SendMessageA(window, WM_INDEXING_ENDED, 0, 0);
  }

  TSearchEngine& engine_;
  HANDLE reached_;
  TPoint point_;
  std::atomic<bool> stopped_{false};
  bool handedOver_ = false;
  win::THandle thread_;
};

// Ends the process when a wait outlasts its time: a hang fails the test.
class TWatchdog {
 public:
  explicit TWatchdog(DWORD timeoutMs) : done_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
    thread_ = std::thread([this, timeoutMs] {
      if (WaitForSingleObject(done_.Get(), timeoutMs) == WAIT_OBJECT_0) return;
      std::fprintf(stderr, "the engine's shutdown hung\n");
      ExitProcess(3);
    });
  }
  ~TWatchdog() {
    SetEvent(done_.Get());
    thread_.join();
  }

 private:
  win::THandle done_;
  std::thread thread_;
};

// Exit at each point of the hand-over, with the main window not pumping
// (it is busy ending): the engine ends at once, and the live files are
// either the old set or the new one, whole.
TEST(EngineWindowExit, ExitAtEachPointOfTheHandOverEndsAtOnce) {
  for (auto point : {THandOverRun::BeforeRequest, THandOverRun::DuringSwap, THandOverRun::WhileEnding}) {
    test::TTempFolder folder;
    TReceiverWindow window;
    test::BuildCatalog(folder.Path(), test::TestFiles(5, "old"));
    test::SwapInBuiltFiles(folder.Path());
    win::THandle reached(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    auto engine = std::make_unique<TSearchEngine>(
        folder.Path(), window.Handle(), imNoIcons, 10,
        [&](TSearchEngine& e, int) { return std::make_unique<THandOverRun>(e, reached.Get(), point); });
    engine->StartIndexing(imFast);
    ASSERT_EQ(WaitForSingleObject(reached.Get(), 20000), WAIT_OBJECT_0) << point;
    {
      TWatchdog watchdog(10000);
      engine.reset();
    }
    EXPECT_EQ(test::CheckLiveFiles(folder.Path()), "") << point;
    window.PumpPending();
  }
}

// A record whose post fails stays with the sender, which frees it and its icon.
TEST(PostApplicationInfo, AFailedPostFreesTheRecordAndItsIcon) {
  HWND gone = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(gone, nullptr);
  DestroyWindow(gone);
  HICON icon = CopyIcon(LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION)));
  ASSERT_NE(icon, nullptr);
  auto info = std::make_unique<TApplicationInfo>();
  info->Icon = icon;
  EXPECT_FALSE(PostApplicationInfo(gone, WM_SEARCH_STATUS, std::move(info)));
  ICONINFO iconInfo{};
  EXPECT_FALSE(GetIconInfo(icon, &iconInfo));
}

}  // namespace
}  // namespace tarvolin
