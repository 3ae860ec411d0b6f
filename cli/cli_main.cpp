#include "app/start_core.h"
#include "cli/cli_platform.h"
#include "cli/cli_run.h"

int main(int argc, char* argv[]) {
  tessarine::StartCore();
  tessarine::cli::PrepareStandardStreams();
  return tessarine::cli::RunCli(argc, argv, tessarine::cli::CliStreams{});
}
