#include "crypto/hmac_sha256.h"

#include <cstring>

#include "runtime/secure_fill.h"

namespace tessarine {

namespace {

// RFC 2104 pad bytes.
constexpr std::uint8_t HmacInnerPadByte = 0x36;
constexpr std::uint8_t HmacOuterPadByte = 0x5c;

}  // namespace

void HmacSha256Start(HmacSha256Context& context, const std::uint8_t* key, std::uint32_t keyLength) {
  // The key block, zero-padded to one block; a longer key is replaced by its digest.
  std::uint8_t keyBlock[Sha256BlockSize] = {};
  if (keyLength > Sha256BlockSize) {
    // A context of its own, so that no key bytes stay behind in the buffer of the inner hash.
    Sha256Context keyHash;
    Sha256Start(keyHash);
    Sha256Update(keyHash, key, keyLength);
    Sha256Finish(keyHash, keyBlock);
    SecureZero(&keyHash, sizeof keyHash);
  } else if (keyLength > 0) {
    std::memcpy(keyBlock, key, keyLength);
  }

  std::uint8_t innerKeyPad[Sha256BlockSize];
  for (std::uint32_t i = 0; i < Sha256BlockSize; ++i) {
    innerKeyPad[i] = keyBlock[i] ^ HmacInnerPadByte;
    context.outerKeyPad[i] = keyBlock[i] ^ HmacOuterPadByte;
  }
  Sha256Start(context.hash);
  Sha256Update(context.hash, innerKeyPad, Sha256BlockSize);

  SecureZero(keyBlock, sizeof keyBlock);
  SecureZero(innerKeyPad, sizeof innerKeyPad);
}

void HmacSha256Update(HmacSha256Context& context, const std::uint8_t* data, std::uint32_t length) {
  Sha256Update(context.hash, data, length);
}

void HmacSha256Finish(HmacSha256Context& context, std::uint8_t mac[32]) {
  std::uint8_t innerDigest[Sha256DigestSize];
  Sha256Finish(context.hash, innerDigest);
  Sha256Start(context.hash);
  Sha256Update(context.hash, context.outerKeyPad, Sha256BlockSize);
  Sha256Update(context.hash, innerDigest, Sha256DigestSize);
  Sha256Finish(context.hash, mac);

  SecureZero(innerDigest, sizeof innerDigest);
  SecureZero(&context, sizeof context);
}

}  // namespace tessarine
