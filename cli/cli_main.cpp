#include <cstdio>

#include "cli/cli_platform.h"
#include "cli/cli_run.h"
#include "runtime/heap_arena.h"
#include "runtime/process_hardening.h"

int main(int argc, char* argv[]) {
  // Before the first text or credential can reach memory: no core dump holds them.
  tessarine::HardenProcess();
  tessarine::cli::PrepareStandardStreams();
  if (tessarine::StartHeapArena() == tessarine::SecretMemoryState::MayReachSwap) {
    std::fprintf(stderr, "tessarine-cli: %s\n", tessarine::SecretMemorySwapWarning);
  }
  return tessarine::cli::RunCli(argc, argv, tessarine::cli::CliStreams{});
}
