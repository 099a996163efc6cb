// A growable character buffer that collects the letters of one word. It is
// cleared, not freed, between words, so one queue serves a whole text.
#pragma once

#include <memory>
#include <string>

namespace tarvolin {

class TaaCharQueue {
 public:
  static constexpr int InitialCapacity = 128;
  static constexpr int GrowBy = 32;

  TaaCharQueue();

  void Append(char c);
  std::string AsString() const { return std::string(buffer_.get(), count_); }
  void Clear() noexcept { count_ = 0; }
  int Count() const noexcept { return count_; }
  int Capacity() const noexcept { return capacity_; }

 private:
  std::unique_ptr<char[]> buffer_;
  int count_ = 0;
  int capacity_ = 0;
};

}  // namespace tarvolin
