/*
 * Checks that blocks arrive zero-filled and leave wiped or untouched, depending on the release
 * call. A HeapRecorder, alive for the length of each heap test, keeps the bytes of released
 * blocks, so the tests read its copy and not the freed memory. It can also make a chosen
 * allocation fail.
 */
#include "runtime/heap.h"

#include <gtest/gtest.h>

#include "runtime/secure_fill.h"
#include "tests/support/heap_recorder.h"

namespace tessarine {
namespace {

TEST(Heap, AllocationIsZeroFilledAndReleaseIsWipedWithF) {
  test::HeapRecorder recorder;
  auto* block = static_cast<std::uint8_t*>(HeapAllocateZeroed(100));
  ASSERT_NE(block, nullptr);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(block[i], 0) << i;
  // A varied pattern, so that a uniform 0x46 (ASCII 'F') after the release can only come from the
  // wipe.
  for (int i = 0; i < 100; ++i) block[i] = static_cast<std::uint8_t>(i);
  WipeAndFree(block, 100);
  ASSERT_EQ(recorder.Releases().size(), 1u);
  EXPECT_TRUE(recorder.Releases()[0].wiped);
  EXPECT_EQ(recorder.Releases()[0].bytes, std::vector<std::uint8_t>(100, 0x46));
}

TEST(Heap, ObserverCanRefuseTheKthAllocation) {
  test::HeapRecorder recorder;
  // Counting starts at 1 and one call is refused: the second gets null, the third succeeds again.
  recorder.FailAllocation(2);
  void* first = HeapAllocateZeroed(8);
  void* second = HeapAllocateZeroed(8);
  void* third = HeapAllocateZeroed(8);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(second, nullptr);
  EXPECT_NE(third, nullptr);
  WipeAndFree(first, 8);
  WipeAndFree(third, 8);
  EXPECT_TRUE(recorder.EverythingReleased());
}

TEST(Heap, UnwipedReleaseKeepsItsBytes) {
  test::HeapRecorder recorder;
  auto* block = static_cast<std::uint8_t*>(HeapAllocateZeroed(4));
  ASSERT_NE(block, nullptr);
  block[0] = 7;
  HeapFree(block, 4);
  ASSERT_EQ(recorder.Releases().size(), 1u);
  EXPECT_FALSE(recorder.Releases()[0].wiped);
  EXPECT_EQ(recorder.Releases()[0].bytes[0], 7);
}

TEST(SecureFill, WritesTheGivenByte) {
  // An odd size: a fill that worked only in whole words would miss the last byte.
  std::uint8_t bytes[33];
  SecureFill(bytes, 0x46, sizeof bytes);
  for (auto b : bytes) EXPECT_EQ(b, 0x46);
  SecureZero(bytes, sizeof bytes);
  for (auto b : bytes) EXPECT_EQ(b, 0);
}

}  // namespace
}  // namespace tessarine
