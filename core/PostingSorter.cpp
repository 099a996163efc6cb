/*
 * Sorts the input's 8-byte pairs by keyword number, which is the first little-endian 32-bit word
 * of each pair. Keywords are grouped into consecutive parts of at most maxPartPairs pairs. For
 * each part the whole file is read again, and each pair is dropped into its keyword's next free
 * slot. Slot starts come from running sums of counts. Each keyword's slice is then checked to be
 * exactly full, sorted only if needed, and the part goes to emit.
 */
#include "core/PostingSorter.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/ByteOrder.h"
#include "core/FileSorter.h"
#include "core/FileStream.h"

namespace tarvolin {
namespace {

constexpr size_t PairSize = 8;
constexpr size_t ChunkPairs = 1 << 17;  // 1 MiB read at a time

struct TPair {
  unsigned char Bytes[PairSize];
};

bool PairLess(const TPair& a, const TPair& b) {
  return ComparePostings(a.Bytes, b.Bytes) < 0;
}

}  // namespace

bool DistributePostings(const std::string& inputFileName, const std::vector<uint32_t>& counts,
                        size_t maxPartPairs, const std::function<bool()>& stopped, const TSortedPart& emit) {
  TFileStream input(inputFileName, TFileMode::OpenRead);
  uint64_t total = 0;
  for (uint32_t count : counts) total += count;
  // The sum is 64-bit so many large counts cannot wrap; counts {3,5} require exactly 64 bytes.
  if (static_cast<uint64_t>(input.Size()) != total * PairSize) return false;

  std::vector<TPair> chunk(ChunkPairs);
  std::vector<unsigned char> part;
  std::vector<size_t> next;  // per keyword of the part: where its next pair goes
  for (size_t first = 0; first < counts.size();) {
    if (stopped && stopped()) return true;
    // The part: keywords first..last-1.
    size_t last = first, pairs = 0;
    // With maxPartPairs 10 and counts {4,5,12,2}: keywords 0–1 form one part (9 pairs), keyword 2
    // takes a part alone, and keyword 3 forms the last.
    while (last < counts.size() && (last == first || pairs + counts[last] <= maxPartPairs))
      pairs += counts[last++];
    if (pairs == 0) {
      first = last;
      continue;
    }
    part.resize(pairs * PairSize);
    TPair* placed = reinterpret_cast<TPair*>(part.data());
    next.resize(last - first);
    // Running sums give each keyword's first slot: counts {4,5} give starts {0,4}.
    for (size_t k = first, at = 0; k < last; at += counts[k++]) next[k - first] = at;

    input.Seek(0);
    for (;;) {
      int64_t bytes = input.Read(chunk.data(), static_cast<int64_t>(ChunkPairs * PairSize));
      if (bytes % PairSize != 0) return false;
      if (bytes == 0) break;
      for (size_t i = 0, n = static_cast<size_t>(bytes) / PairSize; i < n; ++i) {
        const uint32_t number = ReadLE32(chunk[i].Bytes);
        if (number < first || number >= last) continue;
        size_t& at = next[number - first];
        // This only catches running past the part's end; an excess that spills into the next
        // keyword's slots is caught by the fill check below.
        if (at >= pairs) return false;  // more pairs than counted
        placed[at++] = chunk[i];
      }
    }
    // Every keyword filled exactly: its place now ends where the next one's
    // began.
    for (size_t k = first, at = 0; k < last; ++k) {
      at += counts[k];
      if (next[k - first] != at) return false;
      TPair* run = placed + at - counts[k];
      // Pairs usually arrive in order, so the sort is skipped when the slice is already sorted.
      if (!std::is_sorted(run, run + counts[k], PairLess)) std::sort(run, run + counts[k], PairLess);
    }
    emit(part);
    first = last;
  }
  return true;
}

}  // namespace tarvolin
