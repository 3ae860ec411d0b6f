// Tessarine on Linux: the start-up of the Windows program with the Qt window in the
// dialog's place. The command line is ignored.
#include <cstdio>

#include "app/main_dialog.h"
#include "platform/qt/qt_startup.h"
#include "runtime/heap_arena.h"
#include "runtime/process_hardening.h"

int main() {
  // Before the first text or credential can reach memory: no core dump holds them.
  tessarine::HardenProcess();
  if (tessarine::StartHeapArena() == tessarine::SecretMemoryState::MayReachSwap) {
    std::fprintf(stderr, "tessarine: %s\n", tessarine::SecretMemorySwapWarning);
  }
  tessarine::QtStartupPlatform platform;
  return tessarine::RunStartup(platform);
}
