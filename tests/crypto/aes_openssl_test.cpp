// Both AES engines against OpenSSL's libcrypto on random keys and data.
#include <openssl/evp.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "crypto/aes.h"
#include "crypto/aes256_compact.h"
#include "tests/support/test_support.h"

namespace tessarine {
namespace {

using test::BytesEqual;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kBlockBytes = 16;

// Picks the cipher by key length in bytes, so 24 with cbc set gives AES-192 in CBC mode. Every
// length other than 16 and 24 falls to AES-256, so callers pass 16, 24 or 32.
const EVP_CIPHER* OpenSslCipher(std::size_t keyBytes, bool cbc) {
  switch (keyBytes) {
    case 16:
      return cbc ? EVP_aes_128_cbc() : EVP_aes_128_ecb();
    case 24:
      return cbc ? EVP_aes_192_cbc() : EVP_aes_192_ecb();
    default:
      return cbc ? EVP_aes_256_cbc() : EVP_aes_256_ecb();
  }
}

// ECB without an IV, CBC with one; no padding, whole blocks only.
Bytes OpenSsl(bool encrypt, const Bytes& key, const Bytes& iv, const Bytes& input) {
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  // EVP_CipherUpdate may write up to a block more than it was given, hence the spare block; the
  // resize at the end cuts it off.
  Bytes output(input.size() + kBlockBytes);
  int length = 0;
  int finalLength = 0;
  // The steps run in this order and stop at the first that fails. Padding is turned off after the
  // init has set the cipher; left on, encrypting 16 bytes would give 32, and decrypting would look
  // for padding bytes that the input does not have.
  const bool ok =
      context != nullptr &&
      EVP_CipherInit_ex(context.get(), OpenSslCipher(key.size(), !iv.empty()), nullptr, key.data(),
                        iv.empty() ? nullptr : iv.data(), encrypt ? 1 : 0) == 1 &&
      EVP_CIPHER_CTX_set_padding(context.get(), 0) == 1 &&
      EVP_CipherUpdate(context.get(), output.data(), &length, input.data(), static_cast<int>(input.size())) == 1 &&
      EVP_CipherFinal_ex(context.get(), output.data() + length, &finalLength) == 1;
  EXPECT_TRUE(ok) << "OpenSSL refused the operation";
  output.resize(static_cast<std::size_t>(length + finalLength));
  return output;
}

// Each byte is the top eight bits of one draw. The draws come from the caller's generator, so
// adding or moving a call changes all the data that follows it in the test.
Bytes RandomBytes(std::mt19937& generator, std::size_t length) {
  Bytes bytes(length);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(generator() >> 24);
  return bytes;
}

TEST(AesAgainstOpenSsl, TableEngineBlocksForEveryKeySize) {
  // A fixed seed gives the same keys and blocks on every run, so a failure can be repeated.
  std::mt19937 generator(20240501);
  for (std::size_t keyBytes : {16u, 24u, 32u}) {
    for (int n = 0; n < 300; ++n) {
      const Bytes key = RandomBytes(generator, keyBytes);
      const Bytes block = RandomBytes(generator, kBlockBytes);
      SCOPED_TRACE("key " + test::BytesToHex(key) + ", block " + test::BytesToHex(block));
      AesContext context;
      ASSERT_EQ(AesSetKey(context, key.data(), static_cast<std::int32_t>(keyBytes * 8)), 0);
      Bytes output(kBlockBytes);
      AesEncryptBlock(context, block.data(), output.data());
      EXPECT_TRUE(BytesEqual(output, OpenSsl(true, key, {}, block)));
      // Decrypts the random block itself and not the ciphertext just made. A mistake that
      // encryption and decryption share would cancel out in a round trip, but not here.
      AesDecryptBlock(context, block.data(), output.data());
      EXPECT_TRUE(BytesEqual(output, OpenSsl(false, key, {}, block)));
    }
  }
}

TEST(AesAgainstOpenSsl, CompactEngineBlocks) {
  std::mt19937 generator(20240502);
  for (int n = 0; n < 1000; ++n) {
    const Bytes key = RandomBytes(generator, 32);
    const Bytes block = RandomBytes(generator, kBlockBytes);
    SCOPED_TRACE("key " + test::BytesToHex(key) + ", block " + test::BytesToHex(block));
    CompactAes256Context context;
    Aes256Init(context, key.data());
    Bytes output = block;
    Aes256EncryptEcb(context, output.data());
    EXPECT_TRUE(BytesEqual(output, OpenSsl(true, key, {}, block)));
    // The engine works in place and has overwritten the block, so decryption needs a fresh copy.
    output = block;
    Aes256DecryptEcb(context, output.data());
    EXPECT_TRUE(BytesEqual(output, OpenSsl(false, key, {}, block)));
  }
}

// CBC chained over the table engine in place, as its users chain it.
Bytes TableCbc(bool encrypt, const Bytes& key, const Bytes& iv, const Bytes& input) {
  AesContext context;
  // EXPECT and not ASSERT, because ASSERT needs a function that returns void.
  EXPECT_EQ(AesSetKey(context, key.data(), static_cast<std::int32_t>(key.size() * 8)), 0);
  Bytes output = input;
  Bytes chain = iv;
  for (std::size_t offset = 0; offset < output.size(); offset += kBlockBytes) {
    std::uint8_t* block = output.data() + offset;
    if (encrypt) {
      for (std::size_t i = 0; i < kBlockBytes; ++i) block[i] ^= chain[i];
      AesEncryptBlock(context, block, block);
      chain.assign(block, block + kBlockBytes);
    } else {
      // Decryption overwrites the block, but the next one must be XORed with this ciphertext, so a
      // copy is taken first.
      const Bytes cipherBlock(block, block + kBlockBytes);
      AesDecryptBlock(context, block, block);
      for (std::size_t i = 0; i < kBlockBytes; ++i) block[i] ^= chain[i];
      chain = cipherBlock;
    }
  }
  return output;
}

TEST(AesAgainstOpenSsl, TableEngineCbcOverRandomLengths) {
  std::mt19937 generator(20240503);
  for (int n = 0; n < 200; ++n) {
    const Bytes key = RandomBytes(generator, 32);
    const Bytes iv = RandomBytes(generator, kBlockBytes);
    // The first round is a long message of 625 blocks (10000 bytes); the others have 1 to 80
    // blocks.
    const std::size_t blocks = n == 0 ? 625 : generator() % 80 + 1;
    const Bytes message = RandomBytes(generator, blocks * kBlockBytes);
    SCOPED_TRACE("key " + test::BytesToHex(key) + ", " + std::to_string(blocks) + " blocks");
    EXPECT_TRUE(BytesEqual(TableCbc(true, key, iv, message), OpenSsl(true, key, iv, message)));
    EXPECT_TRUE(BytesEqual(TableCbc(false, key, iv, message), OpenSsl(false, key, iv, message)));
  }
}

// The CBC calls of the table engine's header, on lengths that end in every way the
// engines group their blocks, fed in pieces, in place and into a separate area.
TEST(AesAgainstOpenSsl, CbcCallsOverRandomLengthsAndPieces) {
  std::mt19937 generator(20240504);
  for (int n = 0; n < 300; ++n) {
    // Key size goes by n modulo 3 and in-place use by n modulo 2, so six rounds cover each
    // pairing: n = 0 is a 16-byte key in place, n = 3 the same size into a separate area.
    const std::size_t keyBytes = n % 3 == 0 ? 16 : n % 3 == 1 ? 24 : 32;
    const Bytes key = RandomBytes(generator, keyBytes);
    const Bytes iv = RandomBytes(generator, kBlockBytes);
    const std::size_t blocks = n == 0 ? 625 : generator() % 40 + 1;
    const Bytes message = RandomBytes(generator, blocks * kBlockBytes);
    const bool inPlace = n % 2 == 0;
    SCOPED_TRACE("key " + test::BytesToHex(key) + ", " + std::to_string(blocks) + " blocks" +
                 (inPlace ? ", in place" : ""));
    AesContext context;
    ASSERT_EQ(AesSetKey(context, key.data(), static_cast<std::int32_t>(keyBytes * 8)), 0);
    for (const bool encrypt : {true, false}) {
      const Bytes expected = OpenSsl(encrypt, key, iv, message);
      // In place, the output starts as the message and is also the input. Otherwise it starts as
      // 0xee, so a block that is never written shows in the comparison.
      Bytes output = inPlace ? message : Bytes(message.size(), 0xee);
      const std::uint8_t* input = inPlace ? output.data() : message.data();
      // One chain serves all pieces of a message: each call must leave in it what the next one
      // needs, or the first block of the next piece comes out wrong.
      std::uint8_t chain[kBlockBytes];
      std::memcpy(chain, iv.data(), kBlockBytes);
      for (std::size_t done = 0; done < blocks;) {
        // Pieces have 1 to 12 blocks, cut to what is left: with 5 blocks to go, a draw of 9 gives
        // 5. The pieces are drawn anew for each direction.
        const std::size_t piece = std::min<std::size_t>(blocks - done, generator() % 12 + 1);
        if (encrypt) {
          AesCbcEncrypt(context, chain, input + 16 * done, output.data() + 16 * done, piece);
        } else {
          AesCbcDecrypt(context, chain, input + 16 * done, output.data() + 16 * done, piece);
        }
        done += piece;
      }
      EXPECT_TRUE(BytesEqual(output, expected)) << (encrypt ? "encrypt" : "decrypt");
      // The ciphertext is the result when encrypting but the input when decrypting. Either way its
      // last 16 bytes are what the chain must hold.
      const Bytes& lastCipher = encrypt ? expected : message;
      EXPECT_TRUE(BytesEqual(chain, lastCipher.data() + lastCipher.size() - kBlockBytes, kBlockBytes))
          << "the chain ends on the last ciphertext block";
    }
  }
}

}  // namespace
}  // namespace tessarine
