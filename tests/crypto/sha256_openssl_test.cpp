// SHA-256 and HMAC-SHA-256 against OpenSSL's libcrypto on many pseudo-random inputs,
// fed in pseudo-random runs.
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "crypto/hmac_sha256.h"
#include "crypto/sha256.h"
#include "tests/support/test_support.h"

namespace tessarine {
namespace {

using test::BytesEqual;
using test::PseudoRandomBytes;

// The buffer starts at OpenSSL's largest digest size and is then cut to the length that EVP_Digest
// reports.
std::vector<std::uint8_t> OpensslSha256(const std::vector<std::uint8_t>& message) {
  std::vector<std::uint8_t> digest(EVP_MAX_MD_SIZE);
  unsigned int length = 0;
  EXPECT_EQ(EVP_Digest(message.data(), message.size(), digest.data(), &length, EVP_sha256(), nullptr), 1);
  digest.resize(length);
  return digest;
}

std::vector<std::uint8_t> OpensslHmacSha256(const std::vector<std::uint8_t>& key,
                                            const std::vector<std::uint8_t>& message) {
  static const std::uint8_t none = 0;  // OpenSSL wants a key pointer even for an empty key
  std::vector<std::uint8_t> mac(EVP_MAX_MD_SIZE);
  unsigned int length = 0;
  // HMAC returns null on failure, which would leave mac without a result to compare.
  EXPECT_NE(HMAC(EVP_sha256(), key.empty() ? &none : key.data(), static_cast<int>(key.size()), message.data(),
                 message.size(), mac.data(), &length),
            nullptr);
  mac.resize(length);
  return mac;
}

// Message lengths: every length up to 200, each side of the block multiples up to
// 1024, and some long ones.
std::vector<std::size_t> MessageLengths() {
  std::vector<std::size_t> lengths;
  // This range holds the padding edges of the first blocks, such as 55 and 56 or 119 and 120
  // bytes.
  for (std::size_t length = 0; length <= 200; ++length) lengths.push_back(length);
  for (std::size_t block = 256; block <= 1024; block += 64) {
    // Padding takes at least one byte and the length field eight, so block - 9 is the longest
    // message that still ends in that block: 247 bytes pad to 256, while 248 need 320.
    for (std::size_t near = block - 9; near <= block + 9; ++near) lengths.push_back(near);
  }
  // Steps of 277 from 1500 end at 4824 and land at varying offsets within a block.
  for (std::size_t length = 1500; length <= 5000; length += 277) lengths.push_back(length);
  return lengths;
}

// Run lengths for splitting a message: mostly short, sometimes several blocks, sometimes 0.
std::uint32_t NextRun(std::mt19937& generator) {
  switch (generator() % 4) {
    case 0:
      return generator() % 8;
    case 1:
      return generator() % 70;
    case 2:
      // 60 to 69 bytes, so just below, at or just above one block.
      return 60 + generator() % 10;
    default:
      return generator() % 300;
  }
}

template <typename Update>
void FeedInRuns(const std::vector<std::uint8_t>& message, std::mt19937& generator, Update update) {
  std::size_t offset = 0;
  while (offset < message.size()) {
    const auto run = static_cast<std::uint32_t>(std::min<std::size_t>(NextRun(generator), message.size() - offset));
    update(message.data() + offset, run);
    offset += run;
  }
}

TEST(Sha256AgainstOpenssl, RandomMessagesInRandomRuns) {
  // One generator runs through all the messages, so the splits differ from one message to the
  // next.
  std::mt19937 generator(7);
  for (const std::size_t length : MessageLengths()) {
    const std::vector<std::uint8_t> message = PseudoRandomBytes(length, static_cast<std::uint32_t>(length) + 1);
    Sha256Context context;
    Sha256Start(context);
    FeedInRuns(message, generator,
               [&](const std::uint8_t* bytes, std::uint32_t run) { Sha256Update(context, bytes, run); });
    std::vector<std::uint8_t> digest(Sha256DigestSize);
    Sha256Finish(context, digest.data());
    // Stops at the first mismatch, as one faulty step would probably fail many lengths.
    ASSERT_TRUE(BytesEqual(digest, OpensslSha256(message))) << "message of " << length << " bytes";
  }
}

TEST(HmacSha256AgainstOpenssl, RandomKeysAndMessagesInRandomRuns) {
  std::mt19937 generator(11);
  std::vector<std::size_t> keyLengths;
  for (std::size_t length = 0; length <= 200; ++length) keyLengths.push_back(length);
  const std::vector<std::size_t> messageLengths = MessageLengths();
  for (std::size_t i = 0; i < messageLengths.size(); ++i) {
    // Key lengths cycle through 0 to 200 while the message lengths advance. The 461 messages make
    // two full cycles and part of a third, so keys shorter than, equal to and longer than the
    // 64-byte block each meet several message lengths.
    const std::size_t keyLength = keyLengths[i % keyLengths.size()];
    const std::vector<std::uint8_t> key = PseudoRandomBytes(keyLength, static_cast<std::uint32_t>(1000 + i));
    const std::vector<std::uint8_t> message =
        PseudoRandomBytes(messageLengths[i], static_cast<std::uint32_t>(5000 + i));
    HmacSha256Context context;
    HmacSha256Start(context, key.data(), static_cast<std::uint32_t>(key.size()));
    FeedInRuns(message, generator,
               [&](const std::uint8_t* bytes, std::uint32_t run) { HmacSha256Update(context, bytes, run); });
    std::vector<std::uint8_t> mac(Sha256DigestSize);
    HmacSha256Finish(context, mac.data());
    ASSERT_TRUE(BytesEqual(mac, OpensslHmacSha256(key, message)))
        << "key of " << keyLength << " bytes, message of " << messageLengths[i] << " bytes";
  }
}

}  // namespace
}  // namespace tessarine
