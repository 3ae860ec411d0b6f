/*
 * Tests opening, drawing from and closing a random source with a scripted fake in place of the
 * system generator, plus one run on the real one. The script decides which acquire or fill fails,
 * and the fake's call counts show what the source asked for. A source is opened, drawn from and
 * then closed, and the caller closes it even when a draw has failed. Failure texts go to a
 * caller's buffer, which must stay unchanged on success.
 */
#include "crypto/random_source.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/fake_random.h"
#include "tests/support/test_support.h"

namespace tessarine {
namespace {

using test::FakeRandomScript;
using test::ScopedFakeRandom;

constexpr char OpenFailure[] = "\r\n\r\n\tNo Handle from CryptAcsquireContext.";
constexpr char DrawFailure[] = "\r\n\r\n\tUnable to generate Random Digits.";
constexpr std::size_t FailureCapacity = 510;

// A failure destination filled with junk, so that a text must be written from byte 0
// and terminated.
struct FailureBuffer {
  char text[FailureCapacity];
  FailureBuffer() { std::memset(text, '#', sizeof text); }
  // True while all 510 bytes still hold the junk, so even a single terminator written on success
  // is noticed.
  bool Untouched() const {
    for (char c : text) {
      if (c != '#') return false;
    }
    return true;
  }
};

TEST(RandomSourceOpen, RetriesOnlyAfterABadKeyset) {
  using R = RandomAcquireResult;
  struct OpenCase {
    const char* what;
    std::vector<R> results;
    bool opens;
    // Holds one entry for each expected acquire call, so comparing the vectors checks the number
    // of calls as well as the flag passed in each.
    std::vector<bool> newKeysetPerCall;
  };
  const OpenCase cases[] = {
      {"acquired at once", {R::Acquired}, true, {false}},
      {"bad keyset, then acquired with a new key set", {R::BadKeyset, R::Acquired}, true, {false, true}},
      {"bad keyset twice", {R::BadKeyset, R::BadKeyset}, false, {false, true}},
      {"bad keyset, then another failure", {R::BadKeyset, R::Failed}, false, {false, true}},
      {"another failure: no second call", {R::Failed, R::Acquired}, false, {false}},
  };
  for (const auto& c : cases) {
    FakeRandomScript script;
    script.acquireResults = c.results;
    ScopedFakeRandom fake(script);
    RandomSource source{};
    FailureBuffer failure;
    EXPECT_EQ(RandomSourceOpen(source, failure.text), c.opens) << c.what;
    EXPECT_EQ(fake.Calls().acquireNewKeyset, c.newKeysetPerCall) << c.what;
    // A failed open got no handle and so has nothing to release; a successful one keeps its handle
    // until the close.
    EXPECT_EQ(fake.Calls().releases, 0) << c.what;
    if (c.opens) {
      EXPECT_TRUE(failure.Untouched()) << c.what;
      std::uint8_t value[16];
      // A source opened on the second attempt must be as usable as one opened at once.
      EXPECT_TRUE(DrawRandomBlock(source, value, failure.text)) << c.what;
      RandomSourceClose(source);
      EXPECT_EQ(fake.Calls().releases, 1) << c.what;
    } else {
      EXPECT_STREQ(failure.text, OpenFailure) << c.what;
      EXPECT_EQ(fake.Calls().fills, 0) << c.what;
    }
  }
}

TEST(DrawRandomBlock, FailedFillReportsAtOnceAndTheSourceStillCloses) {
  struct DrawCase {
    const char* what;
    // Counted from 1 over all values, not within one value.
    std::uint32_t failingFill;
  };
  const DrawCase cases[] = {
      {"the very first fill", 1},
      {"in the middle of the first value", 100},
      {"the last fill of the first value", 256},
      {"the first fill of the second value", 257},
      {"in the middle of the fourth value", 3 * 256 + 129},
  };
  for (const auto& c : cases) {
    FakeRandomScript script;
    script.failingFill = c.failingFill;
    ScopedFakeRandom fake(script);
    RandomSource source{};
    FailureBuffer failure;
    ASSERT_TRUE(RandomSourceOpen(source, failure.text)) << c.what;
    // Zero-based index of the value that the failing fill belongs to: fills 1 to 256 give 0, 257
    // gives 1, and 897 gives 896 / 256 = 3.
    const std::uint32_t failingValue = (c.failingFill - 1) / 256;
    for (std::uint32_t value = 0; value < 4; ++value) {
      std::uint8_t result[16];
      const bool drawn = DrawRandomBlock(source, result, failure.text);
      if (value < failingValue) {
        EXPECT_TRUE(drawn) << c.what << ", value " << value;
        EXPECT_TRUE(failure.Untouched()) << c.what << ", value " << value;
        continue;
      }
      EXPECT_FALSE(drawn) << c.what;
      EXPECT_STREQ(failure.text, DrawFailure) << c.what;
      break;
    }
    // The failing fill is itself counted, so equality means that the draw stopped right there
    // instead of finishing its 256 fills.
    EXPECT_EQ(fake.Calls().fills, static_cast<int>(c.failingFill)) << c.what << ": no fill after the failing one";
    // A failed draw keeps the handle; releasing it is left to the close, which must then do it
    // exactly once.
    EXPECT_EQ(fake.Calls().releases, 0) << c.what;
    RandomSourceClose(source);
    EXPECT_EQ(fake.Calls().releases, 1) << c.what;
  }
}

TEST(DrawRandomBlock, EveryValueTakes256Fills) {
  ScopedFakeRandom fake(FakeRandomScript{});
  RandomSource source{};
  char failure[FailureCapacity] = {};
  ASSERT_TRUE(RandomSourceOpen(source, failure));
  for (int value = 0; value < 4; ++value) {
    std::uint8_t result[16];
    ASSERT_TRUE(DrawRandomBlock(source, result, failure));
    EXPECT_EQ(fake.Calls().fills, 256 * (value + 1));
  }
  RandomSourceClose(source);
  // One handle serves all four values; drawing does not acquire again.
  EXPECT_EQ(fake.Calls().acquires, 1);
  EXPECT_EQ(fake.Calls().releases, 1);
}

TEST(DrawRandomBlock, SystemGeneratorGivesDifferentValuesInARow) {
  RandomSource source{};
  char failure[FailureCapacity] = {};
  ASSERT_TRUE(RandomSourceOpen(source, failure)) << failure;
  std::uint8_t first[16];
  std::uint8_t second[16];
  ASSERT_TRUE(DrawRandomBlock(source, first, failure)) << failure;
  ASSERT_TRUE(DrawRandomBlock(source, second, failure)) << failure;
  RandomSourceClose(source);
  // Two random 16-byte values coincide once in 2^128, so equality points to a generator that
  // repeats itself.
  EXPECT_NE(std::memcmp(first, second, 16), 0) << test::BytesToHex(first, 16);
  // The buffer began as zeros, so an empty text shows that neither draw reported a failure.
  EXPECT_EQ(failure[0], '\0');
}

}  // namespace
}  // namespace tessarine
