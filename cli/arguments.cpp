#include "cli/arguments.h"

#include <string_view>
#include <vector>

namespace tessarine::cli {

namespace {

constexpr char HelpHint[] = "; see 'tessarine-cli --help'.";

// What an option does to the options: an option is one entry here and its field in
// CliOptions.
enum class OptionRole { Flag, Output, Credential, Block, Help, Version };

struct OptionEntry {
  OptionSpec spec;
  OptionRole role;
  bool CliOptions::*flag = nullptr;                    // Flag
  CredentialOption CliOptions::*credential = nullptr;  // Credential
  CredentialFrom from = CredentialFrom::Terminal;      // Credential
};

const OptionEntry Options[] = {
    {{'o', "output", true}, OptionRole::Output},
    {{'f', "force", false}, OptionRole::Flag, &CliOptions::force},
    {{0, "crlf", false}, OptionRole::Flag, &CliOptions::crlf},
    {{0, "raw", false}, OptionRole::Flag, &CliOptions::raw},
    {{0, "block", true}, OptionRole::Block},
    {{'q', "quiet", false}, OptionRole::Flag, &CliOptions::quiet},
    {{0, "password-file", true}, OptionRole::Credential, nullptr, &CliOptions::password, CredentialFrom::File},
    {{0, "passcode-file", true}, OptionRole::Credential, nullptr, &CliOptions::passCode, CredentialFrom::File},
    {{0, "password-fd", true}, OptionRole::Credential, nullptr, &CliOptions::password, CredentialFrom::Descriptor},
    {{0, "passcode-fd", true}, OptionRole::Credential, nullptr, &CliOptions::passCode, CredentialFrom::Descriptor},
    {{'h', "help", false}, OptionRole::Help},
    {{'V', "version", false}, OptionRole::Version},
};

struct ActionEntry {
  const char* name;
  CliAction action;
};

const ActionEntry Actions[] = {
    {"encrypt", CliAction::Encrypt},
    {"decrypt", CliAction::Decrypt},
    {"suggest", CliAction::Suggest},
};

// "a, b and c".
std::string ListOf(const std::vector<std::string>& names, const char* conjunction) {
  std::string list;
  for (std::size_t index = 0; index < names.size(); ++index) {
    if (index != 0) {
      list += index + 1 == names.size() ? conjunction : ", ";
    }
    list += names[index];
  }
  return list;
}

std::vector<std::string> ActionNames(const char* before, const char* after) {
  std::vector<std::string> names;
  for (const ActionEntry& entry : Actions) {
    names.push_back(before + std::string(entry.name) + after);
  }
  return names;
}

// A small decimal number: a descriptor, a block's number.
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

std::string NameOf(const OptionEntry& entry) { return std::string("--") + entry.spec.longName; }

class Parser {
 public:
  ParsedArguments Run(OptionScanner scanner, int argc, const char* const argv[]) {
    std::vector<OptionSpec> specs;
    for (const OptionEntry& entry : Options) {
      specs.push_back(entry.spec);
    }
    std::vector<ScanEvent> events;
    scanner(argc, argv, specs.data(), specs.size(), events);
    for (const ScanEvent& event : events) {
      if (!error_.empty() || finished_) {
        break;
      }
      Take(event);
    }
    if (finished_) {
      parsed_.valid = true;
      return parsed_;
    }
    if (error_.empty() && !haveCommand_) {
      error_ = "no command given: use " + ListOf(ActionNames("'tessarine-cli ", "'"), " or ");
    }
    if (error_.empty() && haveInput_ && parsed_.options.action == CliAction::Suggest) {
      error_ = "suggest takes no FILE: it reads nothing and prints a new Password and PassCode";
    }
    if (error_.empty() && parsed_.options.raw && parsed_.options.action != CliAction::Decrypt) {
      error_ = "'--raw' belongs to decrypt only: it writes the opened bytes as they were sealed";
    }
    if (error_.empty() && parsed_.options.blockNumber != 0 && parsed_.options.action != CliAction::Decrypt) {
      error_ = "'--block' belongs to decrypt only: it chooses one of several armored texts in the input";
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
  void Take(const ScanEvent& event) {
    switch (event.kind) {
      case ScanEventKind::Option:
        Option(Options[event.option], event.text);
        return;
      case ScanEventKind::Operand:
        Operand(event.text);
        return;
      case ScanEventKind::Unknown:
        error_ = CredentialOnTheCommandLine(event.text) ? CredentialsMessage(event.text)
                                                        : "unknown option '" + event.text + "'";
        return;
      case ScanEventKind::Ambiguous:
        error_ = CredentialOnTheCommandLine(event.text) ? CredentialsMessage(event.text) : Ambiguity(event.text);
        return;
      case ScanEventKind::MissingValue:
        error_ = Options[event.option].role == OptionRole::Output
                     ? "'" + event.text + "' needs a file name, or - for standard output"
                     : "'" + event.text + "' needs a value";
        return;
      case ScanEventKind::UnwantedValue:
        error_ = "'" + event.text + "' takes no value";
        return;
    }
  }

  static std::string Ambiguity(const std::string& typed) {
    std::vector<std::string> names;
    for (const OptionEntry& entry : Options) {
      if (NameOf(entry).compare(0, typed.size(), typed) == 0) {
        names.push_back(NameOf(entry));
      }
    }
    return "'" + typed + "' is ambiguous: it may be " + ListOf(names, " or ");
  }

  static bool CredentialOnTheCommandLine(std::string_view typed) {
    return typed == "--password" || typed == "--passcode" || typed == "-p";
  }

  static std::string CredentialsMessage(const std::string& typed) {
    return "unknown option '" + typed +
           "': credentials are never taken from the command line; use --password-file, --password-fd, "
           "--passcode-file or --passcode-fd, or type them when asked";
  }

  void Operand(const std::string& argument) {
    if (!haveCommand_) {
      haveCommand_ = true;
      for (const ActionEntry& entry : Actions) {
        if (argument == entry.name) {
          parsed_.options.action = entry.action;
          return;
        }
      }
      error_ = "unknown command '" + argument + "': the commands are " + ListOf(ActionNames("", ""), " and ");
    } else if (!haveInput_) {
      haveInput_ = true;
      if (argument != "-") {
        parsed_.options.inputPath = argument;
      }
    } else {
      error_ = "more than one FILE given: the text comes from one FILE or from standard input";
    }
  }

  void Option(const OptionEntry& entry, const std::string& value) {
    switch (entry.role) {
      case OptionRole::Flag:
        parsed_.options.*entry.flag = true;
        return;
      case OptionRole::Output:
        Output(value);
        return;
      case OptionRole::Credential:
        Credential(entry, value);
        return;
      case OptionRole::Block: {
        int number = 0;
        if (!ParseDescriptor(value, number) || number == 0) {
          error_ = "'--block' needs the number of a block of the input, 1 for the first";
        } else {
          parsed_.options.blockNumber = static_cast<std::uint32_t>(number);
        }
        return;
      }
      case OptionRole::Help:
        parsed_.options.action = CliAction::ShowHelp;
        finished_ = true;
        return;
      case OptionRole::Version:
        parsed_.options.action = CliAction::ShowVersion;
        finished_ = true;
        return;
    }
  }

  void Output(const std::string& value) {
    if (haveOutput_) {
      error_ = "the output is given twice: give one -o FILE";
    } else if (value.empty()) {
      error_ = "'--output' needs a file name, or - for standard output";
    } else {
      haveOutput_ = true;
      if (value != "-") {
        parsed_.options.outputPath = value;
      }
    }
  }

  void Credential(const OptionEntry& entry, const std::string& value) {
    CredentialOption& option = parsed_.options.*entry.credential;
    const bool isPassword = entry.credential == &CliOptions::password;
    const std::string name = NameOf(entry);
    if (option.from != CredentialFrom::Terminal) {
      error_ = std::string(isPassword ? "the Password" : "the PassCode") + " source is given twice ('" + name +
               "'): give one of " +
               (isPassword ? "--password-file and --password-fd" : "--passcode-file and --passcode-fd");
      return;
    }
    if (entry.from == CredentialFrom::File) {
      if (value.empty()) {
        error_ = "'" + name + "' needs a file name";
        return;
      }
      option.path = value;
    } else if (!ParseDescriptor(value, option.descriptor)) {
      // The value is not shown: it may be the credential itself.
      error_ = "'" + name + "' needs the number of an open file descriptor, such as 3";
      return;
    }
    option.from = entry.from;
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
  bool finished_ = false;
  bool haveCommand_ = false;
  bool haveInput_ = false;
  bool haveOutput_ = false;
};

}  // namespace

ParsedArguments ParseArgumentsWith(OptionScanner scanner, int argc, const char* const argv[]) {
  return Parser().Run(scanner, argc, argv);
}

ParsedArguments ParseArguments(int argc, const char* const argv[]) {
  return ParseArgumentsWith(PlatformOptionScanner(), argc, argv);
}

}  // namespace tessarine::cli
