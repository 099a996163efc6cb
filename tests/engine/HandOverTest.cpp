#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "CatalogFixture.h"
#include "core/FileStream.h"
#include "engine/SearchService.h"

namespace tarvolin {
namespace {

using namespace catalog_files;
using test::TEvent;

const TEvent* StatusOf(const std::vector<TEvent>& events) {
  for (const TEvent& e : events)
    if (e.what == "status") return &e;
  return nullptr;
}

// Once a finished run has asked for its swap, a stop (the menu, or exit)
// leaves its new files alone, and no new run starts before the swap is done.
TEST(HandOver, AStopAfterTheSwapWasAskedForKeepsTheNewFiles) {
  test::TTempFolder folder;
  test::BuildCatalog(folder.Path(), test::TestFiles(30, "old"));
  test::SwapInBuiltFiles(folder.Path());
  test::TGatedReceiver receiver;
  std::mutex lock;
  std::condition_variable changed;
  bool asked = false;
  int runs = 0;
  TSearchService* service = nullptr;
  auto factory = [&](int) {
    ++runs;
    return std::make_unique<test::TBuildingRun>(
        folder.Path(), test::TestFiles(3, "fresh"),
        [&](const TIndexingRun* run) { return service->RequestReload(run); },
        [&] {
          std::lock_guard<std::mutex> hold(lock);
          asked = true;
          changed.notify_all();
        });
  };
  TSearchService self(folder.Path(), 10, {}, receiver, factory);
  service = &self;
  self.Start();
  self.Search({"old", 4, sdNew});
  receiver.WaitInside();  // the search thread is busy: the swap waits
  self.StartIndexing(imFast);
  {
    std::unique_lock<std::mutex> hold(lock);
    changed.wait(hold, [&] { return asked; });
  }
  self.StopIndexing();
  self.StartIndexing(imNormal);
  EXPECT_TRUE(self.Indexing());
  for (const char* file : {NewCatalog, NewDictionary, NewPostings})
    EXPECT_TRUE(FileExists(folder.Path(file)));
  receiver.Open();
  ASSERT_TRUE(test::WaitFor([&] { return !self.Indexing() && self.SearchIdle(); }));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(test::CheckLiveFiles(folder.Path()), "");
  receiver.Take();
  self.Search({"fresh", 4, sdNew});
  receiver.WaitForStatuses();
  const auto events = receiver.Take();
  ASSERT_NE(StatusOf(events), nullptr);
  EXPECT_EQ(StatusOf(events)->text, "Results 1 - 3");
}

// A stop before the run asks for its swap wins: the run's request is
// refused, its files are deleted, and the live files stay.
TEST(HandOver, AStopBeforeTheSwapWasAskedForDeletesTheNewFiles) {
  test::TTempFolder folder;
  test::BuildCatalog(folder.Path(), test::TestFiles(30, "old"));
  test::SwapInBuiltFiles(folder.Path());
  const auto liveCatalog = test::ReadFileBytes(folder.Path(Catalog));
  test::TRecordingReceiver receiver;
  std::mutex lock;
  std::condition_variable changed;
  bool building = false, stopped = false;
  TSearchService* service = nullptr;
  auto factory = [&](int) {
    // The run asks for its swap only after the stop has taken it.
    return std::make_unique<test::TBuildingRun>(folder.Path(), test::TestFiles(3, "fresh"),
                                                [&](const TIndexingRun* run) {
                                                  std::unique_lock<std::mutex> hold(lock);
                                                  building = true;
                                                  changed.notify_all();
                                                  changed.wait(hold, [&] { return stopped; });
                                                  hold.unlock();
                                                  return service->RequestReload(run);
                                                });
  };
  TSearchService self(folder.Path(), 10, {}, receiver, factory);
  service = &self;
  self.Start();
  self.StartIndexing(imFast);
  {
    std::unique_lock<std::mutex> hold(lock);
    changed.wait(hold, [&] { return building; });
  }
  std::thread stop([&] { self.StopIndexing(); });
  ASSERT_TRUE(test::WaitFor([&] { return !self.Indexing(); }));  // taken by the stop, which waits for it
  {
    std::lock_guard<std::mutex> hold(lock);
    stopped = true;
    changed.notify_all();
  }
  stop.join();
  ASSERT_TRUE(test::WaitFor([&] { return self.SearchIdle(); }));
  for (const char* file : {NewCatalog, NewDictionary, NewPostings})
    EXPECT_FALSE(FileExists(folder.Path(file)));
  EXPECT_EQ(test::ReadFileBytes(folder.Path(Catalog)), liveCatalog);
  EXPECT_EQ(test::CheckLiveFiles(folder.Path()), "");
}

}  // namespace
}  // namespace tarvolin
