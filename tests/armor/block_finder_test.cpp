// The tolerant block finder: which characters of a pasted text it takes for the
// body, and where it says the block stands.
#include "armor/block_finder.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "armor/armored_text.h"
#include "armor/radix64_alphabet.h"
#include "resources/dialog_template.h"
#include "tests/support/core_seal.h"
#include "tests/support/damaged_pastes.h"

namespace tessarine {
namespace {

const std::string Rule = std::string(ArmorRuleLine).substr(0, sizeof ArmorRuleLine - 3);

std::string Found(const std::string& pasted, std::uint32_t capacity = 30047) {
  std::vector<char> body(capacity + 1, 'x');
  const std::uint32_t count =
      FindArmorBody(pasted.data(), static_cast<std::uint32_t>(pasted.size()), body.data(), capacity);
  EXPECT_EQ(body[count], '\0');
  return std::string(body.data(), count);
}

// The body lines of an armored text as Encrypt wrote it, joined.
std::string BodyOf(const std::string& armored) {
  const std::size_t start = std::string(ArmorRuleLine).size();
  std::string body;
  for (std::size_t at = start; armored[at] != '.'; ++at) {
    if (armored[at] != '\r' && armored[at] != '\n') body += armored[at];
  }
  return body;
}

class BlockFinder : public ::testing::Test {
 protected:
  void SetUp() override { InstallRadix64Alphabet(); }
};

TEST_F(BlockFinder, TakesExactlyTheBodyFromEveryDamagedPaste) {
  for (const char* text : {"hello", "a longer text, sealed into more than three body lines of radix-64 "
                                          "characters, so that folding and refilling cut and join them"}) {
    const std::string armored = test::SealedByTheCore(text, TESSARINE_SAMPLE_PASSWORD, TESSARINE_SAMPLE_PASSCODE);
    const std::string body = BodyOf(armored);
    EXPECT_EQ(Found(armored), body);
    for (const test::DamagedPaste& damaged : test::DamagedPastes(armored)) {
      EXPECT_EQ(Found(damaged.paste), body) << damaged.what;
    }
  }
}

TEST_F(BlockFinder, FindsTheBodyAfterFoldAtEveryWidthWithAndWithoutItsTrailingBlanks) {
  const std::string armored = test::SealedByTheCore("folded by a chat window", TESSARINE_SAMPLE_PASSWORD,
                                                    TESSARINE_SAMPLE_PASSCODE);
  const std::string body = BodyOf(armored);
  for (std::size_t width = 1; width <= 80; ++width) {
    for (const bool trimmed : {false, true}) {
      const std::string folded = test::Folded(armored, width, trimmed);
      EXPECT_EQ(Found(folded), body) << "fold -w " << width << (trimmed ? ", trimmed" : "");
      EXPECT_EQ(Found("> " + test::WithLineBreaks(folded, "\n> ")), body) << "quoted fold -w " << width;
    }
  }
}

struct PlaceCase {
  const char* what;
  std::string pasted;
  std::string body;        // what is found
  std::string block;       // the bytes between blockStart and blockEnd
  bool openingRuleLine;
};

void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.what; }

class Places : public ::testing::TestWithParam<PlaceCase> {
 protected:
  void SetUp() override { InstallRadix64Alphabet(); }
};

TEST_P(Places, BodyAndBlock) {
  const PlaceCase& c = GetParam();
  ArmorBlockPlace place{};
  ASSERT_TRUE(LocateArmorBlock(c.pasted.data(), static_cast<std::uint32_t>(c.pasted.size()), &place));
  EXPECT_EQ(Found(c.pasted), c.body);
  EXPECT_EQ(c.pasted.substr(place.blockStart, place.blockEnd - place.blockStart), c.block);
  EXPECT_EQ(place.openingRuleLine, c.openingRuleLine);
}

INSTANTIATE_TEST_SUITE_P(Cases, Places, ::testing::Values(
    PlaceCase{"a whole block inside a mail", "Hi,\n" + Rule + "\nab+/\ncd.\n" + Rule + "\nTessarine 00 - 2000\nBye.",
              "ab+/cd", Rule + "\nab+/\ncd.\n" + Rule, true},
    PlaceCase{"the closing rule line lost", "> " + Rule + "\n> abcd.\n> thanks", "abcd", Rule + "\n> abcd.", true},
    PlaceCase{"no opening rule line: the body runs back to the greeting's colon",
              "Here:\nabcd\nefgh.\n" + Rule + "\nTessarine 00 - 2000", "abcdefgh", "abcd\nefgh.\n" + Rule, false},
    PlaceCase{"the closing rule line is no opening: its walk meets the name line's dash",
              "abcd.\n" + Rule + "\nTessarine 00 - 2000\n", "abcd", "abcd.\n" + Rule, false},
    PlaceCase{"an opening after a period is still an opening",
              "It is below.\n" + Rule + "\nabcd.\n" + Rule, "abcd", Rule + "\nabcd.\n" + Rule, true},
    PlaceCase{"35 dashes make no rule line, 37 do",
              Rule.substr(2) + "\nxy.\n-" + Rule + "\nabcd.\n" + Rule, "abcd", "-" + Rule + "\nabcd.\n" + Rule, true},
    PlaceCase{"dashes split over lines, between blanks of every kind",
              "- - -\n> - \xC2\xA0-\xE2\x80\x8B-\t" + Rule.substr(10) + "- -\nab\xE2\x80\x8B" "cd.",
              "abcd", "- - -\n> - \xC2\xA0-\xE2\x80\x8B-\t" + Rule.substr(10) + "- -\nab\xE2\x80\x8B" "cd.", true},
    PlaceCase{"foreign characters in the body are skipped, a lone Windows-1252 no-break space too",
              Rule + "\nab*\xA0\xC3\xA0" "cd.", "abcd", Rule + "\nab*\xA0\xC3\xA0" "cd.", true}));

TEST_F(BlockFinder, FindsNothingWithoutARuleLineOrWithoutAPeriodAfterOne) {
  for (const std::string& pasted : {std::string(), std::string("abcd. efgh."), "abcd " + Rule.substr(2) + " efgh.",
                                   Rule + "\nabcd efgh", "Hi:.\n" + Rule}) {
    ArmorBlockPlace place{1, 2, 3, 4, true};
    EXPECT_FALSE(LocateArmorBlock(pasted.data(), static_cast<std::uint32_t>(pasted.size()), &place)) << pasted;
    EXPECT_EQ(place.blockStart, 1u) << "left untouched";
    EXPECT_EQ(Found(pasted), "") << pasted;
  }
}

TEST_F(BlockFinder, PrefersABodyLongEnoughToOpenToAShorterOneBeforeIt) {
  const std::string dashes(40, '-');
  const std::string body(150, 'A');  // the body of the shortest block
  const struct {
    const char* what;
    std::string pasted;
  } cases[] = {
      {"a paragraph between two lines of dashes", dashes + "\nHello.\n" + dashes + "\n\n" + Rule + "\n" + body +
                                                      ".\n" + Rule + "\nTessarine 00 - 2000\n"},
      {"a short whole block, then one without its first line",
       Rule + "\nab.\n" + Rule + "\nTessarine 00 - 2000\n\nHere:\n" + body + ".\n" + Rule + "\nTessarine 00 - 2000\n"},
      {"a short block, then one without its closing line", Rule + "\nab.\n" + Rule + "\n" + Rule + "\n" + body + "."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Found(c.pasted), body) << c.what;
  }
  EXPECT_EQ(Found(Rule + "\nab.\n" + Rule + "\n" + Rule + "\n" + body.substr(1) + "."), "ab")
      << "149 characters are no better than 2";
}

TEST_F(BlockFinder, StopsAtTheCapacity) {
  const std::string pasted = Rule + "\nabcdefgh.\n" + Rule;
  EXPECT_EQ(Found(pasted, 5), "abcde");
  EXPECT_EQ(Found(pasted, 0), "");
}

TEST_F(BlockFinder, SaysWhetherItsBodyDiffersFromTheStrictOne) {
  const std::string pasted = "> " + Rule + "\n> abcd\n> ef.\n> " + Rule;
  const struct {
    const char* strict;
    std::uint32_t capacity;
    bool differs;
  } cases[] = {
      {"abcdef", 30047, false},
      {">>ab\r\ncd>>ef", 30047, false},  // what the decoder skips is not compared
      {"abcde", 30047, true},
      {"abcdefg", 30047, true},
      {"abcdeF", 30047, true},
      {"abc", 3, false},  // both cut at the capacity
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FoundArmorBodyDiffers(pasted.data(), static_cast<std::uint32_t>(pasted.size()), c.strict, c.capacity),
              c.differs)
        << c.strict;
  }
  const std::string none = "no block";
  EXPECT_FALSE(FoundArmorBodyDiffers(none.data(), static_cast<std::uint32_t>(none.size()), "other", 30047))
      << "nothing found, nothing else to try";
}

}  // namespace
}  // namespace tessarine
