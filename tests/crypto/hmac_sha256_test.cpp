/*
 * Checks the HMAC-SHA-256 code in two ways: its results against the RFC 4231 vectors, and the
 * bytes it leaves in its context. Records read from the vector files become HmacVector values,
 * which MacInRuns pushes through start, update and finish with a chosen run length. The other two
 * tests drive the context by hand and then read it as raw bytes, once after finishing and once
 * straight after the key is set.
 */
#include "crypto/hmac_sha256.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/test_support.h"
#include "tests/support/vector_file.h"

namespace tessarine {
namespace {

using test::BytesEqual;
using test::HexToBytes;

// An RFC 4231 case; MD may be a prefix of the MAC (test case 5 keeps 16 bytes).
struct HmacVector {
  std::vector<std::uint8_t> key;
  std::vector<std::uint8_t> message;
  std::vector<std::uint8_t> mac;
  std::string where;
};

std::vector<HmacVector> Rfc4231Vectors() {
  std::vector<HmacVector> vectors;
  for (const char* file : {"rfc4231/rfc-4231-sha256.txt", "rfc4231/rfc-4231-sha256-tc5-truncated.txt"}) {
    for (const auto& record : test::ReadVectorFile(file)) {
      vectors.push_back({HexToBytes(record["Key"]), HexToBytes(record["Msg"]), HexToBytes(record["MD"]),
                         std::string(file) + " line " + std::to_string(record.line)});
    }
  }
  return vectors;
}

// run must not be 0, since offset would then never advance. An empty message gets no update at
// all, so finish follows start directly.
std::vector<std::uint8_t> MacInRuns(const HmacVector& vector, std::uint32_t run) {
  HmacSha256Context context;
  HmacSha256Start(context, vector.key.data(), static_cast<std::uint32_t>(vector.key.size()));
  for (std::size_t offset = 0; offset < vector.message.size(); offset += run) {
    const auto length = static_cast<std::uint32_t>(std::min<std::size_t>(run, vector.message.size() - offset));
    HmacSha256Update(context, vector.message.data() + offset, length);
  }
  std::vector<std::uint8_t> mac(Sha256DigestSize);
  HmacSha256Finish(context, mac.data());
  return mac;
}

TEST(HmacSha256, Rfc4231CasesGiveTheirMacs) {
  const std::vector<HmacVector> vectors = Rfc4231Vectors();
  ASSERT_EQ(vectors.size(), 7u);
  for (const auto& vector : vectors) {
    // This guards the resize below, which must only ever shorten the computed MAC; growing it
    // would append zero bytes and compare those.
    ASSERT_LE(vector.mac.size(), Sha256DigestSize) << vector.where;
    // 7 does not divide the 64-byte block, so those runs straddle block edges; runs of 64 end
    // exactly on them.
    for (const std::uint32_t run : {1u, 7u, 64u, 1000u}) {
      std::vector<std::uint8_t> mac = MacInRuns(vector, run);
      mac.resize(vector.mac.size());
      EXPECT_TRUE(BytesEqual(mac, vector.mac)) << vector.where << ", runs of " << run;
    }
  }
}

TEST(HmacSha256, FinishLeavesTheContextAllZero) {
  // One key that fits a block and one that is hashed first.
  for (const std::size_t keyLength : {20u, 131u}) {
    const std::vector<std::uint8_t> key(keyLength, 0xaa);
    const std::uint8_t data[] = {'a', 'b', 'c'};
    HmacSha256Context context;
    HmacSha256Start(context, key.data(), static_cast<std::uint32_t>(key.size()));
    HmacSha256Update(context, data, sizeof data);
    std::uint8_t mac[Sha256DigestSize];
    HmacSha256Finish(context, mac);
    // Viewing the context as bytes covers all of its fields without naming them, so a field added
    // later is checked as well.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&context);
    for (std::size_t i = 0; i < sizeof context; ++i) {
      ASSERT_EQ(bytes[i], 0) << "key of " << keyLength << " bytes, context byte " << i;
    }
  }
}

TEST(HmacSha256, LongKeyLeavesNoKeyBytesInTheContext) {
  // The tail of a key longer than a block must not stay in the inner hash's buffer.
  std::vector<std::uint8_t> key(100);
  // The pattern repeats every 7 bytes, so key[64] to key[71] are c1 c2 c3 c4 c5 c6 c0 c1, the same
  // as key[1] to key[8]. The search below therefore notices bytes from the key's start too.
  for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(0xc0 + i % 7);
  HmacSha256Context context;
  HmacSha256Start(context, key.data(), static_cast<std::uint32_t>(key.size()));
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&context);
  const std::vector<std::uint8_t> tail(key.begin() + 64, key.begin() + 72);
  // The copy is taken before any finish, because finishing zeroes the context and would hide what
  // the key setup left there.
  const std::vector<std::uint8_t> contextBytes(bytes, bytes + sizeof context);
  EXPECT_EQ(std::search(contextBytes.begin(), contextBytes.end(), tail.begin(), tail.end()), contextBytes.end());
}

}  // namespace
}  // namespace tessarine
