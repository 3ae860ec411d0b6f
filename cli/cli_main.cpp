#include <cstdio>

#include "app/start_core.h"
#include "cli/cli_platform.h"
#include "cli/cli_run.h"
#include "runtime/heap_arena.h"

int main(int argc, char* argv[]) {
  tessarine::StartCore();
  tessarine::cli::PrepareStandardStreams();
  if (tessarine::StartHeapArena() == tessarine::SecretMemoryState::MayReachSwap) {
    std::fprintf(stderr, "tessarine-cli: %s\n", tessarine::SecretMemorySwapWarning);
  }
  return tessarine::cli::RunCli(argc, argv, tessarine::cli::CliStreams{});
}
