// Sorts the raw postings of a build into the order of ComparePostings by
// placing each pair among those of its keyword. The builder counts the pairs
// of every keyword number as it writes them, and writes them in ascending
// offset order, so placing them is all the sorting they need: one pass over
// the file per part instead of a quicksort and a merge.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarvolin {

// Sorts the 8-byte pairs of inputFileName and hands them to emit, part by
// part in order; emit may take the part's buffer. counts[n] is the number of
// pairs of keyword number n. The keywords are placed in parts of at most
// maxPartPairs pairs (a keyword with more takes a part of its own); each part
// reads the whole input once. A keyword whose pairs came out of offset order
// is sorted by itself, so the pairs are always in the order the file sorter
// gives. False, with the parts incomplete, when the input does not hold the
// pairs counts describes; stopped is asked between parts and ends the sort
// early (true then).
using TSortedPart = std::function<void(std::vector<unsigned char>& pairs)>;
bool DistributePostings(const std::string& inputFileName, const std::vector<uint32_t>& counts,
                        size_t maxPartPairs, const std::function<bool()>& stopped, const TSortedPart& emit);

}  // namespace tarvolin
