#include <gtest/gtest.h>

#include <random>
#include <string>
#include <unordered_map>

#include "core/KeywordTable.h"

namespace tarvolin {
namespace {

// Numbers in order of first coming, through many growths, against a map;
// keys that share hashes' low bits or prefixes must stay apart.
TEST(KeywordTable, NumbersKeysInTheOrderTheyFirstCome) {
  TKeywordTable table;
  std::unordered_map<std::string, uint32_t> reference;
  std::mt19937 random(11);
  for (int i = 0; i < 200000; ++i) {
    std::string key(1 + random() % 6, 'a');
    for (char& c : key) c = static_cast<char>("ab\xE9z"[random() % 4]);
    auto [number, added] = table.Add(key);
    auto [known, fresh] = reference.try_emplace(key, static_cast<uint32_t>(reference.size()));
    ASSERT_EQ(added, fresh) << key;
    ASSERT_EQ(number, known->second) << key;
  }
  EXPECT_EQ(table.Count(), reference.size());
  auto [number, added] = table.Add("");  // even the empty key is one
  EXPECT_TRUE(added);
  EXPECT_EQ(number, reference.size());
  EXPECT_EQ(table.Add("").first, number);
}

}  // namespace
}  // namespace tarvolin
