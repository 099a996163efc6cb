// Numbers for keywords in the order they first come: the index builder looks
// up some ten million words, and a map with a node per key spent most of that
// time on cache misses. Here the slots are one array of hashes and numbers,
// and the keys lie one after another in one buffer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvolin {

class TKeywordTable {
 public:
  // The key's number, and whether this call added it.
  std::pair<uint32_t, bool> Add(std::string_view key);
  uint32_t Count() const noexcept { return static_cast<uint32_t>(starts_.size() - 1); }

 private:
  struct TSlot {
    uint32_t Hash = 0;
    uint32_t Number = 0;  // the key's number + 1; 0 for an empty slot
  };
  std::string_view Key(uint32_t number) const noexcept {
    return std::string_view(text_).substr(starts_[number], starts_[number + 1] - starts_[number]);
  }
  void Grow();

  std::vector<TSlot> slots_ = std::vector<TSlot>(1024);  // a power of two, at most half full
  std::vector<size_t> starts_{0};                        // key n is text_[starts_[n], starts_[n + 1])
  std::string text_;
};

}  // namespace tarvolin
