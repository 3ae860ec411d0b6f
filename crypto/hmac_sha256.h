// HMAC-SHA-256 (RFC 2104), incremental: keyed start, any number of updates, finish.
#pragma once

#include <cstdint>

#include "crypto/sha256.h"

namespace tessarine {

struct HmacSha256Context {
  Sha256Context hash;                 // the inner hash while data is fed
  std::uint8_t outerKeyPad[64];       // the key block XOR opad, kept for the finish
};

// Keys the context. Keys longer than 64 bytes are hashed first, as RFC 2104 says.
// The context keeps its own copy of the padded key: the caller may wipe its key at once.
void HmacSha256Start(HmacSha256Context& context, const std::uint8_t* key, std::uint32_t keyLength);

void HmacSha256Update(HmacSha256Context& context, const std::uint8_t* data, std::uint32_t length);

// Writes the 32-byte MAC and wipes the whole context (it holds key material).
void HmacSha256Finish(HmacSha256Context& context, std::uint8_t mac[32]);

}  // namespace tessarine
