// The type-ahead buffer: 15 keys, oldest first, the newest dropped when full.
#include "machine/pc/key_buffer.h"

#include <gtest/gtest.h>

namespace {

using machine::CharacterKey;
using machine::KeyBuffer;

TEST(KeyBufferTest, HoldsFifteenKeysAndDropsTheSixteenth) {
  KeyBuffer buffer;
  for (int k = 0; k < 15; ++k) EXPECT_TRUE(buffer.Push(CharacterKey('a' + k))) << k;
  EXPECT_FALSE(buffer.Push(CharacterKey('z')));
  EXPECT_EQ(buffer.Count(), 15);
  for (int k = 0; k < 15; ++k) EXPECT_EQ(buffer.Take(), CharacterKey('a' + k)) << k;
  EXPECT_EQ(buffer.Take(), std::nullopt);
  EXPECT_TRUE(buffer.Empty());
}

TEST(KeyBufferTest, KeepsTheOrderAcrossTheEndOfItsRing) {
  KeyBuffer buffer;
  int pushed = 0;
  int taken = 0;
  // Ten in, seven out, many times over: the ring wraps with keys waiting in it.
  for (int round = 0; round < 6; ++round) {
    for (int k = 0; k < 10 && buffer.Count() < KeyBuffer::kCapacity; ++k) {
      ASSERT_TRUE(buffer.Push(machine::ScanKey(static_cast<uint8_t>(pushed++))));
    }
    for (int k = 0; k < 7; ++k) {
      const std::optional<machine::Key> key = buffer.Take();
      ASSERT_TRUE(key);
      EXPECT_EQ(key->scanCode, taken++);
      EXPECT_EQ(key->code, 0);
    }
  }
  while (const std::optional<machine::Key> key = buffer.Take()) EXPECT_EQ(key->scanCode, taken++);
  EXPECT_EQ(taken, pushed);
}

}  // namespace
