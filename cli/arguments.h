// The command line of tessarine-cli. Credentials are never taken from it: only the
// place to read them from.
#pragma once

#include <cstdint>
#include <string>

#include "cli/option_scan.h"

namespace tessarine::cli {

enum class CliAction { Encrypt, Decrypt, Suggest, ShowHelp, ShowVersion };

enum class CredentialFrom { Terminal, File, Descriptor };

struct CredentialOption {
  CredentialFrom from = CredentialFrom::Terminal;
  std::string path;    // File
  int descriptor = -1;  // Descriptor
};

struct CliOptions {
  CliAction action = CliAction::ShowHelp;
  std::string inputPath;  // empty: standard input
  CredentialOption password;
  CredentialOption passCode;
  bool crlf = false;
  bool raw = false;  // decrypt: the opened bytes exactly as sealed
  std::string outputPath;  // -o FILE; empty (or "-"): standard output
  bool force = false;      // -o FILE may replace an existing FILE without asking
  std::uint32_t blockNumber = 0;  // decrypt --block N: the Nth block of the input; 0: the rule
  bool quiet = false;      // no notes on standard error: the Password's strength, suggest's reminder
};

struct ParsedArguments {
  bool valid = false;
  CliOptions options;
  std::string error;  // when not valid: one line naming what is wrong and what to do
};

// With the platform's scanner (getopt_long on Linux).
ParsedArguments ParseArguments(int argc, const char* const argv[]);

// With the scanner given: the tests run one table of command lines through each.
ParsedArguments ParseArgumentsWith(OptionScanner scanner, int argc, const char* const argv[]);

}  // namespace tessarine::cli
