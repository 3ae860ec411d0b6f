// The random source's CryptoAPI steps on the real provider: both acquisitions give
// a handle that draws, and successive draws differ.
#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

#include "crypto/random_source.h"

namespace tessarine {

namespace {

TEST(Win32RandomPlatform, BothAcquisitionsGiveAHandleThatDrawsFreshBytes) {
  const RandomPlatform& platform = SystemRandomPlatform();
  for (const bool newKeyset : {false, true}) {
    SCOPED_TRACE(newKeyset ? "with a new key set" : "verify context only");
    std::uintptr_t handle = 0;
    ASSERT_EQ(platform.acquire(&handle, newKeyset), RandomAcquireResult::Acquired);
    EXPECT_NE(handle, 0u);
    std::uint8_t first[32] = {};
    std::uint8_t second[32] = {};
    ASSERT_TRUE(platform.fill(handle, first));
    ASSERT_TRUE(platform.fill(handle, second));
    EXPECT_NE(std::memcmp(first, second, sizeof(first)), 0);
    platform.release(handle);
  }
}

}  // namespace

}  // namespace tessarine
