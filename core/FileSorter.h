// Sorts a file of fixed-size records into another file: each half of the
// input is sorted in memory, written to a scratch file, and the two scratch
// files are merged into the output.
#pragma once

#include <memory>
#include <string>

#include "FileStream.h"

namespace tarvolin {

// Negative, 0 or positive, as the first record sorts before, with or after
// the second.
using TRecordCompare = int (*)(const void* a, const void* b);

class TQuickSort {
 public:
  static constexpr const char* ScratchName1 = "mrg1.tmp";
  static constexpr const char* ScratchName2 = "mrg2.tmp";
  static constexpr int MergeRecords = 8192;
  static constexpr int MaxPendingRanges = 64;

  // Opens the input, and creates the scratch files in the output's folder
  // and the output itself.
  TQuickSort(const std::string& inputFileName, int recordSize, const std::string& outputFileName);
  // Closes every file and deletes the scratch files; the input stays.
  ~TQuickSort();
  TQuickSort(const TQuickSort&) = delete;
  TQuickSort& operator=(const TQuickSort&) = delete;

  // With two threads both halves are read at once and sorted side by side
  // (twice the memory); the output is the same bytes as with one.
  void Sort(TRecordCompare compare, int threads = 1);

  // Sorts records lo..hi of buffer in place. False, touching nothing, when
  // the record size is below 1, hi < lo or there is no comparison.
  static bool QuickSort(unsigned char* buffer, int64_t lo, int64_t hi, int recordSize,
                        TRecordCompare compare);

 private:
  void SortHalf(int64_t halfSize, unsigned char* buffer, TFileStream& scratch);
  void SortHalvesTogether(int64_t halfSize);
  // Sorts the records of bytes bytes; false when the quicksort refuses them.
  bool SortBuffer(unsigned char* buffer, int64_t bytes) const;
  void Merge();

  int recordSize_;
  TRecordCompare onCompare_ = nullptr;
  std::string scratchName1_, scratchName2_;
  std::unique_ptr<TFileStream> input_, scratch1_, scratch2_, output_;
};

// The order of raw postings: 8-byte records of a signed 32-bit keyword
// number and a 32-bit record id, by keyword number, then by the id's offset
// part (its low 29 bits).
int ComparePostings(const void* a, const void* b);

}  // namespace tarvolin
