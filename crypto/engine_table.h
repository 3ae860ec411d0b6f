// Inside crypto/ only: the entry points of each engine and the table through which
// the public names reach the engine in use. Nothing above crypto/ includes this.
#pragma once

#include <cstddef>
#include <cstdint>

#include "crypto/aes.h"
#include "crypto/aes256_compact.h"
#include "crypto/engine_choice.h"
#include "crypto/sha256.h"

namespace tessarine {

struct Sha256Engine {
  void (*compress)(Sha256Context& context, const std::uint8_t block[64]);
};

struct AesEngine {
  int (*setKey)(AesContext& context, const std::uint8_t* key, std::int32_t keyBits);
  void (*encryptBlock)(const AesContext& context, const std::uint8_t input[16], std::uint8_t output[16]);
  void (*decryptBlock)(const AesContext& context, const std::uint8_t input[16], std::uint8_t output[16]);
  void (*cbcEncrypt)(const AesContext& context, std::uint8_t chain[16], const std::uint8_t* input,
                     std::uint8_t* output, std::size_t blocks);
  void (*cbcDecrypt)(const AesContext& context, std::uint8_t chain[16], const std::uint8_t* input,
                     std::uint8_t* output, std::size_t blocks);
  void (*compactInit)(CompactAes256Context& context, const std::uint8_t key[32]);
  void (*compactEncrypt)(CompactAes256Context& context, std::uint8_t block[16]);
  void (*compactDecrypt)(CompactAes256Context& context, std::uint8_t block[16]);
};

// The portable engines, each in the file of its subject.
namespace portable {
void Sha256Compress(Sha256Context& context, const std::uint8_t block[64]);
int AesSetKey(AesContext& context, const std::uint8_t* key, std::int32_t keyBits);
void AesEncryptBlock(const AesContext& context, const std::uint8_t input[16], std::uint8_t output[16]);
void AesDecryptBlock(const AesContext& context, const std::uint8_t input[16], std::uint8_t output[16]);
void AesCbcEncrypt(const AesContext& context, std::uint8_t chain[16], const std::uint8_t* input,
                   std::uint8_t* output, std::size_t blocks);
void AesCbcDecrypt(const AesContext& context, std::uint8_t chain[16], const std::uint8_t* input,
                   std::uint8_t* output, std::size_t blocks);
void Aes256Init(CompactAes256Context& context, const std::uint8_t key[32]);
void Aes256EncryptEcb(CompactAes256Context& context, std::uint8_t block[16]);
void Aes256DecryptEcb(CompactAes256Context& context, std::uint8_t block[16]);
}  // namespace portable

// The processor's engines, compiled for their instructions with target attributes:
// SHA extensions in sha256_ni.cpp, AES-NI in aes_ni.cpp and aes256_compact_ni.cpp.
namespace hardware {
void Aes256Init(CompactAes256Context& context, const std::uint8_t key[32]);
void Aes256EncryptEcb(CompactAes256Context& context, std::uint8_t block[16]);
void Aes256DecryptEcb(CompactAes256Context& context, std::uint8_t block[16]);
}  // namespace hardware

// The processor's engine tables: nullptr where the build has none (another processor).
const Sha256Engine* HardwareSha256Engine();
const AesEngine* HardwareAesEngine();

// The value of TESSARINE_CRYPTO, or nullptr; the page has no environment.
const char* ReadCryptoEngineVariable();

// The engines in use; the first call makes the choice.
const Sha256Engine& ActiveSha256Engine();
const AesEngine& ActiveAesEngine();

}  // namespace tessarine
