#include "cli/arguments.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tessarine::cli {
namespace {

struct Scanner {
  const char* name;
  OptionScanner scan;
};

// Every case runs through each scanner this platform has: Linux has getopt_long and
// the portable one that Windows uses.
const std::vector<Scanner>& Scanners() {
  static const std::vector<Scanner> scanners = {
#ifndef _WIN32
      {"getopt_long", ScanOptionsGetopt},
#endif
      {"portable", ScanOptionsPortable},
  };
  return scanners;
}

ParsedArguments ParseWith(OptionScanner scanner, std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "tessarine-cli");
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  argv.push_back(nullptr);
  return ParseArgumentsWith(scanner, static_cast<int>(argv.size() - 1), argv.data());
}

// Parses with every scanner, expects the same result from each, and returns it.
ParsedArguments Parse(const std::vector<std::string>& arguments) {
  const ParsedArguments first = ParseWith(Scanners().front().scan, arguments);
  for (const Scanner& scanner : Scanners()) {
    const ParsedArguments parsed = ParseWith(scanner.scan, arguments);
    EXPECT_EQ(parsed.valid, first.valid) << scanner.name;
    EXPECT_EQ(parsed.error, first.error) << scanner.name;
    EXPECT_EQ(parsed.options.action, first.options.action) << scanner.name;
    EXPECT_EQ(parsed.options.inputPath, first.options.inputPath) << scanner.name;
    EXPECT_EQ(parsed.options.outputPath, first.options.outputPath) << scanner.name;
  }
  return first;
}

// What a command line comes to, in a few words.
std::string Summary(const ParsedArguments& parsed) {
  if (!parsed.valid) return "error: " + parsed.error.substr(0, parsed.error.find("; see 'tessarine-cli --help'"));
  const CliOptions& o = parsed.options;
  std::string summary;
  switch (o.action) {
    case CliAction::Encrypt: summary = "encrypt"; break;
    case CliAction::Decrypt: summary = "decrypt"; break;
    case CliAction::Suggest: summary = "suggest"; break;
    case CliAction::ShowHelp: return "help";
    case CliAction::ShowVersion: return "version";
  }
  if (!o.inputPath.empty()) summary += " in=" + o.inputPath;
  if (!o.outputPath.empty()) summary += " out=" + o.outputPath;
  if (o.force) summary += " force";
  if (o.crlf) summary += " crlf";
  if (o.raw) summary += " raw";
  if (o.quiet) summary += " quiet";
  if (o.blockNumber != 0) summary += " block=" + std::to_string(o.blockNumber);
  if (o.password.from == CredentialFrom::File) summary += " pw-file=" + o.password.path;
  if (o.password.from == CredentialFrom::Descriptor) summary += " pw-fd=" + std::to_string(o.password.descriptor);
  if (o.passCode.from == CredentialFrom::File) summary += " pc-file=" + o.passCode.path;
  if (o.passCode.from == CredentialFrom::Descriptor) summary += " pc-fd=" + std::to_string(o.passCode.descriptor);
  return summary;
}

struct ConventionCase {
  std::vector<std::string> arguments;
  const char* summary;
};

void PrintTo(const ConventionCase& c, std::ostream* out) {
  for (const std::string& argument : c.arguments) *out << argument << ' ';
}

class Conventions : public ::testing::TestWithParam<ConventionCase> {};

TEST_P(Conventions, AreGetoptsThroughEveryScanner) {
  for (const Scanner& scanner : Scanners()) {
    EXPECT_EQ(Summary(ParseWith(scanner.scan, GetParam().arguments)), GetParam().summary) << scanner.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Conventions, ::testing::Values(
    ConventionCase{{"encrypt", "-fo", "out"}, "encrypt out=out force"},
    ConventionCase{{"encrypt", "-ofile"}, "encrypt out=file"},
    ConventionCase{{"encrypt", "-fofile", "in"}, "encrypt in=in out=file force"},
    ConventionCase{{"encrypt", "-of"}, "encrypt out=f"},
    ConventionCase{{"encrypt", "-o", "-f"}, "encrypt out=-f"},
    ConventionCase{{"encrypt", "-o-"}, "encrypt"},
    ConventionCase{{"decrypt", "--output=x", "--password-file=pw", "--passcode-fd", "4"},
                   "decrypt out=x pw-file=pw pc-fd=4"},
    ConventionCase{{"decrypt", "--out", "x", "--cr", "--ra", "--fo"}, "decrypt out=x force crlf raw"},
    ConventionCase{{"decrypt", "--password-fi=pw", "--passcode-fi", "pc"}, "decrypt pw-file=pw pc-file=pc"},
    ConventionCase{{"--crlf", "in", "-f", "encrypt"},
                   "error: unknown command 'in': the commands are encrypt, decrypt and suggest"},
    ConventionCase{{"decrypt", "--bl=2", "-q"}, "decrypt quiet block=2"},
    ConventionCase{{"suggest", "-q"}, "suggest quiet"},
    ConventionCase{{"encrypt", "--block", "2"}, "error: '--block' belongs to decrypt only: it chooses one of several armored texts in the input"},
    ConventionCase{{"-f", "encrypt", "in", "--crlf"}, "encrypt in=in force crlf"},
    ConventionCase{{"encrypt", "--", "-f"}, "encrypt in=-f"},
    ConventionCase{{"encrypt", "-", "--"}, "encrypt"},
    ConventionCase{{"-fh", "nonsense"}, "help"},
    ConventionCase{{"encrypt", "-fV"}, "version"},
    ConventionCase{{"encrypt", "--he"}, "help"},
    ConventionCase{{"encrypt", "-fx"}, "error: unknown option '-x'"},
    ConventionCase{{"encrypt", "-f-"}, "error: unknown option '--'"},
    ConventionCase{{"encrypt", "--pass=x"},
                   "error: '--pass' is ambiguous: it may be --password-file, --passcode-file, --password-fd or "
                   "--passcode-fd"},
    ConventionCase{{"encrypt", "--password-"}, "error: '--password-' is ambiguous: it may be --password-file or --password-fd"},
    ConventionCase{{"encrypt", "--password"},
                   "error: unknown option '--password': credentials are never taken from the command line; use "
                   "--password-file, --password-fd, --passcode-file or --passcode-fd, or type them when asked"},
    ConventionCase{{"encrypt", "-fo"}, "error: '-o' needs a file name, or - for standard output"},
    ConventionCase{{"encrypt", "--out"}, "error: '--output' needs a file name, or - for standard output"},
    ConventionCase{{"encrypt", "--passcode-fi"}, "error: '--passcode-file' needs a value"},
    ConventionCase{{"encrypt", "--cr=1"}, "error: '--crlf' takes no value"}));

TEST(Arguments, CommandFileAndCredentialSources) {
  const ParsedArguments parsed =
      Parse({"decrypt", "--password-file", "pw.txt", "--passcode-fd=5", "mail.txt", "--crlf"});
  ASSERT_TRUE(parsed.valid) << parsed.error;
  EXPECT_EQ(parsed.options.action, CliAction::Decrypt);
  EXPECT_EQ(parsed.options.inputPath, "mail.txt");
  EXPECT_EQ(parsed.options.password.from, CredentialFrom::File);
  EXPECT_EQ(parsed.options.password.path, "pw.txt");
  EXPECT_EQ(parsed.options.passCode.from, CredentialFrom::Descriptor);
  EXPECT_EQ(parsed.options.passCode.descriptor, 5);
  EXPECT_TRUE(parsed.options.crlf);
  EXPECT_FALSE(parsed.options.raw);
  EXPECT_FALSE(parsed.options.force);
  EXPECT_TRUE(Parse({"decrypt", "--raw"}).options.raw);
  EXPECT_TRUE(Parse({"decrypt", "-o", "out.txt", "--force"}).options.force);
  EXPECT_TRUE(Parse({"encrypt", "-f", "-o", "out.txt"}).options.force);
}

TEST(Arguments, DefaultsAreStandardInputAndTheTerminal) {
  for (const auto& arguments : {std::vector<std::string>{"encrypt"}, std::vector<std::string>{"encrypt", "-"}}) {
    const ParsedArguments parsed = Parse(arguments);
    ASSERT_TRUE(parsed.valid) << parsed.error;
    EXPECT_EQ(parsed.options.action, CliAction::Encrypt);
    EXPECT_EQ(parsed.options.inputPath, "");
    EXPECT_EQ(parsed.options.password.from, CredentialFrom::Terminal);
    EXPECT_EQ(parsed.options.passCode.from, CredentialFrom::Terminal);
    EXPECT_FALSE(parsed.options.crlf);
    EXPECT_FALSE(parsed.options.raw);
  }
}

TEST(Arguments, CrLfAndTheOutputFileForEitherCommand) {
  const struct {
    std::vector<std::string> arguments;
    const char* outputPath;
    bool crlf;
  } cases[] = {
      {{"encrypt", "--crlf"}, "", true},
      {{"encrypt", "-o", "block.txt", "text.txt"}, "block.txt", false},
      {{"decrypt", "--output", "opened.txt", "--crlf"}, "opened.txt", true},
      {{"decrypt", "--output=opened.txt"}, "opened.txt", false},
      {{"encrypt", "-o", "-"}, "", false},
      {{"encrypt", "--output=-"}, "", false},
  };
  for (const auto& c : cases) {
    const ParsedArguments parsed = Parse(c.arguments);
    ASSERT_TRUE(parsed.valid) << parsed.error;
    EXPECT_EQ(parsed.options.outputPath, c.outputPath) << c.arguments.back();
    EXPECT_EQ(parsed.options.crlf, c.crlf) << c.arguments.back();
  }
  EXPECT_EQ(Parse({"encrypt", "-o", "block.txt", "text.txt"}).options.inputPath, "text.txt");
}

TEST(Arguments, DoubleDashEndsTheOptions) {
  const ParsedArguments parsed = Parse({"encrypt", "--", "--crlf"});
  ASSERT_TRUE(parsed.valid) << parsed.error;
  EXPECT_EQ(parsed.options.inputPath, "--crlf");
}

TEST(Arguments, HelpAndVersion) {
  EXPECT_EQ(Parse({"--help"}).options.action, CliAction::ShowHelp);
  EXPECT_EQ(Parse({"encrypt", "-h"}).options.action, CliAction::ShowHelp);
  EXPECT_EQ(Parse({"--version"}).options.action, CliAction::ShowVersion);
  EXPECT_EQ(Parse({"-V"}).options.action, CliAction::ShowVersion);
  EXPECT_TRUE(Parse({"--version"}).valid);
}

struct UsageCase {
  const char* what;
  std::vector<std::string> arguments;
  const char* named;   // what the error must name
  const char* hidden;  // what it must not show; nullptr: nothing in particular
};

void PrintTo(const UsageCase& c, std::ostream* out) { *out << c.what; }

class UsageErrors : public ::testing::TestWithParam<UsageCase> {};

TEST_P(UsageErrors, NameWhatIsWrongOnOneLine) {
  const UsageCase& c = GetParam();
  const ParsedArguments parsed = Parse(c.arguments);
  EXPECT_FALSE(parsed.valid);
  EXPECT_NE(parsed.error.find(c.named), std::string::npos) << parsed.error;
  EXPECT_NE(parsed.error.find("--help"), std::string::npos) << parsed.error;
  EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << parsed.error;
  if (c.hidden != nullptr) {
    EXPECT_EQ(parsed.error.find(c.hidden), std::string::npos) << parsed.error;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, UsageErrors, ::testing::Values(
    UsageCase{"no command", {}, "no command", nullptr},
    UsageCase{"no command, only options", {"--password-file", "pw"}, "no command", nullptr},
    UsageCase{"unknown command", {"encrpyt"}, "unknown command 'encrpyt'", nullptr},
    UsageCase{"unknown option", {"encrypt", "--verbose"}, "unknown option '--verbose'", nullptr},
    UsageCase{"a password on the command line", {"encrypt", "--password=Sw0rdfish!"}, "never taken from the command line",
              "Sw0rdfish"},
    UsageCase{"a short option with the password glued on", {"encrypt", "-pSw0rdfish!"}, "'-p'", "Sw0rdfish"},
    UsageCase{"unknown option with a value", {"encrypt", "--key=Sw0rdfish!"}, "'--key'", "Sw0rdfish"},
    UsageCase{"a descriptor that is no number", {"encrypt", "--password-fd", "Sw0rdfish!"}, "'--password-fd'",
              "Sw0rdfish"},
    UsageCase{"a negative descriptor", {"encrypt", "--passcode-fd=-1"}, "'--passcode-fd'", nullptr},
    UsageCase{"a missing value", {"encrypt", "--passcode-file"}, "'--passcode-file' needs a value", nullptr},
    UsageCase{"an empty file name", {"encrypt", "--passcode-file="}, "'--passcode-file' needs a file name", nullptr},
    UsageCase{"the Password from two sources", {"encrypt", "--password-file", "a", "--password-fd", "3"},
              "given twice", nullptr},
    UsageCase{"two files", {"encrypt", "a.txt", "b.txt"}, "more than one FILE", "b.txt"},
    UsageCase{"--crlf with a value", {"decrypt", "--crlf=yes"}, "'--crlf' takes no value", nullptr},
    UsageCase{"--raw with encrypt", {"encrypt", "--raw"}, "'--raw' belongs to decrypt", nullptr},
    UsageCase{"--raw with a value", {"decrypt", "--raw=1"}, "'--raw' takes no value", nullptr},
    UsageCase{"--force with a value", {"decrypt", "--force=yes"}, "'--force' takes no value", nullptr},
    UsageCase{"-o without a file", {"encrypt", "-o"}, "'-o' needs a file name", nullptr},
    UsageCase{"--output with an empty name", {"encrypt", "--output="}, "'--output' needs a file name", nullptr},
    UsageCase{"two outputs", {"encrypt", "-o", "a.txt", "--output", "b.txt"}, "output is given twice", nullptr},
    UsageCase{"a credential on standard input, which carries the text", {"decrypt", "--password-fd", "0"},
              "descriptor 0", nullptr}));

TEST(Arguments, ACredentialOnDescriptorZeroIsFineWhenTheTextIsAFile) {
  const ParsedArguments parsed = Parse({"decrypt", "--password-fd", "0", "block.txt"});
  EXPECT_TRUE(parsed.valid) << parsed.error;
}

}  // namespace
}  // namespace tessarine::cli
