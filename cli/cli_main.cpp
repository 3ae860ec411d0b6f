#include "cli/cli_platform.h"
#include "cli/cli_run.h"

int main(int argc, char* argv[]) {
  tessarine::cli::PrepareStandardStreams();
  return tessarine::cli::RunCli(argc, argv, tessarine::cli::CliStreams{});
}
