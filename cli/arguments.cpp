#include "cli/arguments.h"

#include <string_view>

namespace tessarine::cli {

namespace {

constexpr char HelpHint[] = "; see 'tessarine-cli --help'.";

struct CredentialFlag {
  std::string_view name;
  CredentialOption CliOptions::*option;
  CredentialFrom from;
};

constexpr CredentialFlag CredentialFlags[] = {
    {"--password-file", &CliOptions::password, CredentialFrom::File},
    {"--passcode-file", &CliOptions::passCode, CredentialFrom::File},
    {"--password-fd", &CliOptions::password, CredentialFrom::Descriptor},
    {"--passcode-fd", &CliOptions::passCode, CredentialFrom::Descriptor},
};

bool ParseDescriptor(std::string_view text, int& descriptor) {
  if (text.empty() || text.size() > 9) {
    return false;
  }
  int value = 0;
  for (const char ch : text) {
    if (ch < '0' || ch > '9') {
      return false;
    }
    value = value * 10 + (ch - '0');
  }
  descriptor = value;
  return true;
}

// The part of an unknown option that may be shown: a value behind '=' or the letters
// behind a single dash could be a credential typed where it does not belong.
std::string ShownOption(std::string_view argument) {
  if (argument.size() > 2 && argument[1] != '-') {
    return std::string(argument.substr(0, 2));
  }
  return std::string(argument.substr(0, argument.find('=')));
}

// The value of an option given as NAME=VALUE, or as NAME VALUE, where it is the next
// argument and index moves on to it; false when the arguments end before it.
bool OptionValue(std::string_view argument, std::string_view name, int& index, int argc, const char* const argv[],
                 std::string_view& value) {
  if (name.size() < argument.size()) {
    value = argument.substr(name.size() + 1);
  } else if (index + 1 < argc) {
    value = argv[++index];
  } else {
    return false;
  }
  return true;
}

class Parser {
 public:
  ParsedArguments Run(int argc, const char* const argv[]) {
    bool optionsEnded = false;
    bool haveCommand = false;
    bool haveInput = false;
    for (int index = 1; index < argc && error_.empty(); ++index) {
      const std::string_view argument = argv[index];
      if (!optionsEnded && argument == "--") {
        optionsEnded = true;
      } else if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
        if (argument == "--help" || argument == "-h") {
          return Finish(CliAction::ShowHelp);
        }
        if (argument == "--version" || argument == "-V") {
          return Finish(CliAction::ShowVersion);
        }
        index = Option(argument, index, argc, argv);
      } else if (!haveCommand) {
        haveCommand = true;
        Command(argument);
      } else if (!haveInput) {
        haveInput = true;
        if (argument != "-") {
          parsed_.options.inputPath = std::string(argument);
        }
      } else {
        error_ = "more than one FILE given: the text comes from one FILE or from standard input";
      }
    }
    if (error_.empty() && !haveCommand) {
      error_ = "no command given: use 'tessarine-cli encrypt' or 'tessarine-cli decrypt'";
    }
    if (error_.empty() && haveInput && parsed_.options.action == CliAction::Suggest) {
      error_ = "suggest takes no FILE: it reads nothing and prints a new Password and PassCode";
    }
    if (error_.empty() && parsed_.options.raw && parsed_.options.action != CliAction::Decrypt) {
      error_ = "'--raw' belongs to decrypt only: it writes the opened bytes as they were sealed";
    }
    if (error_.empty()) {
      CheckStandardInputIsFree();
    }
    if (!error_.empty()) {
      parsed_.error = error_ + HelpHint;
      return parsed_;
    }
    parsed_.valid = true;
    return parsed_;
  }

 private:
  ParsedArguments Finish(CliAction action) {
    parsed_.options.action = action;
    parsed_.valid = true;
    return parsed_;
  }

  void Command(std::string_view argument) {
    if (argument == "encrypt") {
      parsed_.options.action = CliAction::Encrypt;
    } else if (argument == "decrypt") {
      parsed_.options.action = CliAction::Decrypt;
    } else if (argument == "suggest") {
      parsed_.options.action = CliAction::Suggest;
    } else {
      error_ = "unknown command '" + std::string(argument) + "': the commands are encrypt, decrypt and suggest";
    }
  }

  // Returns the index of the last argument used.
  int Option(std::string_view argument, int index, int argc, const char* const argv[]) {
    if (argument == "--crlf") {
      parsed_.options.crlf = true;
      return index;
    }
    if (argument == "--raw") {
      parsed_.options.raw = true;
      return index;
    }
    if (argument == "--force" || argument == "-f") {
      parsed_.options.force = true;
      return index;
    }
    if (argument == "--quiet" || argument == "-q") {
      parsed_.options.quiet = true;
      return index;
    }
    const std::string_view name = argument.substr(0, argument.find('='));
    if (name == "--crlf" || name == "--raw" || name == "--force" || name == "--quiet") {
      error_ = "'" + std::string(name) + "' takes no value";
      return index;
    }
    if (argument == "-o" || name == "--output") {
      return Output(argument, name, index, argc, argv);
    }
    for (const CredentialFlag& flag : CredentialFlags) {
      if (name != flag.name) {
        continue;
      }
      std::string_view value;
      if (!OptionValue(argument, name, index, argc, argv, value)) {
        error_ = "'" + std::string(name) + "' needs a value";
        return index;
      }
      Credential(flag, value);
      return index;
    }
    if (name == "--password" || name == "--passcode" || name == "-p") {
      error_ = "unknown option '" + ShownOption(argument) +
               "': credentials are never taken from the command line; use --password-file, --password-fd, "
               "--passcode-file or --passcode-fd, or type them when asked";
      return index;
    }
    error_ = "unknown option '" + ShownOption(argument) + "'";
    return index;
  }

  int Output(std::string_view argument, std::string_view name, int index, int argc, const char* const argv[]) {
    std::string_view value;
    if (!OptionValue(argument, name, index, argc, argv, value)) {
      error_ = "'" + std::string(argument) + "' needs a file name, or - for standard output";
      return index;
    }
    if (haveOutput_) {
      error_ = "the output is given twice ('" + std::string(name) + "'): give one -o FILE";
    } else if (value.empty()) {
      error_ = "'" + std::string(name) + "' needs a file name, or - for standard output";
    } else {
      haveOutput_ = true;
      if (value != "-") {
        parsed_.options.outputPath = std::string(value);
      }
    }
    return index;
  }

  void Credential(const CredentialFlag& flag, std::string_view value) {
    CredentialOption& option = parsed_.options.*flag.option;
    const bool isPassword = flag.option == &CliOptions::password;
    if (option.from != CredentialFrom::Terminal) {
      error_ = std::string(isPassword ? "the Password" : "the PassCode") + " source is given twice ('" +
               std::string(flag.name) + "'): give one of " +
               (isPassword ? "--password-file and --password-fd" : "--passcode-file and --passcode-fd");
      return;
    }
    if (flag.from == CredentialFrom::File) {
      if (value.empty()) {
        error_ = "'" + std::string(flag.name) + "' needs a file name";
        return;
      }
      option.path = std::string(value);
    } else if (!ParseDescriptor(value, option.descriptor)) {
      // The value is not shown: it may be the credential itself.
      error_ = "'" + std::string(flag.name) + "' needs the number of an open file descriptor, such as 3";
      return;
    }
    option.from = flag.from;
  }

  // With no FILE the text is read from descriptor 0, all of it, before any credential.
  void CheckStandardInputIsFree() {
    const CliOptions& options = parsed_.options;
    if (!options.inputPath.empty()) {
      return;
    }
    for (const CredentialOption* option : {&options.password, &options.passCode}) {
      if (option->from == CredentialFrom::Descriptor && option->descriptor == 0) {
        error_ = "descriptor 0 is standard input, which carries the text here: give the text as FILE, or "
                 "the credential on another descriptor";
        return;
      }
    }
  }

  ParsedArguments parsed_;
  std::string error_;
  bool haveOutput_ = false;
};

}  // namespace

ParsedArguments ParseArguments(int argc, const char* const argv[]) { return Parser().Run(argc, argv); }

}  // namespace tessarine::cli
