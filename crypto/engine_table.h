// Inside crypto/ only: one table of entry points per primitive, the portable table
// of each in its subject's file, the processor's table in the sibling file compiled
// for its instructions. engine_choice.cpp picks one table per primitive, once, and the
// public names call through it. Nothing above crypto/ includes this.
//
// Adding an engine for a processor touches two files: its sibling file, which defines
// the getters below, and crypto/CMakeLists.txt, which builds that file for the
// processor instead of engines_portable_only.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

#include "crypto/aes.h"
#include "crypto/aes256_compact.h"
#include "crypto/sha256.h"

namespace tessarine {

struct Sha256Engine {
  const char* name;  // as tessarine-cli --version shows it
  void (*compress)(Sha256Context& context, const std::uint8_t block[64]);
};

// The table-driven AES.
struct AesEngine {
  const char* name;
  int (*setKey)(AesContext& context, const std::uint8_t* key, std::int32_t keyBits);
  void (*encryptBlock)(const AesContext& context, const std::uint8_t input[16], std::uint8_t output[16]);
  void (*decryptBlock)(const AesContext& context, const std::uint8_t input[16], std::uint8_t output[16]);
  void (*cbcEncrypt)(const AesContext& context, std::uint8_t chain[16], const std::uint8_t* input,
                     std::uint8_t* output, std::size_t blocks);
  void (*cbcDecrypt)(const AesContext& context, std::uint8_t chain[16], const std::uint8_t* input,
                     std::uint8_t* output, std::size_t blocks);
};

struct CompactAes256Engine {
  const char* name;
  void (*init)(CompactAes256Context& context, const std::uint8_t key[32]);
  void (*encryptEcb)(CompactAes256Context& context, std::uint8_t block[16]);
  void (*decryptEcb)(CompactAes256Context& context, std::uint8_t block[16]);
};

inline constexpr char PortableEngineName[] = "portable";

// sha256.cpp, aes.cpp, aes256_compact.cpp.
extern const Sha256Engine PortableSha256Engine;
extern const AesEngine PortableAesEngine;
extern const CompactAes256Engine PortableCompactAes256Engine;

// The processor's tables, each from its sibling file: nullptr when the processor lacks
// the instructions or the build has no such engine (engines_portable_only.cpp).
const Sha256Engine* HardwareSha256Engine();
const AesEngine* HardwareAesEngine();
const CompactAes256Engine* HardwareCompactAes256Engine();

// The value of TESSARINE_CRYPTO, or nullptr where there is no environment (the page).
const char* ReadCryptoEngineVariable();

// The tables in use; the first call makes the choice.
const Sha256Engine& ActiveSha256Engine();
const AesEngine& ActiveAesEngine();
const CompactAes256Engine& ActiveCompactAes256Engine();

}  // namespace tessarine
