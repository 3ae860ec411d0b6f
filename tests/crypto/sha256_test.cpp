/*
 * Tests SHA-256 against the NIST short and long message vectors and checks the context's inner
 * state at its edges. The vector files are parsed once and shared by the tests, and small helpers
 * hash a message whole or in runs. Further tests set or read the byte count and the buffer
 * directly, to reach padding, carry and length cases that plain input shows poorly or not at all.
 * A context is started, updated any number of times and then finished, and it must be started
 * again before reuse.
 */
#include "crypto/sha256.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/test_support.h"
#include "tests/support/vector_file.h"

namespace tessarine {
namespace {

using test::BytesEqual;
using test::HexToBytes;

// One SHAVS record: the message (Len is in bits; Len = 0 with Msg = 00 is the empty
// message) and its digest.
struct ShaVector {
  std::vector<std::uint8_t> message;
  std::vector<std::uint8_t> digest;
  int line;
};

std::vector<ShaVector> ReadShaVectors(const std::string& file) {
  std::vector<ShaVector> vectors;
  for (const auto& record : test::ReadVectorFile(file)) {
    // Len counts bits, so a Len of 24 means 3 bytes.
    const std::size_t bytes = std::stoul(record["Len"]) / 8;
    std::vector<std::uint8_t> message = HexToBytes(record["Msg"]);
    EXPECT_GE(message.size(), bytes) << file << " line " << record.line;
    // Cuts the placeholder byte of the empty message: Len = 0 with Msg = 00 decodes to one byte
    // and becomes none. The check above ensures that this never pads a short message with zeros.
    message.resize(bytes);
    vectors.push_back({message, HexToBytes(record["MD"]), record.line});
  }
  return vectors;
}

// The static local is filled on the first call and lives until the program ends, so references to
// its elements stay valid across tests.
const std::vector<ShaVector>& ShortVectors() {
  static const std::vector<ShaVector> vectors = ReadShaVectors("nist-sha/SHA256ShortMsg.rsp");
  return vectors;
}

const std::vector<ShaVector>& LongVectors() {
  static const std::vector<ShaVector> vectors = ReadShaVectors("nist-sha/SHA256LongMsg.rsp");
  return vectors;
}

// A missing length is recorded as a failure, and the first vector is returned so that the caller
// still has a valid reference. That needs a non-empty list.
const ShaVector& ShortVectorOfLength(std::size_t length) {
  for (const auto& vector : ShortVectors()) {
    if (vector.message.size() == length) return vector;
  }
  ADD_FAILURE() << "no short message of " << length << " bytes";
  return ShortVectors().front();
}

// Finishes a copy, because finishing changes the context; the caller's own stays as it was. Tests
// that inspect the finished context call Sha256Finish themselves instead.
std::vector<std::uint8_t> Digest(const Sha256Context& finishing) {
  Sha256Context context = finishing;
  std::vector<std::uint8_t> digest(Sha256DigestSize);
  Sha256Finish(context, digest.data());
  return digest;
}

std::vector<std::uint8_t> OneShot(const std::vector<std::uint8_t>& message) {
  Sha256Context context;
  Sha256Start(context);
  Sha256Update(context, message.data(), static_cast<std::uint32_t>(message.size()));
  return Digest(context);
}

// Feeds message as runs of the given lengths, repeated until the message is used up.
std::vector<std::uint8_t> InRuns(const std::vector<std::uint8_t>& message, const std::vector<std::uint32_t>& runs) {
  Sha256Context context;
  Sha256Start(context);
  std::size_t offset = 0;
  // The run lengths are used in a cycle, so at least one must be above 0 or the loop never ends.
  // With runs 65, 127, 3 and a message of 100 bytes, the updates get 65 and then 35.
  for (std::size_t i = 0; offset < message.size(); ++i) {
    const std::uint32_t run =
        std::min<std::uint32_t>(runs[i % runs.size()], static_cast<std::uint32_t>(message.size() - offset));
    Sha256Update(context, message.data() + offset, run);
    offset += run;
  }
  return Digest(context);
}

TEST(Sha256, ShortMessagesGiveTheirNistDigests) {
  ASSERT_EQ(ShortVectors().size(), 65u);
  EXPECT_TRUE(ShortVectors().front().message.empty()) << "the first record is the empty message";
  for (const auto& vector : ShortVectors()) {
    EXPECT_TRUE(BytesEqual(OneShot(vector.message), vector.digest)) << "line " << vector.line;
  }
}

TEST(Sha256, LongMessagesGiveTheirNistDigests) {
  ASSERT_EQ(LongVectors().size(), 64u);
  for (const auto& vector : LongVectors()) {
    EXPECT_TRUE(BytesEqual(OneShot(vector.message), vector.digest)) << "line " << vector.line;
  }
}

TEST(Sha256, EmptyMessageNeedsNoUpdate) {
  Sha256Context context;
  Sha256Start(context);
  EXPECT_TRUE(BytesEqual(Digest(context), ShortVectorOfLength(0).digest));
}

TEST(Sha256, RunsOfAnyLengthGiveTheOneShotDigest) {
  // The splits cover runs just under, at and over a block, as well as mixed ones. In the last, 5 +
  // 59 fill one block exactly, with empty updates before and between.
  const std::vector<std::vector<std::uint32_t>> splits = {
      {1}, {63}, {64}, {100}, {28}, {1, 63, 64, 100, 28}, {65, 127, 3}, {64, 1}, {0, 5, 0, 59},
  };
  for (const auto& vector : LongVectors()) {
    for (const auto& runs : splits) {
      EXPECT_TRUE(BytesEqual(InRuns(vector.message, runs), vector.digest))
          << "line " << vector.line << ", first run " << runs.front();
    }
  }
}

TEST(Sha256, RandomSplitsGiveTheNistDigest) {
  // The fixed seed gives the same splits each time, so a failure can be repeated.
  std::mt19937 generator(2024);
  for (const auto& vector : LongVectors()) {
    std::vector<std::uint32_t> runs;
    for (int i = 0; i < 40; ++i) runs.push_back(generator() % 200);
    runs.push_back(1);  // never a cycle of zero-length runs only
    EXPECT_TRUE(BytesEqual(InRuns(vector.message, runs), vector.digest)) << "line " << vector.line;
  }
}

TEST(Sha256, ZeroLengthUpdateChangesNothingEvenMidBlock) {
  const ShaVector& vector = LongVectors().front();
  // The heads leave the buffer empty (0 and 64), partly filled (1, 37 and 100) or one byte short
  // of a block (63). The first long vector must hold at least 100 bytes.
  for (const std::uint32_t head : {0u, 1u, 37u, 63u, 64u, 100u}) {
    Sha256Context context;
    Sha256Start(context);
    Sha256Update(context, vector.message.data(), head);
    Sha256Context before;
    // Copied with memcpy because the comparison below is bytewise: plain assignment need not carry
    // over padding bytes between members.
    std::memcpy(&before, &context, sizeof context);
    // A null pointer must be accepted as long as the length is 0.
    Sha256Update(context, nullptr, 0);
    Sha256Update(context, vector.message.data() + head, 0);
    EXPECT_EQ(std::memcmp(&before, &context, sizeof context), 0) << "after " << head << " bytes";
    // Feeding the rest proves that the context still works after the empty updates, not merely
    // that its bytes look the same.
    Sha256Update(context, vector.message.data() + head, static_cast<std::uint32_t>(vector.message.size() - head));
    EXPECT_TRUE(BytesEqual(Digest(context), vector.digest)) << "after " << head << " bytes";
  }
}

TEST(Sha256, PaddingEndsOnTheRightBlock) {
  // The padding and the 8-byte length pass through the byte count, so after
  // finishing it says how many blocks the message took.
  struct PaddingCase {
    const char* what;
    std::size_t length;
    std::uint32_t paddedLength;
  };
  // The padding is the shortest run of at least one byte that leaves room for the 8-byte length:
  // 55 + 1 + 8 = 64, but 56 + 64 + 8 = 128. A message of 56 bytes therefore costs a whole extra
  // block.
  const PaddingCase cases[] = {
      {"empty: one block of padding", 0, 64},
      {"55 bytes: one padding byte, one block", 55, 64},
      {"56 bytes: 64 padding bytes, two blocks", 56, 128},
      {"63 bytes: two blocks", 63, 128},
      {"64 bytes: 56 padding bytes after its block", 64, 128},
  };
  for (const auto& c : cases) {
    const ShaVector& vector = ShortVectorOfLength(c.length);
    Sha256Context context;
    Sha256Start(context);
    Sha256Update(context, vector.message.data(), static_cast<std::uint32_t>(c.length));
    std::uint8_t digest[Sha256DigestSize];
    // Finishes the context itself, not a copy as Digest does, since the count is read from it
    // afterwards.
    Sha256Finish(context, digest);
    EXPECT_TRUE(BytesEqual(digest, vector.digest.data(), Sha256DigestSize)) << c.what;
    EXPECT_EQ(context.total[0], c.paddedLength) << c.what;
    EXPECT_EQ(context.total[1], 0u) << c.what;
  }
}

TEST(Sha256, ByteCountCarriesIntoTheHighWord) {
  std::uint8_t bytes[69] = {};
  Sha256Context context;
  Sha256Start(context);
  // Setting the count directly avoids feeding almost 4 GiB. It is 64 short of 2^32, so adding 69
  // bytes wraps the low word to 5 and carries 1 into the high word.
  context.total[0] = 0xffffffc0u;  // a whole number of blocks, nothing buffered
  Sha256Update(context, bytes, sizeof bytes);
  EXPECT_EQ(context.total[0], 5u);
  EXPECT_EQ(context.total[1], 1u);
}

TEST(Sha256, LengthFieldCountsBitsOfASixtyFourBitByteCount) {
  // The length field is the last thing absorbed, so it stands at the end of the
  // buffer once the context is finished.
  struct LengthCase {
    std::uint32_t low;
    std::uint32_t high;
    const char* field;
  };
  // The field is the byte count times 8, so the top three bits of the low word move into the high
  // one: 0xe0000000 bytes become 0x700000000 bits.
  const LengthCase cases[] = {
      {0x00000040u, 0x00000000u, "0000000000000200"},
      {0xe0000000u, 0x00000000u, "0000000700000000"},
      {0x20000040u, 0x00000001u, "0000000900000200"},
      {0xffffffc0u, 0x1fffffffu, "fffffffffffffe00"},
      {0x00000000u, 0x20000000u, "0000000000000000"},  // 2^61 bytes: the three top bits drop out
  };
  for (const auto& c : cases) {
    Sha256Context context;
    Sha256Start(context);
    // The low words here are multiples of 64, which agrees with the empty buffer of a freshly
    // started context.
    context.total[0] = c.low;
    context.total[1] = c.high;
    std::uint8_t digest[Sha256DigestSize];
    Sha256Finish(context, digest);
    // The last 8 bytes of the 64-byte block hold the bit count, most significant byte first.
    EXPECT_TRUE(BytesEqual(context.buffer + 56, HexToBytes(c.field).data(), 8)) << c.field;
  }
}

TEST(Sha256, InterleavedContextsStayIndependent) {
  const ShaVector& first = LongVectors()[3];
  const ShaVector& second = LongVectors()[10];
  Sha256Context a;
  Sha256Context b;
  Sha256Start(a);
  Sha256Start(b);
  std::size_t offsetA = 0;
  std::size_t offsetB = 0;
  // Runs of 37 and 91 bytes keep the two contexts at different buffer positions. Once one message
  // is used up its runs become 0, and it goes on getting empty updates until the other is done.
  while (offsetA < first.message.size() || offsetB < second.message.size()) {
    const auto runA = static_cast<std::uint32_t>(std::min<std::size_t>(37, first.message.size() - offsetA));
    Sha256Update(a, first.message.data() + offsetA, runA);
    offsetA += runA;
    const auto runB = static_cast<std::uint32_t>(std::min<std::size_t>(91, second.message.size() - offsetB));
    Sha256Update(b, second.message.data() + offsetB, runB);
    offsetB += runB;
  }
  EXPECT_TRUE(BytesEqual(Digest(a), first.digest));
  EXPECT_TRUE(BytesEqual(Digest(b), second.digest));
}

TEST(Sha256, RestartedContextForgetsItsPast) {
  const ShaVector& vector = ShortVectorOfLength(3);
  Sha256Context context;
  Sha256Start(context);
  // 100 bytes are one block and 36 buffered bytes, so the restart has a used chaining state, count
  // and buffer to get rid of.
  Sha256Update(context, LongVectors().front().message.data(), 100);
  std::uint8_t digest[Sha256DigestSize];
  Sha256Finish(context, digest);
  Sha256Start(context);
  Sha256Update(context, vector.message.data(), 3);
  EXPECT_TRUE(BytesEqual(Digest(context), vector.digest));
}

}  // namespace
}  // namespace tessarine
