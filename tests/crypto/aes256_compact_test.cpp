/*
 * Pins down the compact AES-256 engine: the layout of its context, what key set-up writes, where
 * each block leaves the working key, and what clearing does. Expected keys come from a FIPS-197
 * record found by its section name, while the block test uses repeatable pseudo-random data. The
 * context carries state from one call to the next, so the order of calls inside a test is part of
 * what is checked.
 */
#include "crypto/aes256_compact.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/test_support.h"
#include "tests/support/vector_file.h"

namespace tessarine {
namespace {

using test::BytesEqual;
using test::HexToBytes;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kKeyBytes = 32;
constexpr std::size_t kBlockBytes = 16;

Bytes KeyBytes(const std::uint8_t (&key)[kKeyBytes]) { return Bytes(key, key + kKeyBytes); }

// The FIPS-197 AES-256 example: its key and its round-14 key.
struct AppendixC3 {
  Bytes key;
  Bytes lastRoundKey;
};

AppendixC3 ReadAppendixC3() {
  for (const auto& record : test::ReadVectorFile("fips197/appendix-c.txt")) {
    if (record.section == "C.3 AES-256") return {HexToBytes(record["KEY"]), HexToBytes(record["LASTROUNDKEY"])};
  }
  ADD_FAILURE() << "no C.3 record";
  // The failure above does not stop the caller, so full-sized zero keys go back and its 16-byte
  // comparison stays inside the vector.
  return {Bytes(kKeyBytes), Bytes(kBlockBytes)};
}

TEST(CompactAes256, ContextIsTheThreeKeysInOrder) {
  EXPECT_EQ(sizeof(CompactAes256Context), 96u);
  EXPECT_EQ(offsetof(CompactAes256Context, workingKey), 0u);
  EXPECT_EQ(offsetof(CompactAes256Context, encryptionKey), 32u);
  EXPECT_EQ(offsetof(CompactAes256Context, decryptionKey), 64u);
}

TEST(CompactAes256, InitStoresTheKeyAndTheEndOfTheScheduleOnly) {
  const AppendixC3 c3 = ReadAppendixC3();
  CompactAes256Context context;
  // Set-up must leave the working key alone; the 0x5a pattern makes a write there show in the last
  // check.
  std::memset(&context, 0x5a, sizeof context);
  Aes256Init(context, c3.key.data());

  EXPECT_TRUE(BytesEqual(KeyBytes(context.encryptionKey), c3.key));
  EXPECT_TRUE(BytesEqual(context.decryptionKey, c3.lastRoundKey.data(), kBlockBytes));
  EXPECT_TRUE(BytesEqual(KeyBytes(context.workingKey), Bytes(kKeyBytes, 0x5a)));
}

TEST(CompactAes256, BlocksRunTheScheduleFromOneStoredKeyToTheOther) {
  for (std::uint32_t seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    CompactAes256Context context;
    Aes256Init(context, test::PseudoRandomBytes(kKeyBytes, seed).data());
    const Bytes encryptionKey = KeyBytes(context.encryptionKey);
    const Bytes decryptionKey = KeyBytes(context.decryptionKey);
    const Bytes plaintext = test::PseudoRandomBytes(kBlockBytes, seed + 100);

    Bytes first = plaintext;
    Aes256EncryptEcb(context, first.data());
    EXPECT_TRUE(BytesEqual(KeyBytes(context.workingKey), decryptionKey));
    // The working key now holds the other end of the schedule. Getting the same ciphertext again
    // shows that an encryption starts from the stored key, not from what the last block left.
    Bytes second = plaintext;
    Aes256EncryptEcb(context, second.data());
    EXPECT_TRUE(BytesEqual(second, first));

    Aes256DecryptEcb(context, second.data());
    EXPECT_TRUE(BytesEqual(KeyBytes(context.workingKey), encryptionKey));
    EXPECT_TRUE(BytesEqual(second, plaintext));

    EXPECT_TRUE(BytesEqual(KeyBytes(context.encryptionKey), encryptionKey));
    EXPECT_TRUE(BytesEqual(KeyBytes(context.decryptionKey), decryptionKey));
  }
}

TEST(CompactAes256, DoneZeroesTheWholeContextAndInitStartsItAgain) {
  const AppendixC3 c3 = ReadAppendixC3();
  CompactAes256Context context;
  Aes256Init(context, c3.key.data());
  // Encrypted before the clearing and decrypted after a new set-up, so the return of 0x77 shows
  // that a cleared context can be used again.
  Bytes block(kBlockBytes, 0x77);
  Aes256EncryptEcb(context, block.data());
  Aes256Done(context);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&context);
  EXPECT_TRUE(BytesEqual(Bytes(bytes, bytes + sizeof context), Bytes(sizeof context, 0)));

  Aes256Init(context, c3.key.data());
  Aes256DecryptEcb(context, block.data());
  EXPECT_TRUE(BytesEqual(block, Bytes(kBlockBytes, 0x77)));
}

}  // namespace
}  // namespace tessarine
