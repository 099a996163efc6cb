#include "core/ProgressThrottle.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tarvolin {
namespace {

TEST(ProgressThrottle, ShowsTheNewestTextAtMostOncePerInterval) {
  TProgressThrottle throttle(100);
  struct {
    const char* action;  // "offer" or "poll"
    const char* text;
    uint64_t now;
    const char* shown;  // nullptr: nothing is shown
  } steps[] = {
      {"offer", "a", 1000, "a"},  // the first text goes at once
      {"offer", "b", 1010, nullptr}, {"offer", "c", 1050, nullptr},
      {"poll", "", 1099, nullptr},   {"poll", "", 1100, "c"},  // the newest of those that waited
      {"poll", "", 1300, nullptr},                             // nothing kept
      {"offer", "d", 1300, "d"},                               // the interval has long passed
      {"offer", "e", 1301, nullptr}, {"offer", "f", 1450, "f"},
  };
  for (const auto& step : steps) {
    std::optional<std::string> shown =
        std::string(step.action) == "offer" ? throttle.Offer(step.text, step.now) : throttle.Poll(step.now);
    if (step.shown)
      EXPECT_EQ(shown, std::optional<std::string>(step.shown)) << step.now;
    else
      EXPECT_FALSE(shown) << step.now;
  }
  EXPECT_FALSE(throttle.HasKept());
}

TEST(ProgressThrottle, ALaterStatusDropsTheKeptText) {
  TProgressThrottle throttle(100);
  EXPECT_TRUE(throttle.Offer("a", 0));
  EXPECT_FALSE(throttle.Offer("b", 10));
  EXPECT_TRUE(throttle.HasKept());
  throttle.Drop();
  EXPECT_FALSE(throttle.HasKept());
  EXPECT_FALSE(throttle.Poll(500));
}

}  // namespace
}  // namespace tarvolin
