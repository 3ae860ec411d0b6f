/*
 * Tests the pool that serves small random fills out of one larger generator call, then the system
 * platform's own fills. A counting generator yields bytes that are predictable from their
 * position, so a test can tell which part of the output a fill received. The pool must be reset
 * before its first take. The tests look straight into its bytes and next members to see that used,
 * failed and left-over bytes are wiped.
 */
#include "crypto/random_pool.h"

#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "crypto/random_source.h"
#include "tests/support/test_support.h"

namespace tessarine {
namespace {

// A generator whose n-th byte ever produced is known: byte n is n * 7 + 3 mod 256,
// counted over all calls, so that each fill's bytes show where they came from.
struct CountingGenerator {
  int calls = 0;
  std::size_t produced = 0;
  int failingCall = 0;  // 1-based; 0 fails none
  bool operator()(std::uint8_t* bytes, std::size_t length) {
    // The count goes up before the comparison, which makes failingCall 1-based. A failing call is
    // counted but leaves produced alone, so the following call continues the sequence without a
    // gap.
    ++calls;
    if (calls == failingCall) {
      std::memset(bytes, 0xab, length / 2);  // a call that fails half-way
      return false;
    }
    for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<std::uint8_t>((produced + i) * 7 + 3);
    produced += length;
    return true;
  }
};

// Repeats the generator's formula from a given position: byte 0 is 3, and byte 37 is 37 * 7 + 3 =
// 262, which is 6 mod 256.
std::vector<std::uint8_t> Expected(std::size_t firstByte) {
  std::vector<std::uint8_t> bytes(RandomPoolFillSize);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>((firstByte + i) * 7 + 3);
  return bytes;
}

bool AllZero(const std::uint8_t* bytes, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    if (bytes[i] != 0) return false;
  }
  return true;
}

TEST(RandomPool, OneCallServesTheFillsOfASealInOrderAndWipesWhatTheyTook) {
  auto pool = std::make_unique<RandomPool>();
  RandomPoolReset(*pool);
  CountingGenerator generator;
  auto refill = [&generator](std::uint8_t* bytes, std::size_t length) { return generator(bytes, length); };
  // The three extra fills force a second generator call and show that its bytes carry on where the
  // first call's ended.
  for (std::size_t fill = 0; fill < RandomPoolFills + 3; ++fill) {
    std::uint8_t bytes[32];
    ASSERT_TRUE(RandomPoolTake(*pool, bytes, refill)) << "fill " << fill;
    EXPECT_TRUE(test::BytesEqual(bytes, Expected(fill * RandomPoolFillSize).data(), sizeof bytes)) << "fill " << fill;
    // next is the offset of the first byte not yet taken, so everything below it must already be
    // zero.
    EXPECT_TRUE(AllZero(pool->bytes, pool->next)) << "the bytes taken so far are wiped, fill " << fill;
    EXPECT_EQ(generator.calls, fill < RandomPoolFills ? 1 : 2) << "fill " << fill;
  }
  // Only three fills were taken since the second refill, so the reset still has unused random
  // bytes to wipe.
  RandomPoolReset(*pool);
  EXPECT_TRUE(AllZero(pool->bytes, sizeof pool->bytes)) << "a reset wipes the bytes left over";
}

TEST(RandomPool, AFailedRefillFailsThatFillWritesNothingAndKeepsNothing) {
  auto pool = std::make_unique<RandomPool>();
  RandomPoolReset(*pool);
  CountingGenerator generator;
  // The first call serves RandomPoolFills takes, so the take after them is the one that meets the
  // failure.
  generator.failingCall = 2;
  auto refill = [&generator](std::uint8_t* bytes, std::size_t length) { return generator(bytes, length); };
  std::uint8_t bytes[32];
  for (std::size_t fill = 0; fill < RandomPoolFills; ++fill) ASSERT_TRUE(RandomPoolTake(*pool, bytes, refill));
  // The marker differs from the 0xab that the failing call writes, so partial output reaching the
  // caller would show.
  std::memset(bytes, 0x11, sizeof bytes);
  EXPECT_FALSE(RandomPoolTake(*pool, bytes, refill));
  EXPECT_EQ(std::vector<std::uint8_t>(bytes, bytes + 32), std::vector<std::uint8_t>(32, 0x11));
  EXPECT_TRUE(AllZero(pool->bytes, sizeof pool->bytes)) << "nothing of the failed call stays in the pool";
  // The next fill asks the generator again.
  EXPECT_TRUE(RandomPoolTake(*pool, bytes, refill));
  EXPECT_EQ(generator.calls, 3);
}

// The system's own steps across more fills than one call serves: every fill is fresh.
TEST(SystemRandomPlatform, FillsAcrossARefillAreAllDifferent) {
  const RandomPlatform& platform = SystemRandomPlatform();
  std::uintptr_t handle = 0;
  ASSERT_EQ(platform.acquire(&handle, false), RandomAcquireResult::Acquired);
  std::vector<std::vector<std::uint8_t>> fills;
  for (std::size_t fill = 0; fill < RandomPoolFills + 8; ++fill) {
    std::vector<std::uint8_t> bytes(32);
    ASSERT_TRUE(platform.fill(handle, bytes.data()));
    fills.push_back(bytes);
  }
  platform.release(handle);
  // Compares the last eight fills before the refill and the eight after it with all fills drawn
  // earlier. Two 32-byte random fills match by chance once in 2^256, so an equal pair means that
  // bytes were served twice.
  for (std::size_t i = RandomPoolFills - 8; i < fills.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(fills[i], fills[j]) << "fills " << j << " and " << i;
  }
}

}  // namespace
}  // namespace tessarine
