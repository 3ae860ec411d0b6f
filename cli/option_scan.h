// Splits a command line into options and operands as getopt_long does: bundled
// short options (-fo FILE), joined values (-oFILE), --name=VALUE or --name VALUE,
// unambiguous prefixes of long names, "--" ending the options, "-" an operand, and
// operands wherever they stand. Linux has the C library's getopt_long scan it; the
// portable scanner, which Windows uses, gives the same events for the same line.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tessarine::cli {

struct OptionSpec {
  char shortName;        // 0: none
  const char* longName;  // without its dashes
  bool takesValue;
};

enum class ScanEventKind {
  Option,         // option: the index of its OptionSpec; text: its value (when it takes one)
  Operand,        // text: the argument
  Unknown,        // text: the option as typed, a short one alone, a long one without =VALUE
  Ambiguous,      // text: the long name as typed, without =VALUE
  MissingValue,   // option: the index of its OptionSpec; text: its name in the form used (-o or --output)
  UnwantedValue,  // option: the index of its OptionSpec; text: its long name (--crlf)
};

struct ScanEvent {
  ScanEventKind kind;
  std::size_t option;
  std::string text;
};

// Appends the events of argv[1] to argv[argc - 1] in their order; an error event is
// the last one appended.
using OptionScanner = void (*)(int argc, const char* const argv[], const OptionSpec* specs, std::size_t specCount,
                               std::vector<ScanEvent>& events);

void ScanOptionsPortable(int argc, const char* const argv[], const OptionSpec* specs, std::size_t specCount,
                         std::vector<ScanEvent>& events);

#ifndef _WIN32
void ScanOptionsGetopt(int argc, const char* const argv[], const OptionSpec* specs, std::size_t specCount,
                       std::vector<ScanEvent>& events);
#endif

// The scanner of this platform.
OptionScanner PlatformOptionScanner();

}  // namespace tessarine::cli
