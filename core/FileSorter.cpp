/*
 * Sorts a file of fixed-size records. Sort reads the input in two halves and sorts each in memory
 * with a non-recursive quicksort, on a worker thread and the calling thread when two threads are
 * asked for. It writes the halves to two scratch files, rewinds them and merges them into the
 * output through record buffers. The constructor opens all four files, and the destructor closes
 * them and deletes the scratch files. ComparePostings gives the order of raw index postings.
 */
#include "FileSorter.h"

#include <cstring>
#include <exception>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "Errors.h"

namespace tarvolin {
namespace {

// Record access for the quicksort. The fixed 8-byte form (every raw posting)
// lets the compiler move records with single loads and stores.
template <int FixedSize>
struct TRecords {
  unsigned char* base;
  int size;
  unsigned char* At(int64_t i) const { return base + i * (FixedSize ? FixedSize : size); }
  void Copy(unsigned char* to, const unsigned char* from) const {
    std::memcpy(to, from, static_cast<size_t>(FixedSize ? FixedSize : size));
  }
};

template <int FixedSize>
void SortRecords(TRecords<FixedSize> r, int64_t lo, int64_t hi, TRecordCompare compare) {
  // The pivot is copied out because swaps move records and can overwrite the slot it was taken
  // from.
  std::vector<unsigned char> pivotArea(static_cast<size_t>(r.size)), swapArea(static_cast<size_t>(r.size));
  unsigned char* pivot = pivotArea.data();
  unsigned char* swap = swapArea.data();
  std::pair<int64_t, int64_t> stack[TQuickSort::MaxPendingRanges];
  int pending = 0;
  stack[pending++] = {lo, hi};
  while (pending > 0) {
    auto [left, right] = stack[--pending];
    while (left < right) {
      int64_t i = left, j = right;
      // The middle record is the pivot: left 0 and right 9 pick record 4.
      r.Copy(pivot, r.At(left + (right - left) / 2));
      // In this Hoare partition the pivot value stops both scans; after each swap both indices
      // step past the swapped pair.
      do {
        while (compare(r.At(i), pivot) < 0) ++i;
        while (compare(r.At(j), pivot) > 0) --j;
        if (i <= j) {
          if (i != j) {
            r.Copy(swap, r.At(i));
            r.Copy(r.At(i), r.At(j));
            r.Copy(r.At(j), swap);
          }
          ++i;
          --j;
        }
      } while (i <= j);
      // The larger part waits on the stack and the loop goes on with the
      // smaller, so at most log2(n) ranges are ever pending, whatever the
      // data: unbalanced partitions cost time, never the stack.
      if (j - left > right - i) {
        if (left < j) {
          if (pending == TQuickSort::MaxPendingRanges) throw ECoreError("Stack Overflow in Quick Sort");
          stack[pending++] = {left, j};
        }
        left = i;
      } else {
        if (i < right) {
          if (pending == TQuickSort::MaxPendingRanges) throw ECoreError("Stack Overflow in Quick Sort");
          stack[pending++] = {i, right};
        }
        right = j;
      }
    }
  }
}

}  // namespace

bool TQuickSort::QuickSort(unsigned char* buffer, int64_t lo, int64_t hi, int recordSize,
                           TRecordCompare compare) {
  // Bad arguments are rejected before anything is allocated, and a one-record range is already
  // sorted.
  if (recordSize < 1 || hi < lo || !compare) return false;
  if (hi == lo) return true;
  if (recordSize == 8)
    SortRecords(TRecords<8>{buffer, 8}, lo, hi, compare);
  else
    SortRecords(TRecords<0>{buffer, recordSize}, lo, hi, compare);
  return true;
}

TQuickSort::TQuickSort(const std::string& inputFileName, int recordSize, const std::string& outputFileName)
    : recordSize_(recordSize) {
  // The scratch files are named from the output's folder joined to fixed names, so they land
  // beside the output.
  std::string folder = ExtractFilePath(outputFileName);
  scratchName1_ = folder + ScratchName1;
  scratchName2_ = folder + ScratchName2;
  input_ = std::make_unique<TFileStream>(inputFileName, TFileMode::OpenRead);
  scratch1_ = std::make_unique<TFileStream>(scratchName1_, TFileMode::Create);
  scratch2_ = std::make_unique<TFileStream>(scratchName2_, TFileMode::Create);
  output_ = std::make_unique<TFileStream>(outputFileName, TFileMode::Create);
}

TQuickSort::~TQuickSort() {
  // The streams are closed before the deletes because Windows cannot delete a file that is still
  // open.
  input_.reset();
  scratch1_.reset();
  scratch2_.reset();
  output_.reset();
  if (!scratchName1_.empty()) DeleteFileIfExists(scratchName1_);
  if (!scratchName2_.empty()) DeleteFileIfExists(scratchName2_);
}

void TQuickSort::Sort(TRecordCompare compare, int threads) {
  onCompare_ = compare;
  if (recordSize_ < 1) throw ECoreError("Error, invalid data size");
  // For an odd record count the first half takes the middle record.
  int64_t half = input_->Size() / 2;
  // The half is rounded up to whole records: 5 records of 8 bytes give 20 bytes, rounded to 24
  // (three records), and the second read gets the remaining two.
  half = (half + recordSize_ - 1) / recordSize_ * recordSize_;
  // An empty input (half 0) takes the one-thread path, whose buffer gets at least one byte.
  if (threads >= 2 && half > 0) {
    SortHalvesTogether(half);
  } else {
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[static_cast<size_t>(half ? half : 1)]);
    // One buffer serves both halves in turn: the first half is written to scratch1 before the
    // second read overwrites it.
    SortHalf(half, buffer.get(), *scratch1_);
    SortHalf(half, buffer.get(), *scratch2_);
  }
  scratch1_->Seek(0);
  scratch2_->Seek(0);
  Merge();
}

bool TQuickSort::SortBuffer(unsigned char* buffer, int64_t bytes) const {
  return bytes > 0 && QuickSort(buffer, 0, bytes / recordSize_ - 1, recordSize_, onCompare_);
}

void TQuickSort::SortHalf(int64_t halfSize, unsigned char* buffer, TFileStream& scratch) {
  int64_t bytes = input_->Read(buffer, halfSize);
  // Only a sorted buffer is written, so an empty half leaves its scratch file empty.
  if (SortBuffer(buffer, bytes)) scratch.WriteBuffer(buffer, bytes);
}

// The first half is sorted on a worker while the second is read and sorted
// here; each half is sorted exactly as alone, so the scratch files are the same.
void TQuickSort::SortHalvesTogether(int64_t halfSize) {
  std::unique_ptr<unsigned char[]> first(new unsigned char[static_cast<size_t>(halfSize)]);
  std::unique_ptr<unsigned char[]> second(new unsigned char[static_cast<size_t>(halfSize)]);
  // The first half is read before the worker starts, so every read of input_ stays on this thread
  // and in file order.
  const int64_t firstBytes = input_->Read(first.get(), halfSize);
  bool firstSorted = false;
  std::exception_ptr firstError;
  // The lambda is noexcept, so its exceptions are caught into firstError and carried back to this
  // thread.
  auto sortFirst = [&]() noexcept {
    try {
      firstSorted = SortBuffer(first.get(), firstBytes);
    } catch (...) {
      firstError = std::current_exception();
    }
  };
  std::thread worker;
  try {
    worker = std::thread(sortFirst);
  } catch (const std::system_error&) {
    sortFirst();  // no thread to be had: one after the other
  }
  int64_t secondBytes = 0;
  bool secondSorted = false;
  std::exception_ptr secondError;
  try {
    secondBytes = input_->Read(second.get(), halfSize);
    secondSorted = SortBuffer(second.get(), secondBytes);
  } catch (...) {
    secondError = std::current_exception();
  }
  // The worker is joined before any rethrow, because destroying a joinable std::thread calls
  // std::terminate.
  if (worker.joinable()) worker.join();
  // The first half's error is raised before the second's, and the first half is written before the
  // second error is checked, in the same order as the one-thread path.
  if (firstError) std::rethrow_exception(firstError);
  if (firstSorted) scratch1_->WriteBuffer(first.get(), firstBytes);
  if (secondError) std::rethrow_exception(secondError);
  if (secondSorted) scratch2_->WriteBuffer(second.get(), secondBytes);
}

namespace {

// One scratch file read through a buffer of whole records.
class TMergeInput {
 public:
  TMergeInput(TFileStream& file, int recordSize, int records)
      : file_(file), recordSize_(recordSize), buffer_(static_cast<size_t>(recordSize) * records) {}

  // The current record, or null when the file is exhausted.
  const unsigned char* Current() {
    if (at_ == end_) {
      int64_t bytes = file_.Read(buffer_.data(), static_cast<int64_t>(buffer_.size()));
      at_ = 0;
      end_ = static_cast<size_t>(bytes / recordSize_) * static_cast<size_t>(recordSize_);
      // After a read that returns no whole record, end_ stays 0 and at_ equals end_, so each later
      // call tries the file again and returns null.
      if (end_ == 0) return nullptr;
    }
    return buffer_.data() + at_;
  }
  void Next() { at_ += static_cast<size_t>(recordSize_); }

 private:
  TFileStream& file_;
  int recordSize_;
  std::vector<unsigned char> buffer_;
  size_t at_ = 0, end_ = 0;
};

}  // namespace

void TQuickSort::Merge() {
  TMergeInput in1(*scratch1_, recordSize_, MergeRecords), in2(*scratch2_, recordSize_, MergeRecords);
  std::vector<unsigned char> out(static_cast<size_t>(recordSize_) * MergeRecords);
  size_t used = 0;
  for (;;) {
    const unsigned char* a = in1.Current();
    const unsigned char* b = in2.Current();
    if (!a && !b) break;
    // Ties go to the first half.
    bool takeSecond = !a || (b && onCompare_(a, b) > 0);
    // The output buffer is written out only when it is full and another record must be added, so
    // the last partial batch is written after the loop.
    if (used == out.size()) {
      output_->WriteBuffer(out.data(), static_cast<int64_t>(used));
      used = 0;
    }
    std::memcpy(out.data() + used, takeSecond ? b : a, static_cast<size_t>(recordSize_));
    used += static_cast<size_t>(recordSize_);
    (takeSecond ? in2 : in1).Next();
  }
  output_->WriteBuffer(out.data(), static_cast<int64_t>(used));
}

int ComparePostings(const void* a, const void* b) {
  int32_t keywordA, keywordB;
  uint32_t idA, idB;
  std::memcpy(&keywordA, a, 4);
  std::memcpy(&keywordB, b, 4);
  // Keyword numbers are compared as signed values, so negative numbers sort first.
  if (keywordA != keywordB) return keywordA < keywordB ? -1 : 1;
  std::memcpy(&idA, static_cast<const unsigned char*>(a) + 4, 4);
  std::memcpy(&idB, static_cast<const unsigned char*>(b) + 4, 4);
  // Only the low 29 bits order the ids, so two ids that differ only in the top three bits compare
  // equal.
  idA &= 0x1FFFFFFF;
  idB &= 0x1FFFFFFF;
  return idA < idB ? -1 : (idA > idB ? 1 : 0);
}

}  // namespace tarvolin
