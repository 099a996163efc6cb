#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "CatalogFixture.h"
#include "TestWindow.h"
#include "engine/Engine.h"
#include "win/Messages.h"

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
    thread_ = std::thread([&engine, entries = std::move(entries)] {
      test::BuildCatalog(engine.DataFolder(), entries);
      engine.Search("Update", ReloadCategory, sdNew);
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
      {itProgram, "", "C:\\Windows\\notepad.exe", "Notepad"},
  };
  for (int i = 0; i < 25; ++i)
    entries.push_back({itFile, "", "C:\\Data\\page" + std::to_string(i) + ".txt", "Page"});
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

TEST_F(EngineWindow, PagesTasksAndTheEmptyQuery) {
  auto first = Search("page");
  EXPECT_EQ(first[first.size() - 2].info->Text, "Results 1 - 10");
  EXPECT_TRUE(first[first.size() - 2].info->HasNext());
  auto second = Search("page", sdNext);
  EXPECT_EQ(second[second.size() - 2].info->Text, "Results 11 - 20");
  EXPECT_TRUE(second[second.size() - 2].info->HasPrevious());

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

}  // namespace
}  // namespace tarvolin
