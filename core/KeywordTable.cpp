/*
 * Gives each distinct key a number in first-seen order. A hash table with linear probing holds, in
 * each slot, a hash and the number plus one. The keys' bytes sit back to back in text_, with their
 * boundaries in starts_.
 */
#include "KeywordTable.h"

#include <stdexcept>

namespace tarvolin {
namespace {

// FNV-1a: keys are short words, for which it is fast and spreads well.
uint32_t HashOf(std::string_view key) noexcept {
  uint32_t hash = 2166136261u;
  for (char c : key) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash;
}

}  // namespace

std::pair<uint32_t, bool> TKeywordTable::Add(std::string_view key) {
  const uint32_t hash = HashOf(key);
  // The mask works because the slot count is a power of two, and the probe always ends because at
  // most half the slots are in use.
  const size_t mask = slots_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    TSlot& slot = slots_[i];
    if (slot.Number == 0) {
      if (Count() == UINT32_MAX - 1) throw std::length_error("too many keywords");
      text_.append(key);
      // After the push, Count() is the new key's number plus one: the first key leaves starts_ as
      // {0, n}, gets slot Number 1 and returns 0.
      starts_.push_back(text_.size());
      slot = {hash, Count()};
      // At 513 keys in 1024 slots, the table doubles to 2048.
      if (2 * static_cast<size_t>(Count()) > slots_.size()) Grow();
      return {Count() - 1, true};
    }
    if (slot.Hash == hash && Key(slot.Number - 1) == key) return {slot.Number - 1, false};
  }
}

void TKeywordTable::Grow() {
  // The stored hashes place each slot anew without reading the key text.
  std::vector<TSlot> slots(2 * slots_.size());
  const size_t mask = slots.size() - 1;
  for (const TSlot& slot : slots_) {
    if (slot.Number == 0) continue;
    size_t i = slot.Hash & mask;
    while (slots[i].Number != 0) i = (i + 1) & mask;
    slots[i] = slot;
  }
  slots_.swap(slots);
}

}  // namespace tarvolin
