#include "crypto/engine_choice.h"

#include <atomic>
#include <cstring>

#include "crypto/engine_table.h"

namespace tessarine {

namespace {

// Null until the first use; the public names then load one pointer per call.
std::atomic<const Sha256Engine*> activeSha256{nullptr};
std::atomic<const AesEngine*> activeAes{nullptr};
std::atomic<const CompactAes256Engine*> activeCompact{nullptr};

// The processor is probed and the variable read once, by the first engine call.
CryptoEngines MadeChoice() {
  static const CryptoEngines choice = ChooseCryptoEngines(AvailableCryptoEngines(), ReadCryptoEngineVariable());
  return choice;
}

// Both AES engines follow the one AES choice.
void Install(CryptoEngines engines) {
  const bool hardwareSha256 = engines.sha256 == CryptoEngine::Hardware && HardwareSha256Engine() != nullptr;
  const bool hardwareAes = engines.aes == CryptoEngine::Hardware && HardwareAesEngine() != nullptr &&
                           HardwareCompactAes256Engine() != nullptr;
  activeSha256.store(hardwareSha256 ? HardwareSha256Engine() : &PortableSha256Engine, std::memory_order_release);
  activeAes.store(hardwareAes ? HardwareAesEngine() : &PortableAesEngine, std::memory_order_release);
  activeCompact.store(hardwareAes ? HardwareCompactAes256Engine() : &PortableCompactAes256Engine,
                      std::memory_order_release);
}

template <typename Engine>
const Engine& Active(std::atomic<const Engine*>& slot) {
  const Engine* engine = slot.load(std::memory_order_acquire);
  if (engine == nullptr) {
    Install(MadeChoice());
    engine = slot.load(std::memory_order_acquire);
  }
  return *engine;
}

}  // namespace

CryptoEngines ChooseCryptoEngines(const CryptoEngines& available, const char* variable) {
  if (variable != nullptr && std::strcmp(variable, CryptoEnginePortableValue) == 0) {
    return {CryptoEngine::Portable, CryptoEngine::Portable};
  }
  return available;
}

CryptoEngines AvailableCryptoEngines() {
  return {HardwareSha256Engine() != nullptr ? CryptoEngine::Hardware : CryptoEngine::Portable,
          HardwareAesEngine() != nullptr && HardwareCompactAes256Engine() != nullptr ? CryptoEngine::Hardware
                                                                                      : CryptoEngine::Portable};
}

CryptoEngines ActiveCryptoEngines() {
  return {&Active(activeSha256) == &PortableSha256Engine ? CryptoEngine::Portable : CryptoEngine::Hardware,
          &Active(activeAes) == &PortableAesEngine ? CryptoEngine::Portable : CryptoEngine::Hardware};
}

CryptoEngineNames ActiveCryptoEngineNames() { return {Active(activeSha256).name, Active(activeAes).name}; }

const Sha256Engine& ActiveSha256Engine() { return Active(activeSha256); }

const AesEngine& ActiveAesEngine() { return Active(activeAes); }

const CompactAes256Engine& ActiveCompactAes256Engine() { return Active(activeCompact); }

ScopedCryptoEngines::ScopedCryptoEngines(CryptoEngines engines) : previous_(ActiveCryptoEngines()) {
  Install(engines);
}

ScopedCryptoEngines::~ScopedCryptoEngines() { Install(previous_); }

}  // namespace tessarine
