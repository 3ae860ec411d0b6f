#include "cli/arguments.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tessarine::cli {
namespace {

ParsedArguments Parse(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "tessarine-cli");
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  return ParseArguments(static_cast<int>(argv.size()), argv.data());
}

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
