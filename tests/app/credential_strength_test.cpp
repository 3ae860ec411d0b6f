#include "app/credential_strength.h"

#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/guess_estimator.h"
#include "app/input_checks.h"
#include "crypto/random_source.h"
#include "resources/control_ids.h"
#include "tests/support/fake_random.h"

namespace tessarine {
namespace {

struct ClassCase {
  std::string expected;
  std::string password;
};

// The table that the page's test reads too.
std::vector<ClassCase> ReadClassTable() {
  std::ifstream file(std::string(TESSARINE_VECTORS_DIR) + "/strength/password_classes.tsv");
  std::vector<ClassCase> cases;
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') {
      continue;
    }
    const auto tab = line.find('\t');
    if (tab == std::string::npos) {
      ADD_FAILURE() << "no tab in: " << line;
      continue;
    }
    cases.push_back({line.substr(0, tab), line.substr(tab + 1)});
  }
  return cases;
}

const char* ClassName(PasswordStrengthClass strengthClass) {
  switch (strengthClass) {
    case PasswordStrengthClass::Weak:
      return "Weak";
    case PasswordStrengthClass::Fair:
      return "Fair";
    case PasswordStrengthClass::Strong:
      return "Strong";
  }
  return "?";
}

TEST(PasswordStrength, TheSharedTableGetsItsClasses) {
  const std::vector<ClassCase> cases = ReadClassTable();
  ASSERT_GE(cases.size(), 50u);
  if (!GuessEstimatorAvailable()) {
    GTEST_SKIP() << "this platform has no estimator (see WithoutAnEstimatorNothingIsClaimed)";
  }
  for (const ClassCase& c : cases) {
    const PasswordStrength strength = EstimatePasswordStrength(c.password.data(), c.password.size());
    ASSERT_TRUE(strength.estimated) << c.password;
    EXPECT_EQ(ClassName(strength.strengthClass), c.expected) << c.password << " (" << strength.guessesLog2
                                                             << " bits)";
    EXPECT_EQ(StrengthWarns(strength), c.expected != "Strong") << c.password;
  }
}

// Every copy starts with the sample Password: it is the first thing a guesser tries.
TEST(PasswordStrength, TheSamplePasswordAndItsVariantsAreWeak) {
  if (!GuessEstimatorAvailable()) {
    GTEST_SKIP() << "this platform has no estimator";
  }
  for (const std::string& password :
       {std::string(TESSARINE_SAMPLE_PASSWORD), std::string(TESSARINE_SAMPLE_PASSWORD) + "1"}) {
    const PasswordStrength strength = EstimatePasswordStrength(password.data(), password.size());
    EXPECT_EQ(strength.strengthClass, PasswordStrengthClass::Weak) << password << " (" << strength.guessesLog2 << ")";
  }
}

TEST(PasswordStrength, WithoutAnEstimatorNothingIsClaimed) {
  if (GuessEstimatorAvailable()) {
    GTEST_SKIP() << "this platform has an estimator";
  }
  const PasswordStrength strength = EstimatePasswordStrength("password123", 11);
  EXPECT_FALSE(strength.estimated);
  EXPECT_FALSE(StrengthWarns(strength));
  char text[StrengthTextCapacity] = "x";
  DescribePasswordStrength(strength, text, sizeof text);
  EXPECT_STREQ(text, "");
}

TEST(PasswordStrength, ClassesChangeAtOneYearAndTenThousandYearsOnOneCard) {
  // One card makes 8865.7e3 * 2000 / 8193 = 2.1642e6 guesses a second: a year of
  // them is 2^45.96, 10,000 years 2^59.25.
  EXPECT_EQ(StrengthClassOfGuesses(0.0), PasswordStrengthClass::Weak);
  EXPECT_EQ(StrengthClassOfGuesses(45.9), PasswordStrengthClass::Weak);
  EXPECT_EQ(StrengthClassOfGuesses(46.0), PasswordStrengthClass::Fair);
  EXPECT_EQ(StrengthClassOfGuesses(59.2), PasswordStrengthClass::Fair);
  EXPECT_EQ(StrengthClassOfGuesses(59.3), PasswordStrengthClass::Strong);
  EXPECT_EQ(StrengthClassOfGuesses(200.0), PasswordStrengthClass::Strong);
}

TEST(PasswordStrength, TimesReadAsWords) {
  const double year = 365.25 * 86400;
  const struct {
    double seconds;
    const char* words;
  } cases[] = {
      {0.0, "less than a second"},     {0.4, "less than a second"},   {1.0, "about 1 second"},
      {59.0, "about 59 seconds"},      {59.6, "about 1 minute"},      {150.0, "about 3 minutes"},
      {3 * 3600.0, "about 3 hours"},   {2 * 86400.0, "about 2 days"}, {45 * 86400.0, "about 1 month"},
      {11 * year / 12, "about 11 months"}, {year, "about 1 year"},    {99 * year, "about 99 years"},
      {99.6 * year, "centuries"},      {1e30, "centuries"},
  };
  for (const auto& c : cases) {
    char text[StrengthTextCapacity];
    DescribeGuessTime(c.seconds, text, sizeof text);
    EXPECT_STREQ(text, c.words) << c.seconds << " s";
  }
}

TEST(PasswordStrength, TheLineNamesTheClassAndTheTimeToGuess) {
  char text[StrengthTextCapacity];
  DescribePasswordStrength({true, PasswordStrengthClass::Weak, 34.0, 3 * 3600.0}, text, sizeof text);
  EXPECT_STREQ(text, "Weak Password: about 3 hours to guess on one graphics card.");
  DescribePasswordStrength({true, PasswordStrengthClass::Fair, 50.0, 40 * 365.25 * 86400}, text, sizeof text);
  EXPECT_STREQ(text, "Fair Password: about 40 years to guess on one graphics card, far less on many.");
  DescribePasswordStrength({true, PasswordStrengthClass::Strong, 90.0, 1e20}, text, sizeof text);
  EXPECT_STREQ(text, "Strong Password: centuries to guess on one graphics card.");
}

bool IsLookAlike(char c) { return std::strchr("0Oo1lI|", c) != nullptr; }

void ExpectSuggestionLayout(const SuggestedCredentials& s) {
  ASSERT_EQ(std::strlen(s.password), 22u) << s.password;
  ASSERT_EQ(std::strlen(s.passCode), 4u) << s.passCode;
  for (std::size_t i = 0; i < 22; ++i) {
    if (i % 5 == 4) {
      EXPECT_EQ(s.password[i], '-') << s.password;
    } else {
      EXPECT_NE(std::strchr(SuggestionAlphabet, s.password[i]), nullptr) << s.password;
      EXPECT_FALSE(IsLookAlike(s.password[i])) << s.password;
    }
  }
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NE(std::strchr(SuggestionAlphabet, s.passCode[i]), nullptr) << s.passCode;
    EXPECT_FALSE(IsLookAlike(s.passCode[i])) << s.passCode;
  }
}

TEST(Suggestion, TheAlphabetHas32DistinctCharactersAndNoLookAlikes) {
  const std::string alphabet = SuggestionAlphabet;
  EXPECT_EQ(alphabet.size(), 32u);
  EXPECT_EQ(std::set<char>(alphabet.begin(), alphabet.end()).size(), 32u);
  for (const char c : alphabet) {
    EXPECT_FALSE(IsLookAlike(c)) << c;
    EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '2' && c <= '9')) << c;
  }
}

// Every character of the pair takes its own 5 bits, and each of their 32 values
// gives another character: uniform bits give uniform characters, 90 bits of Password.
TEST(Suggestion, EachCharacterIsFiveBitsOfTheValueAndEveryValueGivesAnotherOne) {
  for (std::size_t position = 0; position < 22; ++position) {
    std::set<char> seen;
    for (unsigned value = 0; value < 32; ++value) {
      std::uint8_t block[16] = {};
      for (unsigned b = 0; b < 5; ++b) {
        if ((value >> (4 - b)) & 1u) {
          const std::size_t bit = position * 5 + b;
          block[bit / 8] |= static_cast<std::uint8_t>(0x80u >> (bit % 8));
        }
      }
      SuggestedCredentials s{};
      SuggestionFromBlock(block, s);
      ExpectSuggestionLayout(s);
      const std::string password = s.password;
      std::string characters;
      for (const char c : password) {
        if (c != '-') {
          characters += c;
        }
      }
      characters += s.passCode;
      ASSERT_EQ(characters.size(), 22u);
      for (std::size_t other = 0; other < 22; ++other) {
        EXPECT_EQ(characters[other], other == position ? SuggestionAlphabet[value] : SuggestionAlphabet[0])
            << "position " << position << ", value " << value;
      }
      seen.insert(characters[position]);
    }
    EXPECT_EQ(seen.size(), 32u) << "position " << position;
  }
}

// With the fake's distinct platform fills the values are fixed, so the counts are
// too: each of the 22 places takes each character close to 1/32 of the time.
TEST(Suggestion, DrawnFromTheRandomSourceEveryPlaceIsUniform) {
  test::ScopedFakeRandom fake(test::FakeRandomScript{});
  constexpr int Draws = 3200;
  std::vector<std::vector<int>> counts(22, std::vector<int>(32, 0));
  std::set<std::string> pairs;
  char failure[RandomFailureTextCapacity + 2] = {};
  for (int draw = 0; draw < Draws; ++draw) {
    SuggestedCredentials s{};
    ASSERT_TRUE(SuggestCredentials(s, failure));
    ExpectSuggestionLayout(s);
    pairs.insert(std::string(s.password) + " " + s.passCode);
    std::size_t place = 0;
    for (const char* c = s.password; *c != '\0'; ++c) {
      if (*c != '-') {
        ++counts[place++][std::strchr(SuggestionAlphabet, *c) - SuggestionAlphabet];
      }
    }
    for (const char* c = s.passCode; *c != '\0'; ++c) {
      ++counts[place++][std::strchr(SuggestionAlphabet, *c) - SuggestionAlphabet];
    }
  }
  EXPECT_EQ(pairs.size(), static_cast<std::size_t>(Draws));
  EXPECT_EQ(fake.Calls().fills, Draws * 256);
  // Chi-square over 31 degrees of freedom: a uniform drawing exceeds 61.1 one time
  // in a thousand; a place stuck on part of the alphabet gives thousands.
  const double expected = Draws / 32.0;
  for (std::size_t place = 0; place < 22; ++place) {
    double chiSquare = 0;
    for (const int count : counts[place]) {
      chiSquare += (count - expected) * (count - expected) / expected;
    }
    EXPECT_LT(chiSquare, 61.1) << "place " << place;
  }
}

TEST(Suggestion, FixedRandomValuesGiveTheSamePairAndAFailedDrawGivesNone) {
  test::FakeRandomScript fixed;
  fixed.fixedBytes = true;
  SuggestedCredentials first{};
  SuggestedCredentials second{};
  char failure[RandomFailureTextCapacity + 2] = {};
  {
    test::ScopedFakeRandom fake(fixed);
    ASSERT_TRUE(SuggestCredentials(first, failure));
    ASSERT_TRUE(SuggestCredentials(second, failure));
    EXPECT_EQ(fake.Calls().releases, 2);
  }
  EXPECT_STREQ(first.password, second.password);
  EXPECT_STREQ(first.passCode, second.passCode);

  test::FakeRandomScript failing;
  failing.failingFill = 3;
  test::ScopedFakeRandom fake(failing);
  SuggestedCredentials none{};
  EXPECT_FALSE(SuggestCredentials(none, failure));
  EXPECT_STREQ(failure, RandomDrawFailureText);
  EXPECT_STREQ(none.password, "");
  EXPECT_STREQ(none.passCode, "");
  EXPECT_EQ(fake.Calls().releases, 1);
}

TEST(Suggestion, TheSystemSourceGivesAnotherPairEachTimeThatTheChecksTakeAndTheEstimateCallsStrong) {
  std::set<std::string> pairs;
  for (int i = 0; i < 20; ++i) {
    SuggestedCredentials s{};
    char failure[RandomFailureTextCapacity + 2] = {};
    ASSERT_TRUE(SuggestCredentials(s, failure)) << failure;
    ExpectSuggestionLayout(s);
    pairs.insert(std::string(s.password) + " " + s.passCode);
    char message[CheckMessageBufferSize];
    EXPECT_TRUE(CheckTypedCredential(DialogCommand::Encrypt, ID_PASSWORD, s.password, 22, message)) << message;
    EXPECT_TRUE(CheckTypedCredential(DialogCommand::Encrypt, ID_PASSCODE, s.passCode, 4, message)) << message;
    if (GuessEstimatorAvailable()) {
      EXPECT_EQ(EstimatePasswordStrength(s.password, 22).strengthClass, PasswordStrengthClass::Strong) << s.password;
    }
  }
  EXPECT_EQ(pairs.size(), 20u);
}

}  // namespace
}  // namespace tessarine
