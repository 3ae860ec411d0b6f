#include "envelope/password_layer.h"

#include <cstring>

#include "crypto/aes.h"
#include "crypto/constant_time.h"
#include "crypto/hmac_sha256.h"
#include "crypto/random_source.h"
#include "crypto/sha256.h"
#include "runtime/bounded_text.h"
#include "runtime/secure_fill.h"

namespace tessarine {

namespace {

constexpr std::int32_t PasswordLayerKeyBits = 256;
constexpr std::uint32_t KeyBlockSize = 48;
constexpr std::uint32_t KeyBlockRows = 3;
constexpr std::uint32_t FirstBodyRow = 4;
// Body rows opened together: the HMAC takes their ciphertext in one run, and the
// cipher decrypts them side by side.
constexpr std::uint32_t OpenBatchRows = 8;

// Copies the ciphertext of up to OpenBatchRows body rows from first on into gathered
// and returns their number. The rows are separate blocks of memory; gathered, the
// blocks go through the MAC in one run and are decrypted side by side, as CBC
// decryption allows.
std::uint32_t GatherRows(BlockTable table, std::uint32_t first, std::uint32_t end, std::uint8_t* gathered) {
  const std::uint32_t rows = end - first < OpenBatchRows ? end - first : OpenBatchRows;
  for (std::uint32_t j = 0; j < rows; ++j) {
    std::memcpy(gathered + j * BlockSize, table[first + j], BlockSize);
  }
  return rows;
}

// The number of bytes before the block's first NUL, 16 when it has none, found with
// no branch on the bytes: a mask stays all ones while no NUL has been seen.
std::uint32_t BytesBeforeNul(const std::uint8_t* block) {
  std::uint32_t count = 0;
  std::uint32_t noNulYet = 1;
  for (std::uint32_t i = 0; i < BlockSize; ++i) {
    const std::uint32_t isNul = (static_cast<std::uint32_t>(block[i]) - 1) >> 31;  // 1 for 0x00, else 0
    noNulYet &= isNul ^ 1;
    count += noNulYet;
  }
  return count;
}

}  // namespace

std::uint32_t ReadTextChunk(const char* text, std::uint32_t* cursor, char* destination, std::uint32_t limit) {
  std::uint32_t at = *cursor;
  std::uint32_t copied = 0;
  while (text[at] != '\0' && copied < limit) {
    destination[copied++] = text[at++];
  }
  destination[copied] = '\0';
  *cursor = at;
  return copied;
}

void DerivePasswordKey(const std::uint8_t headerIv[16], const char* password, std::uint8_t passwordKey[32]) {
  const auto* passwordBytes = reinterpret_cast<const std::uint8_t*>(password);
  const auto passwordLength = static_cast<std::uint32_t>(TextLength(password));
  std::uint8_t x[Sha256DigestSize] = {};
  std::memcpy(x, headerIv, BlockSize);
  Sha256Context context;
  for (std::uint32_t i = 0; i < PasswordKeyIterations; ++i) {
    Sha256Start(context);
    Sha256Update(context, x, sizeof x);
    Sha256Update(context, passwordBytes, passwordLength);
    Sha256Finish(context, x);
  }
  std::memcpy(passwordKey, x, sizeof x);
  SecureZero(x, sizeof x);
  SecureZero(&context, sizeof context);
}

std::uint32_t SealPasswordLayer(char* textBuffer, BlockTable table, const char* password) {
  RandomSource source;
  if (!RandomSourceOpen(source, textBuffer)) {
    return 0;
  }
  SealRandomValues values;
  const bool drawn = DrawRandomBlock(source, values.bodyIv, textBuffer) &&
                     DrawRandomBlock(source, values.bodyKeyLow, textBuffer) &&
                     DrawRandomBlock(source, values.bodyKeyHigh, textBuffer) &&
                     DrawRandomBlock(source, values.headerIv, textBuffer);
  RandomSourceClose(source);
  std::uint32_t rows = 0;
  if (drawn) {
    rows = SealPasswordLayerWithValues(textBuffer, table, password, values);
  }
  SecureZero(&values, sizeof values);
  return rows;
}

std::uint32_t SealPasswordLayerWithValues(const char* text, BlockTable table, const char* password,
                                          const SealRandomValues& values) {
  std::uint8_t keyBlock[KeyBlockSize];
  std::memcpy(keyBlock, values.bodyIv, BlockSize);
  std::memcpy(keyBlock + BlockSize, values.bodyKeyLow, BlockSize);
  std::memcpy(keyBlock + 2 * BlockSize, values.bodyKeyHigh, BlockSize);
  std::uint8_t chain[BlockSize];
  std::uint8_t keyOrMac[Sha256DigestSize];
  // Bytes 0-15 hold the block in progress; byte 16 takes the NUL that ReadTextChunk
  // writes after a full chunk.
  std::uint8_t work[2 * BlockSize] = {};
  AesContext aes;
  HmacSha256Context hmac;

  std::memcpy(table[0], values.headerIv, BlockSize);
  DerivePasswordKey(values.headerIv, password, keyOrMac);
  AesSetKey(aes, keyOrMac, PasswordLayerKeyBits);
  SecureZero(keyOrMac, sizeof keyOrMac);

  std::memcpy(chain, values.headerIv, BlockSize);
  for (std::uint32_t j = 0; j < KeyBlockRows; ++j) {
    AesCbcEncrypt(aes, chain, keyBlock + j * BlockSize, work, 1);
    std::memcpy(table[1 + j], work, BlockSize);
  }

  std::memcpy(chain, keyBlock, BlockSize);
  AesSetKey(aes, keyBlock + BlockSize, PasswordLayerKeyBits);
  HmacSha256Start(hmac, keyBlock + BlockSize, 2 * BlockSize);
  // The KeyBlock is zeroed as soon as the body key is scheduled and the MAC keyed.
  SecureZero(keyBlock, sizeof keyBlock);

  // A read of nothing writes a NUL into byte 0 and leaves bytes 1-15 holding row 3's
  // ciphertext, so a short last chunk is completed with bytes of the previous
  // ciphertext block.
  char* chunk = reinterpret_cast<char*>(work);
  std::uint32_t cursor = 0;
  ReadTextChunk(text, &cursor, chunk, 0);
  std::uint32_t row = FirstBodyRow;
  while (ReadTextChunk(text, &cursor, chunk, BlockSize) > 0) {
    AesCbcEncrypt(aes, chain, work, work, 1);
    HmacSha256Update(hmac, work, BlockSize);
    std::memcpy(table[row], work, BlockSize);
    ++row;
  }

  HmacSha256Finish(hmac, keyOrMac);
  std::memcpy(table[row], keyOrMac, BlockSize);
  std::memcpy(table[row + 1], keyOrMac + BlockSize, BlockSize);

  SecureZero(chain, sizeof chain);
  SecureZero(keyOrMac, sizeof keyOrMac);
  SecureZero(work, sizeof work);
  SecureZero(&aes, sizeof aes);
  return row + 2;
}

int OpenPasswordLayer(BlockTable table, char* output, const char* password, std::uint32_t rowCount,
                      std::uint32_t outputCapacity) {
  if (outputCapacity > 0) {
    output[0] = '\0';
  }
  if (rowCount < PasswordLayerMinimumRows) {
    BoundedCopy(output, PasswordLayerTooShortText, PasswordLayerMessageCapacity);
    return -1;
  }

  std::uint8_t chain[BlockSize];
  std::uint8_t keyOrMac[Sha256DigestSize];
  std::uint8_t keyBlock[KeyBlockSize];
  std::uint8_t plain[OpenBatchRows * BlockSize];
  std::uint8_t receivedMac[Sha256DigestSize];
  AesContext aes;
  HmacSha256Context hmac;

  const std::uint8_t* headerIv = table[0];
  DerivePasswordKey(headerIv, password, keyOrMac);
  AesSetKey(aes, keyOrMac, PasswordLayerKeyBits);
  SecureZero(keyOrMac, sizeof keyOrMac);

  // The rows are separate blocks of memory: the ciphertext is gathered (it is no
  // secret) so that the blocks are decrypted together, as CBC decryption allows.
  std::uint8_t gathered[OpenBatchRows * BlockSize];
  std::memcpy(chain, headerIv, BlockSize);
  for (std::uint32_t j = 0; j < KeyBlockRows; ++j) {
    std::memcpy(gathered + j * BlockSize, table[1 + j], BlockSize);
  }
  AesCbcDecrypt(aes, chain, gathered, keyBlock, KeyBlockRows);

  std::memcpy(chain, keyBlock, BlockSize);
  AesSetKey(aes, keyBlock + BlockSize, PasswordLayerKeyBits);
  HmacSha256Start(hmac, keyBlock + BlockSize, 2 * BlockSize);
  SecureZero(keyBlock, sizeof keyBlock);

  // The MAC is checked before anything is decrypted: no byte of a text that has not
  // been verified is ever computed, so nothing can branch on one.
  const std::uint32_t lastBodyRow = rowCount - 2;
  for (std::uint32_t first = FirstBodyRow; first < lastBodyRow; first += OpenBatchRows) {
    const std::uint32_t rows = GatherRows(table, first, lastBodyRow, gathered);
    HmacSha256Update(hmac, gathered, rows * BlockSize);
  }
  HmacSha256Finish(hmac, keyOrMac);
  std::memcpy(receivedMac, table[rowCount - 2], BlockSize);
  std::memcpy(receivedMac + BlockSize, table[rowCount - 1], BlockSize);
  const std::uint32_t differ = ConstantTimeDiffer(keyOrMac, receivedMac, sizeof receivedMac);

  // Each block contributes its bytes before its first NUL. A text that would not fit
  // empties the output and the next block starts it afresh, as a bounded append
  // does; the length is tracked here rather than measured again for every block.
  std::uint32_t outputLength = 0;
  for (std::uint32_t first = FirstBodyRow; differ == 0 && first < lastBodyRow; first += OpenBatchRows) {
    const std::uint32_t rows = GatherRows(table, first, lastBodyRow, gathered);
    AesCbcDecrypt(aes, chain, gathered, plain, rows);
    for (std::uint32_t j = 0; j < rows; ++j) {
      const std::uint8_t* block = plain + j * BlockSize;
      const std::uint32_t count = BytesBeforeNul(block);
      if (outputCapacity == 0) {
        continue;
      }
      if (count >= outputCapacity - outputLength) {
        output[0] = '\0';
        outputLength = 0;
        continue;
      }
      std::memcpy(output + outputLength, block, count);
      outputLength += count;
      output[outputLength] = '\0';
    }
  }

  SecureZero(chain, sizeof chain);
  SecureZero(keyOrMac, sizeof keyOrMac);
  SecureZero(plain, sizeof plain);
  SecureZero(receivedMac, sizeof receivedMac);
  SecureZero(&aes, sizeof aes);

  if (differ != 0) {
    // The message alone stays in the output, whatever it held before the call.
    SecureZero(output, outputCapacity);
    BoundedCopy(output, PasswordLayerAlteredText, PasswordLayerMessageCapacity);
    return -1;
  }
  return 0;
}

}  // namespace tessarine
