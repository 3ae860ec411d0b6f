// The built program on the Password's strength: one line on standard error for a
// guessable Password on encrypt, none for a strong one or with --quiet; and suggest.
#include <regex>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "app/guess_estimator.h"
#include "tests/cli/program_runner.h"

namespace tessarine::cli {
namespace {

constexpr char PassCode[] = "k9#Q";

class Strength : public ::testing::Test {
 protected:
  test::ProgramResult Encrypt(const std::string& password, bool quiet) {
    test::ProgramRun run;
    run.arguments = {"encrypt", "--password-fd", "3", "--passcode-fd", "4"};
    if (quiet) {
      run.arguments.push_back("--quiet");
    }
    run.input = "a text\n";
    run.descriptors = {{3, password + "\n"}, {4, std::string(PassCode) + "\n"}};
    return test::RunProgram(run);
  }

  static test::ProgramResult Suggest(std::vector<std::string> more = {}) {
    test::ProgramRun run;
    run.arguments = {"suggest"};
    run.arguments.insert(run.arguments.end(), more.begin(), more.end());
    return test::RunProgram(run);
  }

  void SetUp() override {
    if (!GuessEstimatorAvailable()) {
      GTEST_SKIP() << "this build has no estimator";
    }
  }
};

TEST_F(Strength, AGuessablePasswordDrawsOneLineWithTheTimeToGuessAndQuietSilencesIt) {
  for (const std::string password : {"password123", "Summer2024!", "kx7Qp2Lm"}) {
    const test::ProgramResult sealed = Encrypt(password, false);
    ASSERT_EQ(sealed.exitCode, 0) << sealed.error;
    EXPECT_EQ(sealed.output.rfind("- - - ", 0), 0u) << sealed.output;
    EXPECT_TRUE(std::regex_match(sealed.error,
                                 std::regex("tessarine-cli: (Weak|Fair) Password: [a-z0-9 ]+ to guess on one graphics "
                                            "card(, far less on many)?\\.\n")))
        << password << ": " << sealed.error;
    EXPECT_EQ(sealed.error.find(password), std::string::npos) << sealed.error;

    const test::ProgramResult quiet = Encrypt(password, true);
    EXPECT_EQ(quiet.exitCode, 0);
    EXPECT_EQ(quiet.error, "") << password;
  }
  EXPECT_NE(Encrypt("password123", false).error.find("Weak Password: less than a second"), std::string::npos);
}

TEST_F(Strength, AStrongPasswordDrawsNothing) {
  for (const std::string password : {"wQ9mZr4tLk8pV2nX", "Xq7!mP2#vL9@"}) {
    const test::ProgramResult sealed = Encrypt(password, false);
    EXPECT_EQ(sealed.exitCode, 0);
    EXPECT_EQ(sealed.error, "") << password;
  }
}

TEST_F(Strength, SuggestPrintsANewPairEachTimeAndSaysToPassItOnByAnotherChannel) {
  const std::regex pair("Password: ([2-9a-km-np-z]{4}-){4}[2-9a-km-np-z]{2}\nPassCode: [2-9a-km-np-z]{4}\n");
  std::set<std::string> seen;
  for (int i = 0; i < 5; ++i) {
    const test::ProgramResult suggested = Suggest();
    ASSERT_EQ(suggested.exitCode, 0) << suggested.error;
    EXPECT_TRUE(std::regex_match(suggested.output, pair)) << suggested.output;
    EXPECT_EQ(suggested.error,
              "tessarine-cli: pass the Password and the PassCode on by another channel than the armored text, and not "
              "together\n");
    seen.insert(suggested.output);
  }
  EXPECT_EQ(seen.size(), 5u);

  const test::ProgramResult quiet = Suggest({"--quiet"});
  EXPECT_EQ(quiet.exitCode, 0);
  EXPECT_TRUE(std::regex_match(quiet.output, pair)) << quiet.output;
  EXPECT_EQ(quiet.error, "");

  const test::ProgramResult withFile = Suggest({"some-file"});
  EXPECT_EQ(withFile.exitCode, 2);
  EXPECT_EQ(withFile.output, "");
  EXPECT_NE(withFile.error.find("suggest takes no FILE"), std::string::npos) << withFile.error;
}

// What suggest prints is a pair that encrypt takes without a word about it.
TEST_F(Strength, TheSuggestedPairSealsWithoutAWarning) {
  const test::ProgramResult suggested = Suggest({"-q"});
  ASSERT_EQ(suggested.exitCode, 0);
  std::smatch parts;
  ASSERT_TRUE(std::regex_match(suggested.output, parts, std::regex("Password: (.*)\nPassCode: (.*)\n")));
  test::ProgramRun run;
  run.arguments = {"encrypt", "--password-fd", "3", "--passcode-fd", "4"};
  run.input = "a text\n";
  run.descriptors = {{3, parts[1].str() + "\n"}, {4, parts[2].str() + "\n"}};
  const test::ProgramResult sealed = test::RunProgram(run);
  EXPECT_EQ(sealed.exitCode, 0) << sealed.error;
  EXPECT_EQ(sealed.error, "");
}

TEST(StrengthHelp, NamesSuggestAndQuiet) {
  test::ProgramRun help;
  help.arguments = {"--help"};
  const test::ProgramResult shown = test::RunProgram(help);
  EXPECT_EQ(shown.exitCode, 0);
  for (const char* named : {"tessarine-cli suggest", "-q, --quiet", "another channel"}) {
    EXPECT_NE(shown.output.find(named), std::string::npos) << named;
  }
  EXPECT_EQ(shown.output.find("no Password estimate") == std::string::npos, GuessEstimatorAvailable());
}

}  // namespace
}  // namespace tessarine::cli
