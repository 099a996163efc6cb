// Lets a stream of progress texts through at most once per interval. A user
// cannot read faster, and each text shown may cost a round trip to another
// thread. The newest text is the one shown: a text that comes too soon is
// kept until the next offer or poll after the interval, or dropped when a
// later status replaces it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace tarvolin {

class TProgressThrottle {
 public:
  explicit TProgressThrottle(uint64_t intervalMs = 100) noexcept : interval_(intervalMs) {}

  // Keeps text as the newest; gives it back when it is to be shown now.
  std::optional<std::string> Offer(std::string text, uint64_t nowMs) {
    kept_ = std::move(text);
    return Poll(nowMs);
  }

  bool HasKept() const noexcept { return kept_.has_value(); }

  // Gives back the kept text once the interval since the last one shown has
  // passed.
  std::optional<std::string> Poll(uint64_t nowMs) {
    if (!kept_ || (lastShown_ && nowMs - *lastShown_ < interval_)) return std::nullopt;
    lastShown_ = nowMs;
    return std::exchange(kept_, std::nullopt);
  }

  // A later status has been shown: what is kept must not overwrite it.
  void Drop() noexcept { kept_.reset(); }

 private:
  uint64_t interval_;
  std::optional<uint64_t> lastShown_;  // none before the first text shown
  std::optional<std::string> kept_;
};

}  // namespace tarvolin
