/*
 * Holds one word at a time in a heap character buffer that grows on demand.
 */
#include "AACharQ.h"

#include <cstring>

namespace tarvolin {

TaaCharQueue::TaaCharQueue() : buffer_(new char[InitialCapacity]), capacity_(InitialCapacity) {}

void TaaCharQueue::Append(char c) {
  // When the buffer is full, the kept characters move to a buffer 32 larger, so the 129th Append
  // grows the capacity from 128 to 160.
  if (count_ == capacity_) {
    std::unique_ptr<char[]> grown(new char[capacity_ + GrowBy]);
    std::memcpy(grown.get(), buffer_.get(), static_cast<size_t>(count_));
    buffer_ = std::move(grown);
    capacity_ += GrowBy;
  }
  buffer_[count_++] = c;
}

}  // namespace tarvolin
