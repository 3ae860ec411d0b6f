// The values of the random source against SHA-256 computed by OpenSSL over the
// bytes the fake generator yields.
#include <openssl/evp.h>

#include <vector>

#include <gtest/gtest.h>

#include "crypto/random_source.h"
#include "tests/support/fake_random.h"
#include "tests/support/test_support.h"

namespace tessarine {
namespace {

constexpr std::size_t FailureCapacity = 510;
// One value digests 256 fills of 32 bytes, a message of 8192 bytes.
constexpr int FillsPerValue = 256;
constexpr std::size_t FillSize = 32;

// Keeps the first 16 of the 32 digest bytes, because a drawn block is 16 bytes long.
std::vector<std::uint8_t> OpensslSha256Prefix16(const std::vector<std::uint8_t>& message) {
  std::uint8_t digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EXPECT_EQ(EVP_Digest(message.data(), message.size(), digest, &length, EVP_sha256(), nullptr), 1);
  EXPECT_EQ(length, 32u);
  return std::vector<std::uint8_t>(digest, digest + 16);
}

TEST(DrawRandomBlockAgainstOpenssl, FixedBytesGiveTheDigestOfThemRepeated256Times) {
  test::FakeRandomScript script;
  script.fixedBytes = true;
  // i * 7 reaches at most 217, so it fits a byte and the 32 bytes all differ: a5, a2, ab and so
  // on. Bytes swapped within a fill would change the digest.
  for (std::size_t i = 0; i < FillSize; ++i) script.bytes[i] = static_cast<std::uint8_t>(0xa5 ^ (i * 7));
  std::vector<std::uint8_t> repeated;
  for (int fill = 0; fill < FillsPerValue; ++fill) repeated.insert(repeated.end(), script.bytes, script.bytes + FillSize);
  const std::vector<std::uint8_t> expected = OpensslSha256Prefix16(repeated);

  test::ScopedFakeRandom fake(script);
  RandomSource source{};
  char failure[FailureCapacity] = {};
  ASSERT_TRUE(RandomSourceOpen(source, failure));
  // With identical fills, all four values must equal the same digest. Hash state carried over from
  // one value to the next would make the second one differ.
  for (int value = 0; value < 4; ++value) {
    std::vector<std::uint8_t> result(16);
    ASSERT_TRUE(DrawRandomBlock(source, result.data(), failure));
    EXPECT_TRUE(test::BytesEqual(result, expected)) << "value " << value;
  }
  RandomSourceClose(source);
}

TEST(DrawRandomBlockAgainstOpenssl, FillsAreHashedInTheOrderDrawn) {
  // The fake's pattern: fill n (from 1) starts with n in four little-endian bytes,
  // then byte i holds i.
  std::vector<std::uint8_t> drawn;
  for (int fill = 1; fill <= FillsPerValue; ++fill) {
    for (int i = 0; i < static_cast<int>(FillSize); ++i) {
      // Fill 256 shows the byte order: it starts 00 01 00 00 and goes on with 04 05 up to 1f. The
      // counter makes each fill unique, so hashing them out of order would give another digest.
      drawn.push_back(i < 4 ? static_cast<std::uint8_t>(fill >> (8 * i)) : static_cast<std::uint8_t>(i));
    }
  }

  test::ScopedFakeRandom fake(test::FakeRandomScript{});
  RandomSource source{};
  char failure[FailureCapacity] = {};
  ASSERT_TRUE(RandomSourceOpen(source, failure));
  std::vector<std::uint8_t> result(16);
  ASSERT_TRUE(DrawRandomBlock(source, result.data(), failure));
  RandomSourceClose(source);
  EXPECT_TRUE(test::BytesEqual(result, OpensslSha256Prefix16(drawn)));
}

}  // namespace
}  // namespace tessarine
