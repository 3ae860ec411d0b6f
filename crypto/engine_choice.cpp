#include "crypto/engine_choice.h"

#include <atomic>
#include <cstring>

#include "crypto/engine_table.h"

namespace tessarine {

namespace {

const Sha256Engine portableSha256 = {portable::Sha256Compress};

const AesEngine portableAes = {
    portable::AesSetKey,     portable::AesEncryptBlock, portable::AesDecryptBlock,
    portable::AesCbcEncrypt, portable::AesCbcDecrypt,   portable::Aes256Init,
    portable::Aes256EncryptEcb, portable::Aes256DecryptEcb,
};

// Null until the first use; the public names then load one pointer per call.
std::atomic<const Sha256Engine*> activeSha256{nullptr};
std::atomic<const AesEngine*> activeAes{nullptr};

// The processor is probed and the variable read once, by the first engine call.
CryptoEngines MadeChoice() {
  static const CryptoEngines choice = ChooseCryptoEngines(ProbeProcessor(), ReadCryptoEngineVariable());
  return choice;
}

void Install(CryptoEngines engines) {
  const Sha256Engine* sha256 = HardwareSha256Engine();
  const AesEngine* aes = HardwareAesEngine();
  activeSha256.store(engines.sha256 == CryptoEngine::Hardware && sha256 != nullptr ? sha256 : &portableSha256,
                     std::memory_order_release);
  activeAes.store(engines.aes == CryptoEngine::Hardware && aes != nullptr ? aes : &portableAes,
                  std::memory_order_release);
}

void InstallOnFirstUse() {
  if (activeSha256.load(std::memory_order_acquire) == nullptr || activeAes.load(std::memory_order_acquire) == nullptr) {
    Install(MadeChoice());
  }
}

}  // namespace

CryptoEngines ChooseCryptoEngines(const ProcessorFeatures& features, const char* variable) {
  if (variable != nullptr && std::strcmp(variable, CryptoEnginePortableValue) == 0) {
    return {CryptoEngine::Portable, CryptoEngine::Portable};
  }
  // Both engines also shuffle bytes with SSSE3 and SSE4.1 instructions.
  const bool vectors = features.ssse3 && features.sse41;
  return {vectors && features.shaNi ? CryptoEngine::Hardware : CryptoEngine::Portable,
          vectors && features.aesNi ? CryptoEngine::Hardware : CryptoEngine::Portable};
}

CryptoEngines AvailableCryptoEngines() {
  const CryptoEngines possible = ChooseCryptoEngines(ProbeProcessor(), nullptr);
  return {HardwareSha256Engine() != nullptr ? possible.sha256 : CryptoEngine::Portable,
          HardwareAesEngine() != nullptr ? possible.aes : CryptoEngine::Portable};
}

CryptoEngines ActiveCryptoEngines() {
  InstallOnFirstUse();
  return {activeSha256.load(std::memory_order_acquire) == &portableSha256 ? CryptoEngine::Portable
                                                                          : CryptoEngine::Hardware,
          activeAes.load(std::memory_order_acquire) == &portableAes ? CryptoEngine::Portable : CryptoEngine::Hardware};
}

const Sha256Engine& ActiveSha256Engine() {
  const Sha256Engine* engine = activeSha256.load(std::memory_order_acquire);
  if (engine == nullptr) {
    InstallOnFirstUse();
    engine = activeSha256.load(std::memory_order_acquire);
  }
  return *engine;
}

const AesEngine& ActiveAesEngine() {
  const AesEngine* engine = activeAes.load(std::memory_order_acquire);
  if (engine == nullptr) {
    InstallOnFirstUse();
    engine = activeAes.load(std::memory_order_acquire);
  }
  return *engine;
}

ScopedCryptoEngines::ScopedCryptoEngines(CryptoEngines engines) : previous_(ActiveCryptoEngines()) {
  const CryptoEngines available = AvailableCryptoEngines();
  Install({available.sha256 == CryptoEngine::Hardware ? engines.sha256 : CryptoEngine::Portable,
           available.aes == CryptoEngine::Hardware ? engines.aes : CryptoEngine::Portable});
}

ScopedCryptoEngines::~ScopedCryptoEngines() { Install(previous_); }

}  // namespace tessarine
