#include "cli/option_scan.h"

#include <cstring>
#include <string_view>

#ifndef _WIN32
#include <getopt.h>
#endif

namespace tessarine::cli {

namespace {

constexpr std::size_t NoSpec = static_cast<std::size_t>(-1);

std::size_t ShortSpec(char name, const OptionSpec* specs, std::size_t specCount) {
  for (std::size_t index = 0; index < specCount; ++index) {
    if (name != 0 && specs[index].shortName == name) {
      return index;
    }
  }
  return NoSpec;
}

// The spec that a long name (without dashes and value) stands for: an exact name,
// or the one name it begins; NoSpec with *ambiguous set when it begins several.
std::size_t LongSpec(std::string_view name, const OptionSpec* specs, std::size_t specCount, bool* ambiguous) {
  std::size_t found = NoSpec;
  std::size_t prefixes = 0;
  for (std::size_t index = 0; index < specCount; ++index) {
    const std::string_view candidate = specs[index].longName;
    if (candidate == name) {
      *ambiguous = false;
      return index;
    }
    if (candidate.substr(0, name.size()) == name) {
      found = index;
      ++prefixes;
    }
  }
  *ambiguous = prefixes > 1;
  return prefixes == 1 ? found : NoSpec;
}

std::string LongForm(const OptionSpec& spec) { return std::string("--") + spec.longName; }

std::string ShortForm(char name) { return std::string{'-', name}; }

}  // namespace

void ScanOptionsPortable(int argc, const char* const argv[], const OptionSpec* specs, std::size_t specCount,
                         std::vector<ScanEvent>& events) {
  int index = 1;
  for (; index < argc; ++index) {
    const std::string_view argument = argv[index];
    if (argument == "--") {
      ++index;
      break;
    }
    if (argument.size() < 2 || argument[0] != '-') {
      events.push_back({ScanEventKind::Operand, NoSpec, std::string(argument)});
      continue;
    }
    if (argument[1] == '-') {
      const std::string_view body = argument.substr(2);
      const std::size_t equals = body.find('=');
      const std::string_view name = body.substr(0, equals);
      bool ambiguous = false;
      const std::size_t spec = LongSpec(name, specs, specCount, &ambiguous);
      if (spec == NoSpec) {
        events.push_back({ambiguous ? ScanEventKind::Ambiguous : ScanEventKind::Unknown, NoSpec,
                          "--" + std::string(name)});
        return;
      }
      if (equals != std::string_view::npos) {
        if (!specs[spec].takesValue) {
          events.push_back({ScanEventKind::UnwantedValue, spec, LongForm(specs[spec])});
          return;
        }
        events.push_back({ScanEventKind::Option, spec, std::string(body.substr(equals + 1))});
      } else if (!specs[spec].takesValue) {
        events.push_back({ScanEventKind::Option, spec, std::string()});
      } else if (index + 1 < argc) {
        events.push_back({ScanEventKind::Option, spec, argv[++index]});
      } else {
        events.push_back({ScanEventKind::MissingValue, spec, LongForm(specs[spec])});
        return;
      }
      continue;
    }
    // A bundle of short options; one that takes a value takes the rest of the
    // argument, or the next argument.
    for (std::size_t position = 1; position < argument.size(); ++position) {
      const std::size_t spec = ShortSpec(argument[position], specs, specCount);
      if (spec == NoSpec) {
        events.push_back({ScanEventKind::Unknown, NoSpec, ShortForm(argument[position])});
        return;
      }
      if (!specs[spec].takesValue) {
        events.push_back({ScanEventKind::Option, spec, std::string()});
        continue;
      }
      if (position + 1 < argument.size()) {
        events.push_back({ScanEventKind::Option, spec, std::string(argument.substr(position + 1))});
      } else if (index + 1 < argc) {
        events.push_back({ScanEventKind::Option, spec, argv[++index]});
      } else {
        events.push_back({ScanEventKind::MissingValue, spec, ShortForm(argument[position])});
        return;
      }
      break;
    }
  }
  for (; index < argc; ++index) {
    events.push_back({ScanEventKind::Operand, NoSpec, argv[index]});
  }
}

#ifndef _WIN32

void ScanOptionsGetopt(int argc, const char* const argv[], const OptionSpec* specs, std::size_t specCount,
                       std::vector<ScanEvent>& events) {
  // Long options answer 256 + their index, beyond every short name. "-" returns the
  // operands in their places (whatever POSIXLY_CORRECT says), ":" keeps getopt quiet
  // and tells a missing value from an unknown option.
  constexpr int LongBase = 256;
  std::string shortNames = "-:";
  std::vector<option> longOptions;
  for (std::size_t index = 0; index < specCount; ++index) {
    const OptionSpec& spec = specs[index];
    if (spec.shortName != 0) {
      shortNames += spec.shortName;
      if (spec.takesValue) {
        shortNames += ':';
      }
    }
    longOptions.push_back({spec.longName, spec.takesValue ? required_argument : no_argument, nullptr,
                           LongBase + static_cast<int>(index)});
  }
  longOptions.push_back({nullptr, 0, nullptr, 0});
  // getopt_long may reorder the array of pointers, never the strings.
  std::vector<char*> arguments;
  for (int index = 0; index < argc; ++index) {
    arguments.push_back(const_cast<char*>(argv[index]));
  }
  arguments.push_back(nullptr);

  optind = 0;  // a whole new scan, as glibc has it
  opterr = 0;
  for (;;) {
    const int found = getopt_long(argc, arguments.data(), shortNames.c_str(), longOptions.data(), nullptr);
    if (found == -1) {
      break;
    }
    if (found == 1) {
      events.push_back({ScanEventKind::Operand, NoSpec, optarg});
    } else if (found >= LongBase) {
      const auto spec = static_cast<std::size_t>(found - LongBase);
      events.push_back({ScanEventKind::Option, spec, specs[spec].takesValue ? optarg : ""});
    } else if (found == '?' || found == ':') {
      if (optopt >= LongBase) {
        const auto spec = static_cast<std::size_t>(optopt - LongBase);
        events.push_back({found == ':' ? ScanEventKind::MissingValue : ScanEventKind::UnwantedValue, spec,
                          LongForm(specs[spec])});
      } else if (found == ':') {
        const auto name = static_cast<char>(optopt);
        events.push_back({ScanEventKind::MissingValue, ShortSpec(name, specs, specCount), ShortForm(name)});
      } else if (optopt != 0) {
        events.push_back({ScanEventKind::Unknown, NoSpec, ShortForm(static_cast<char>(optopt))});
      } else {
        // An unknown or ambiguous long name: getopt has stepped past it.
        const std::string_view argument = arguments[optind - 1];
        const std::string_view name = argument.substr(2, argument.find('=') - 2);
        bool ambiguous = false;
        LongSpec(name, specs, specCount, &ambiguous);
        events.push_back({ambiguous ? ScanEventKind::Ambiguous : ScanEventKind::Unknown, NoSpec,
                          "--" + std::string(name)});
      }
      return;
    } else {
      const std::size_t spec = ShortSpec(static_cast<char>(found), specs, specCount);
      events.push_back({ScanEventKind::Option, spec, specs[spec].takesValue ? optarg : ""});
    }
  }
  for (int index = optind; index < argc; ++index) {
    events.push_back({ScanEventKind::Operand, NoSpec, arguments[index]});
  }
}

OptionScanner PlatformOptionScanner() { return ScanOptionsGetopt; }

#else

OptionScanner PlatformOptionScanner() { return ScanOptionsPortable; }

#endif

}  // namespace tessarine::cli
