/*
 * Checks that the character queue starts with room for 128 characters, grows in steps of 32, and
 * that Clear empties it but keeps the grown buffer.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/AACharQ.h"

namespace tarvolin {
namespace {

TEST(CharQueue, GrowsBy32AndKeepsItsBufferWhenCleared) {
  TaaCharQueue queue;
  EXPECT_EQ(queue.Capacity(), 128);
  EXPECT_EQ(queue.AsString(), "");

  std::string expected;
  for (int i = 0; i < 129; ++i) {
    char c = static_cast<char>('a' + i % 26);
    queue.Append(c);
    expected += c;
  }
  // 129 characters overflow the 128 by one, so a single step of 32 gives 160.
  EXPECT_EQ(queue.Capacity(), 160);
  EXPECT_EQ(queue.AsString(), expected);

  queue.Clear();
  EXPECT_EQ(queue.Count(), 0);
  EXPECT_EQ(queue.Capacity(), 160);
  queue.Append('x');
  EXPECT_EQ(queue.AsString(), "x");
}

}  // namespace
}  // namespace tarvolin
