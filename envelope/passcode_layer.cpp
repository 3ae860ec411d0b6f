/*
 * Adds or strips one more encryption over the rows of a table, each row under its own key. Both
 * directions start from the same digest and walk the rows upward from 0, feeding each row's outer
 * ciphertext into the key for the next, so they step through the same sequence of keys. Rows
 * therefore cannot be skipped, reordered or handled in parallel when sealing. The key and cipher
 * context are wiped here, while the key string stays in the caller's buffer.
 */
#include "envelope/passcode_layer.h"

#include <cstring>

#include "crypto/aes256_compact.h"
#include "crypto/sha256.h"
#include "runtime/bounded_text.h"
#include "runtime/secure_fill.h"

namespace tessarine {

namespace {

constexpr std::uint32_t PassCodeKeySize = 32;

// Odd rows take the first half of the key, even rows the second.
std::uint8_t* KeyHalfOf(std::uint8_t* passCodeKey, std::uint32_t row) {
  return passCodeKey + ((row & 1u) != 0 ? 0 : BlockSize);
}

}  // namespace

std::uint32_t PassCodePassCount(std::uint32_t row) {
  // Ranges from 1 to 7: row 0 gives 1, row 1 gives 1+1+2+3 = 7, row 15 gives 1+1 = 2.
  return 1 + ((row & 1u) != 0 ? 1 : 0) + (row % 3 != 0 ? 2 : 0) + (row % 5 != 0 ? 3 : 0);
}

void BuildPassCodeKey(const char* password, const char* passCode, char* keyString, std::uint8_t passCodeKey[32]) {
  SecureZero(passCodeKey, PassCodeKeySize);
  BoundedCopy(keyString, passCode, PassCodeKeyStringCapacity);
  BoundedAppend(keyString, password, PassCodeKeyStringCapacity);
  BoundedAppend(keyString, passCode, PassCodeKeyStringCapacity);
  const std::size_t length = TextLength(keyString);
  // j is one past the right-hand character, so an empty string makes no swap and cannot underflow;
  // length 5 swaps 0 with 4 and 1 with 3.
  for (std::size_t i = 0, j = length; i + 1 < j; ++i, --j) {
    const char swapped = keyString[i];
    keyString[i] = keyString[j - 1];
    keyString[j - 1] = swapped;
  }
  Sha256Context context;
  Sha256Start(context);
  Sha256Update(context, reinterpret_cast<const std::uint8_t*>(keyString), static_cast<std::uint32_t>(length));
  Sha256Finish(context, passCodeKey);
  SecureZero(&context, sizeof context);
}

void ApplyPassCodeLayer(BlockTable table, std::uint32_t rowCount, const char* password, const char* passCode,
                        char* keyString) {
  std::uint8_t passCodeKey[PassCodeKeySize];
  BuildPassCodeKey(password, passCode, keyString, passCodeKey);
  CompactAes256Context context;
  Aes256Init(context, passCodeKey);
  for (std::uint32_t row = 0; row < rowCount; ++row) {
    std::uint8_t* block = table[row];
    for (std::uint32_t pass = PassCodePassCount(row); pass > 0; --pass) {
      Aes256EncryptEcb(context, block);
    }
    // The row's outer block becomes half of the next row's key.
    std::memcpy(KeyHalfOf(passCodeKey, row), block, BlockSize);
    // The context holds a schedule of the old key, so changing passCodeKey takes effect only
    // through this new Init.
    Aes256Done(context);
    Aes256Init(context, passCodeKey);
  }
  // Releases the context set up after the last row, or the first one when rowCount is 0.
  Aes256Done(context);
  SecureZero(passCodeKey, sizeof passCodeKey);
}

void RemovePassCodeLayer(BlockTable table, std::uint32_t rowCount, const char* password, const char* passCode,
                         char* keyString) {
  std::uint8_t passCodeKey[PassCodeKeySize];
  BuildPassCodeKey(password, passCode, keyString, passCodeKey);
  CompactAes256Context context;
  Aes256Init(context, passCodeKey);
  for (std::uint32_t row = 0; row < rowCount; ++row) {
    std::uint8_t* block = table[row];
    // The key for the next row comes from this row's block as it arrived; the
    // context still holds this row's key.
    std::memcpy(KeyHalfOf(passCodeKey, row), block, BlockSize);
    for (std::uint32_t pass = PassCodePassCount(row); pass > 0; --pass) {
      Aes256DecryptEcb(context, block);
    }
    Aes256Done(context);
    Aes256Init(context, passCodeKey);
  }
  Aes256Done(context);
  SecureZero(passCodeKey, sizeof passCodeKey);
}

}  // namespace tessarine
