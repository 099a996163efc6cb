// Lets a stream of progress texts through at most once per interval. A user
// cannot read faster, and each text shown may cost a round trip to another
// thread. The newest text is the one shown: a text that comes too soon is
// kept until the next offer or poll after the interval, or dropped when a
// later status replaces it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tarvolin {

class TProgressThrottle {
 public:
  explicit TProgressThrottle(uint64_t intervalMs = 100) noexcept : interval_(intervalMs) {}

  // Keeps text as the newest; gives it back when it is to be shown now.
  std::optional<std::string> Offer(std::string text, uint64_t nowMs) {
    kept_ = std::move(text);
    hasKept_ = true;
    return Poll(nowMs);
  }

  bool HasKept() const noexcept { return hasKept_; }

  // Gives back the kept text once the interval since the last one shown has
  // passed.
  std::optional<std::string> Poll(uint64_t nowMs) {
    if (!hasKept_ || (shownOnce_ && nowMs - lastShown_ < interval_)) return std::nullopt;
    shownOnce_ = true;
    lastShown_ = nowMs;
    hasKept_ = false;
    return std::move(kept_);
  }

  // A later status has been shown: what is kept must not overwrite it.
  void Drop() noexcept { hasKept_ = false; }

 private:
  uint64_t interval_;
  uint64_t lastShown_ = 0;
  bool shownOnce_ = false;
  bool hasKept_ = false;
  std::string kept_;
};

}  // namespace tarvolin
