#include "app/start_core.h"

#include "crypto/engine_choice.h"
#include "runtime/process_hardening.h"

namespace tessarine {

void StartCore() {
  HardenProcess();
  (void)ActiveCryptoEngines();
}

CoreEngineNames RunningEngineNames() {
  const CryptoEngineNames names = ActiveCryptoEngineNames();
  return {names.sha256, names.aes};
}

}  // namespace tessarine
