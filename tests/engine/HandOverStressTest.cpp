// Many rounds of indexing runs finishing while queries arrive, with stops
// and exits at random points. Built natively, and under the thread sanitizer
// by scripts/tsan.sh; TARVOLIN_STRESS_ROUNDS sets the number of rounds.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <thread>

#include "CatalogFixture.h"
#include "engine/SearchService.h"

namespace tarvolin {
namespace {

int Rounds() {
  const char* rounds = std::getenv("TARVOLIN_STRESS_ROUNDS");
  return rounds && std::atoi(rounds) > 0 ? std::atoi(rounds) : 40;
}

// Ends the process when a shutdown outlasts its time: a hang fails the test.
class TWatchdog {
 public:
  TWatchdog() {
    thread_ = std::thread([this] {
      std::unique_lock<std::mutex> hold(lock_);
      if (done_changed_.wait_for(hold, std::chrono::seconds(30), [this] { return done_; })) return;
      std::fprintf(stderr, "the shutdown hung\n");
      std::abort();
    });
  }
  ~TWatchdog() {
    {
      std::lock_guard<std::mutex> hold(lock_);
      done_ = true;
    }
    done_changed_.notify_all();
    thread_.join();
  }

 private:
  std::mutex lock_;
  std::condition_variable done_changed_;
  bool done_ = false;
  std::thread thread_;
};

TEST(HandOverStress, RunsFinishWhileQueriesArriveStopsAndExitsComeAnywhere) {
  test::TTempFolder folder;
  std::mt19937 random(20);
  std::atomic<int> runCount{0};
  const int rounds = Rounds();
  for (int round = 0; round < rounds; ++round) {
    test::TRecordingReceiver receiver;
    TSearchService* self = nullptr;
    // Called on the main thread, or on the search thread after a failed swap.
    auto factory = [&](int) {
      int run = runCount++;
      return std::make_unique<test::TBuildingRun>(
          folder.Path(), test::TestFiles(1 + run % 17, "word" + std::to_string(run % 5)),
          [&self](const TIndexingRun* r) { return self->RequestReload(r); });
    };
    auto service =
        std::make_unique<TSearchService>(folder.Path(), 10, std::vector<std::string>{}, receiver, factory);
    self = service.get();
    service->Start();
    const int steps = static_cast<int>(random() % 40);
    for (int step = 0; step < steps; ++step) {
      switch (random() % 7) {
        case 0: service->StartIndexing(imFast); break;
        case 1: service->StopIndexing(); break;
        case 2:
        case 3:
          service->Search({"word" + std::to_string(random() % 5), 4, static_cast<int>(random() % 3),
                           static_cast<int>(1 + random() % 12), static_cast<int>(random() % 3)});
          break;
        case 4: service->Search({EmptyQuery, 4, sdNew}); break;
        case 5: service->Indexing(); break;
        default:
          // Lets the threads move on by a random amount between the steps.
          std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
      }
    }
    {
      TWatchdog watchdog;
      service.reset();
    }
    receiver.Take();
    ASSERT_EQ(test::CheckLiveFiles(folder.Path()), "") << "round " << round;
  }
}

}  // namespace
}  // namespace tarvolin
