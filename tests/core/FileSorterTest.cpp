#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <random>
#include <vector>

#include "TempFolder.h"
#include "core/Errors.h"
#include "core/FileSorter.h"
#include "core/FileStream.h"
#include "core/PostingSorter.h"

namespace tarvolin {
namespace {

using test::TTempFolder;

struct TPosting {
  int32_t keyword;
  uint32_t id;
};

std::vector<uint8_t> Bytes(const std::vector<TPosting>& postings) {
  std::vector<uint8_t> bytes(postings.size() * 8);
  if (!bytes.empty()) std::memcpy(bytes.data(), postings.data(), bytes.size());
  return bytes;
}

std::vector<TPosting> Postings(const std::vector<uint8_t>& bytes) {
  std::vector<TPosting> postings(bytes.size() / 8);
  if (!postings.empty()) std::memcpy(postings.data(), bytes.data(), postings.size() * 8);
  return postings;
}

bool operator==(const TPosting& a, const TPosting& b) {
  return a.keyword == b.keyword && a.id == b.id;
}

class FileSorterTest : public ::testing::Test {
 protected:
  // Sorts with one thread and with two, which must give the same bytes.
  std::vector<TPosting> SortFile(const std::vector<TPosting>& input,
                                 TRecordCompare compare = ComparePostings) {
    test::WriteFileBytes(folder_.Path("in.tmp"), Bytes(input));
    std::vector<uint8_t> outputs[2];
    for (int threads : {1, 2}) {
      {
        TQuickSort sorter(folder_.Path("in.tmp"), 8, folder_.Path("out.tmp"));
        EXPECT_TRUE(FileExists(folder_.Path(TQuickSort::ScratchName1)));
        sorter.Sort(compare, threads);
      }
      EXPECT_FALSE(FileExists(folder_.Path(TQuickSort::ScratchName1)));
      EXPECT_FALSE(FileExists(folder_.Path(TQuickSort::ScratchName2)));
      EXPECT_TRUE(FileExists(folder_.Path("in.tmp")));
      outputs[threads - 1] = test::ReadFileBytes(folder_.Path("out.tmp"));
    }
    EXPECT_EQ(outputs[0], outputs[1]) << input.size() << " records";
    return Postings(outputs[0]);
  }

  static std::vector<TPosting> Sorted(std::vector<TPosting> v) {
    std::stable_sort(v.begin(), v.end(),
                     [](const TPosting& a, const TPosting& b) { return ComparePostings(&a, &b) < 0; });
    return v;
  }

  TTempFolder folder_;
};

TEST_F(FileSorterTest, SortsSmallInputs) {
  const std::vector<std::vector<TPosting>> inputs = {
      {},
      {{5, 1}},
      {{3, 9}, {1, 4}, {2, 7}},  // the first half takes records 1 and 2
      {{2, 1}, {1, 1}},
      {{-1, 5}, {-7, 2}, {0, 0}, {-1, 3}},               // keyword numbers compare signed
      {{1, 5u | 4u << 29}, {1, 3u | 5u << 29}, {1, 4}},  // ids by their offset part only
  };
  for (const auto& input : inputs) EXPECT_EQ(SortFile(input), Sorted(input)) << input.size();
}

TEST_F(FileSorterTest, TiesKeepTheFirstHalfFirst) {
  // Equal under this order but told apart by their ids: the first half's
  // records (ids 100+) come out before the second half's (ids 200+).
  const std::vector<TPosting> input = {{1, 100}, {0, 101}, {1, 200}, {0, 201}};
  auto byKeyword = [](const void* a, const void* b) {
    int32_t ka, kb;
    std::memcpy(&ka, a, 4);
    std::memcpy(&kb, b, 4);
    return ka < kb ? -1 : ka > kb ? 1 : 0;
  };
  EXPECT_EQ(SortFile(input, byKeyword), (std::vector<TPosting>{{0, 101}, {0, 201}, {1, 100}, {1, 200}}));
}

TEST_F(FileSorterTest, LargeInputsAcrossMergeBuffers) {
  std::mt19937 random(7);
  struct Shape {
    const char* name;
    size_t count;
    std::function<TPosting(size_t)> make;
  };
  const Shape shapes[] = {
      {"random", 50000,
       [&](size_t) {
         return TPosting{static_cast<int32_t>(random() % 1000), static_cast<uint32_t>(random())};
       }},
      {"ascending", 40000,
       [](size_t i) {
         return TPosting{static_cast<int32_t>(i), 0};
       }},
      {"descending", 40000,
       [](size_t i) {
         return TPosting{static_cast<int32_t>(100000 - i), 0};
       }},
      {"all equal", 30000,
       [](size_t) {
         return TPosting{3, 3};
       }},
      {"organ pipe", 40001,
       [](size_t i) {
         return TPosting{static_cast<int32_t>(i < 20000 ? i : 40000 - i), 1};
       }},
  };
  for (const Shape& shape : shapes) {
    std::vector<TPosting> input;
    for (size_t i = 0; i < shape.count; ++i) input.push_back(shape.make(i));
    EXPECT_EQ(SortFile(input), Sorted(input)) << shape.name;
  }
}

TEST(QuickSort, RejectsBadArgumentsAndStaysShallowOnAdversarialData) {
  unsigned char one[8] = {};
  EXPECT_FALSE(TQuickSort::QuickSort(one, 0, -1, 8, ComparePostings));
  EXPECT_FALSE(TQuickSort::QuickSort(one, 0, 0, 0, ComparePostings));
  EXPECT_FALSE(TQuickSort::QuickSort(one, 0, 0, 8, nullptr));
  EXPECT_TRUE(TQuickSort::QuickSort(one, 0, 0, 8, ComparePostings));

  // Every partition of this input takes the second largest record as its
  // pivot, so a sort that always defers the upper part would keep about
  // n / 2 ranges pending and raise its stack overflow on valid data.
  const int n = 2000;
  std::vector<int> slot(n), value(n, -1);
  std::iota(slot.begin(), slot.end(), 0);
  int next = n - 1;
  for (int right = n - 1; right >= 3; right -= 2) {
    value[static_cast<size_t>(slot[right])] = next--;
    value[static_cast<size_t>(slot[right / 2])] = next--;
    std::swap(slot[right / 2], slot[right - 1]);
  }
  for (int i = 0; i < n; ++i)
    if (value[static_cast<size_t>(slot[i])] < 0) value[static_cast<size_t>(slot[i])] = next--;
  std::vector<TPosting> records(n);
  for (int i = 0; i < n; ++i) records[i] = {value[i], static_cast<uint32_t>(i)};
  ASSERT_NO_THROW(
      TQuickSort::QuickSort(reinterpret_cast<unsigned char*>(records.data()), 0, n - 1, 8, ComparePostings));
  for (int i = 0; i < n; ++i) ASSERT_EQ(records[i].keyword, i);

  // Odd record sizes take the general path.
  std::vector<unsigned char> threes = {9, 9, 9, 1, 1, 1, 5, 5, 5};
  auto byFirst = [](const void* a, const void* b) {
    return int(*static_cast<const unsigned char*>(a)) - int(*static_cast<const unsigned char*>(b));
  };
  EXPECT_TRUE(TQuickSort::QuickSort(threes.data(), 0, 2, 3, byFirst));
  EXPECT_EQ(threes, (std::vector<unsigned char>{1, 1, 1, 5, 5, 5, 9, 9, 9}));
}

// The builder's sort: the same bytes as the file sorter for pairs written in
// ascending offset order and, should one keyword's pairs not be, for those
// too; whatever the part size.
TEST_F(FileSorterTest, DistributingPostingsGivesTheFileSortersBytes) {
  std::mt19937 random(7);
  std::vector<TPosting> input;
  std::vector<uint32_t> counts(300);
  for (uint32_t offset = 0; offset < 20000; ++offset) {
    int32_t keyword = static_cast<int32_t>(random() % 300);
    if (keyword % 50 == 0) keyword = 0;  // one keyword far longer than a small part
    uint32_t type = (random() % 6) << 29;
    input.push_back({keyword, type | offset * 652});
    ++counts[static_cast<size_t>(keyword)];
  }
  std::vector<TPosting> shuffledRun = input;  // keyword 7 out of offset order
  std::vector<size_t> sevens;
  for (size_t i = 0; i < shuffledRun.size(); ++i)
    if (shuffledRun[i].keyword == 7) sevens.push_back(i);
  ASSERT_GT(sevens.size(), 2u);
  std::swap(shuffledRun[sevens.front()].id, shuffledRun[sevens.back()].id);

  for (const auto& pairs : {input, shuffledRun}) {
    const std::vector<TPosting> expected = SortFile(pairs);
    test::WriteFileBytes(folder_.Path("in.tmp"), Bytes(pairs));
    for (size_t part : {size_t(1), size_t(50), pairs.size() / 2, pairs.size()}) {
      std::vector<uint8_t> sorted;
      size_t parts = 0;
      ASSERT_TRUE(
          DistributePostings(folder_.Path("in.tmp"), counts, part, {}, [&](std::vector<unsigned char>& p) {
            sorted.insert(sorted.end(), p.begin(), p.end());
            ++parts;
          }));
      EXPECT_EQ(Postings(sorted), expected) << part;
      if (part == pairs.size()) {
        EXPECT_EQ(parts, 1u);
      }
    }
  }

  // Counts that do not describe the file: the caller falls back to the file
  // sorter.
  test::WriteFileBytes(folder_.Path("in.tmp"), Bytes(input));
  auto ignore = [](std::vector<unsigned char>&) {};
  std::vector<uint32_t> wrong = counts;
  ++wrong[1];
  --wrong[2];
  EXPECT_FALSE(DistributePostings(folder_.Path("in.tmp"), wrong, input.size(), {}, ignore));
  wrong = counts;
  ++wrong[1];
  EXPECT_FALSE(DistributePostings(folder_.Path("in.tmp"), wrong, input.size(), {}, ignore));
  wrong.assign(counts.begin(), counts.end() - 1);
  wrong[0] += counts.back();
  EXPECT_FALSE(DistributePostings(folder_.Path("in.tmp"), wrong, input.size(), {}, ignore));
}

TEST_F(FileSorterTest, MissingInputRaises) {
  EXPECT_THROW(TQuickSort(folder_.Path("absent.tmp"), 8, folder_.Path("out.tmp")), EStreamError);
}

}  // namespace
}  // namespace tarvolin
