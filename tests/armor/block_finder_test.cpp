// The tolerant block finder: which characters of a pasted text it takes for the
// body, and where it says the block stands.
#include "armor/block_finder.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "armor/armored_text.h"
#include "resources/control_ids.h"
#include "tests/support/core_seal.h"
#include "tests/support/damaged_pastes.h"
#include "tests/support/text_rules.h"

namespace tessarine {
namespace {

// Cuts off the line break: sizeof counts the CR, the LF and the closing NUL, hence 3. This holds
// only while ArmorRuleLine is an array; for a pointer sizeof would give the pointer's size.
const std::string Rule = std::string(ArmorRuleLine).substr(0, sizeof ArmorRuleLine - 3);

// The length is passed along, so the finder works from a range of bytes and an empty text is a
// valid input.
ArmorBlockList Listed(const std::string& pasted) {
  ArmorBlockList list;
  ListArmorBlocks(pasted.data(), static_cast<std::uint32_t>(pasted.size()), &list);
  return list;
}

// Copies the body letters between two offsets of the pasted text. The buffer has one byte beyond
// the capacity for the NUL, and the string is made from the returned count, so a NUL among the
// copied letters would not go unnoticed.
std::string BodyFrom(const std::string& pasted, std::uint32_t start, std::uint32_t end,
                     std::uint32_t capacity = 30047) {
  std::vector<char> body(capacity + 1, 'x');
  const std::uint32_t count = CopyArmorBody(pasted.data(), start, end, body.data(), capacity);
  EXPECT_EQ(body[count], '\0');
  return std::string(body.data(), count);
}

// One block may have several possible starts but has a single end; start picks among them and must
// be below bodyStartCount. Start 0 is the earliest, taking in the most text.
std::string BodyOfBlock(const std::string& pasted, const ArmorBlockPlace& place, std::uint32_t start = 0) {
  return BodyFrom(pasted, place.bodyStarts[start], place.bodyEnd);
}

// The body of the one block found; "" and a failure when there is not exactly one.
std::string Found(const std::string& pasted) {
  const ArmorBlockList list = Listed(pasted);
  EXPECT_EQ(list.count, 1u) << pasted;
  return list.count == 1 ? BodyOfBlock(pasted, list.blocks[0]) : std::string();
}

// The body lines of an armored text as Encrypt wrote it, joined.
std::string BodyOf(const std::string& armored) {
  // Begins right behind the opening rule line and its line break. The loop has no other end than
  // the period, so the argument must be an undamaged armored text.
  const std::size_t start = std::string(ArmorRuleLine).size();
  std::string body;
  for (std::size_t at = start; armored[at] != '.'; ++at) {
    if (armored[at] != '\r' && armored[at] != '\n') body += armored[at];
  }
  return body;
}

class BlockFinder : public ::testing::Test {};

TEST_F(BlockFinder, TakesExactlyTheBodyFromEveryDamagedPaste) {
  for (const char* text : {"hello", "a longer text, sealed into more than three body lines of radix-64 "
                                          "characters, so that folding and refilling cut and join them"}) {
    // The body is read from the undamaged text by BodyOf, not by the finder, so both the untouched
    // and the damaged pastes are compared with a result the finder had no part in.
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
  // Width 1 puts the characters of the rule lines and the body on lines of their own; 80 is wider
  // than the longest line, a body line of 72, and cuts none. Between them a cut falls at many
  // places inside a rule line, and trimming also takes the blanks between its dashes that end up
  // at a line's end.
  for (std::size_t width = 1; width <= 80; ++width) {
    for (const bool trimmed : {false, true}) {
      const std::string folded = test::Folded(armored, width, trimmed);
      EXPECT_EQ(Found(folded), body) << "fold -w " << width << (trimmed ? ", trimmed" : "");
      EXPECT_EQ(Found("> " + test::WithLineBreaks(folded, "\n> ")), body) << "quoted fold -w " << width;
    }
  }
}

// A pasted text with the one block expected in it. The body holds letters only, while the block is
// the raw stretch of the paste, with the line breaks, quote marks and foreign characters inside
// it.
struct PlaceCase {
  const char* what;
  std::string pasted;
  std::string body;   // what is found
  std::string block;  // the bytes between blockStart and blockEnd
  ArmorBlockShape shape;
};

// GoogleTest calls this to show a parameter, so a failing case is named by its description instead
// of a dump of its members.
void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.what; }

class Places : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(Places, BodyAndBlock) {
  const PlaceCase& c = GetParam();
  const ArmorBlockList list = Listed(c.pasted);
  ASSERT_EQ(list.count, 1u);
  const ArmorBlockPlace& place = list.blocks[0];
  EXPECT_EQ(BodyOfBlock(c.pasted, place), c.body);
  EXPECT_EQ(place.bodyLetters, c.body.size());
  // blockEnd is one past the last byte, so the difference is the length. The block begins at the
  // first dash, not at a quote mark before it, and ends with the closing rule line, leaving the
  // name line out; without a closing rule line it ends with the period.
  EXPECT_EQ(c.pasted.substr(place.blockStart, place.blockEnd - place.blockStart), c.block);
  EXPECT_EQ(place.shape, c.shape);
}

// Some literals are split, as in "\xE2\x80\x8B" "cd.": a hex escape takes in as many hex digits as
// follow, and c and d are hex digits, so joining the two parts would change the bytes.
INSTANTIATE_TEST_SUITE_P(Cases, Places, ::testing::Values(
    PlaceCase{"a whole block inside a mail", "Hi,\n" + Rule + "\nab+/\ncd.\n" + Rule + "\nTessarine 00 - 2000\nBye.",
              "ab+/cd", Rule + "\nab+/\ncd.\n" + Rule, ArmorBlockShape::Whole},
    PlaceCase{"the closing rule line lost", "> " + Rule + "\n> abcd.\n> thanks", "abcd", Rule + "\n> abcd.",
              ArmorBlockShape::WithoutClosing},
    PlaceCase{"no opening rule line: the body runs back to the greeting's colon",
              "Here:\nabcd\nefgh.\n" + Rule + "\nTessarine 00 - 2000", "abcdefgh", "abcd\nefgh.\n" + Rule,
              ArmorBlockShape::WithoutOpening},
    PlaceCase{"the closing rule line is no opening: its walk meets the name line's dash",
              "abcd.\n" + Rule + "\nTessarine 00 - 2000\n", "abcd", "abcd.\n" + Rule, ArmorBlockShape::WithoutOpening},
    PlaceCase{"an opening after a period is still an opening",
              "It is below.\n" + Rule + "\n" + std::string(150, 'A') + ".\n" + Rule, std::string(150, 'A'),
              Rule + "\n" + std::string(150, 'A') + ".\n" + Rule, ArmorBlockShape::Whole},
    PlaceCase{"rule lines one or two dashes short frame a whole block, as a converter leaves them",
              Rule.substr(2) + "\nabcd.\n" + Rule.substr(4) + "\nTessarine 00 - 2000", "abcd",
              Rule.substr(2) + "\nabcd.\n" + Rule.substr(4), ArmorBlockShape::Whole},
    PlaceCase{"a rule line joined to the body and to the name line, as pdftotext joins a line ending in a dash",
              Rule.substr(2) + "abcd\nef.\n" + Rule.substr(2) + "Tessarine 00 - 2000", "abcdef",
              Rule.substr(2) + "abcd\nef.\n" + Rule.substr(2), ArmorBlockShape::Whole},
    PlaceCase{"dashes split over lines, between blanks of every kind",
              "- - -\n> - \xC2\xA0-\xE2\x80\x8B-\t" + Rule.substr(10) + "- -\nab\xE2\x80\x8B" "cd.",
              "abcd", "- - -\n> - \xC2\xA0-\xE2\x80\x8B-\t" + Rule.substr(10) + "- -\nab\xE2\x80\x8B" "cd.",
              ArmorBlockShape::WithoutClosing},
    PlaceCase{"foreign characters in the body are skipped, a lone Windows-1252 no-break space too",
              Rule + "\nab*\xA0\xC3\xA0" "cd.", "abcd", Rule + "\nab*\xA0\xC3\xA0" "cd.",
              ArmorBlockShape::WithoutClosing},
    PlaceCase{"a stray period and dash inside a whole body make one block, not two",
              Rule + "\nab.cd\nef-gh.\n" + Rule, "abcdefgh", Rule + "\nab.cd\nef-gh.\n" + Rule,
              ArmorBlockShape::Interrupted}));

// The bytes of each case of the shared UTF-8 table stand between two dashes in the
// middle of the opening rule line. The line holds (a whole block) only when every
// character read there is a blank: a well-formed blank, or the lone Windows-1252
// no-break space or soft hyphen. An overlong form of a blank is none, so the line is
// cut in two halves too short to be rule lines and the block lost its opening.
TEST_F(BlockFinder, ReadsUtf8AsTheCoreDoesSoAnOverlongBlankBreaksARuleLine) {
  // A read with character set is a decoded UTF-8 character; otherwise its value is a lone byte.
  // 0xA0 and 0xAD count as blanks either way, the others only as well-formed characters.
  const auto isBlank = [](const test::Utf8Read& read) {
    return read.character ? read.value == 0x20 || read.value == 0x0A || read.value == 0xA0 || read.value == 0xAD ||
                                read.value == 0xFEFF || read.value == 0x200B
                          : read.value == 0xA0 || read.value == 0xAD;
  };
  // Half of 71 characters is 35, positions 0 to 34, and 34 is even, so the cut falls right behind
  // a dash. Each half then holds 18 dashes, and the bytes of the case meet a dash before them and
  // a space and a dash behind.
  const std::string half = Rule.substr(0, Rule.size() / 2);
  ASSERT_EQ(half.back(), '-');
  const std::string rest = Rule.substr(half.size());
  for (const test::Utf8Case& c : test::Utf8Cases()) {
    SCOPED_TRACE(c.name);
    const std::string pasted = half + c.bytes + rest + "\nabcd.\n" + Rule + "\nTessarine 00 - 2000\n";
    bool blank = true;
    // One read that is no blank is enough to break the line, even among blanks.
    for (const test::Utf8Read& read : c.reads) blank = blank && isBlank(read);
    const ArmorBlockList list = Listed(pasted);
    ASSERT_EQ(list.count, 1u);
    EXPECT_EQ(BodyOfBlock(pasted, list.blocks[0]), "abcd");
    EXPECT_EQ(list.blocks[0].shape, blank ? ArmorBlockShape::Whole : ArmorBlockShape::WithoutOpening);
    // With the opening broken, the block starts at the body, behind both halves, the inserted
    // bytes and the line break: for a case of three bytes 35 + 3 + 36 + 1 = 75. With the opening
    // whole it starts at 0.
    EXPECT_EQ(list.blocks[0].blockStart, blank ? 0u : half.size() + c.bytes.size() + rest.size() + 1);
  }
}

TEST_F(BlockFinder, FindsNothingWithoutARuleLineOrWithoutAPeriodAfterOne) {
  // The last text has a rule line one dash short and no second one below it. A full rule line
  // would be enough for this body, and a short one is accepted where a closing rule line follows,
  // but here neither holds. In the fifth text the only period stands above the rule line, so it
  // ends no body.
  for (const std::string& pasted : {std::string(), std::string("abcd. efgh."), "abcd " + Rule.substr(2) + " efgh.",
                                   Rule + "\nabcd efgh", "Hi:.\n" + Rule, Rule.substr(2) + "\nabcd."}) {
    EXPECT_EQ(Listed(pasted).count, 0u) << pasted;
    EXPECT_EQ(Listed(pasted).found, 0u) << pasted;
  }
}

// Blocks are weighed by body length and quote depth together. "Hello", with 5 letters, gives way
// to a body of 150 when it is quoted as deeply or more deeply, as in the last case; it does not
// when it is quoted less.
TEST_F(BlockFinder, LeavesOutAShortBodyThatALongerOneQuotedAsDeeplyOutranks) {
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
      {"a quoted short paragraph under a long block",
       Rule + "\n" + body + ".\n" + Rule + "\n> " + dashes + "\n> Hello.\n> " + dashes + "\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Found(c.pasted), body) << c.what;
  }
  // A short body stays where it is quoted less than every long one: a reply that
  // lost most of its lines above the block it answers.
  const std::string reply = Rule + "\nab.\n" + Rule + "\n\n> " + Rule + "\n> " + body + ".\n> " + Rule + "\n";
  // "ab" is at depth 0 and the long body at depth 1, so both must be listed, in the order in which
  // they stand in the text.
  const ArmorBlockList list = Listed(reply);
  ASSERT_EQ(list.count, 2u);
  EXPECT_EQ(BodyOfBlock(reply, list.blocks[0]), "ab");
  EXPECT_EQ(list.blocks[0].quoteDepth, 0u);
  EXPECT_EQ(list.blocks[1].quoteDepth, 1u);
}

// The blocks of a conversation and how deeply each is quoted.
TEST_F(BlockFinder, ListsEveryBlockOfAConversationWithItsQuoting) {
  const std::string a(160, 'A');
  const std::string b(160, 'B');
  const std::string c(160, 'C');
  // Puts the quote before all four lines, as a mail program does, so the depth can be read from
  // the rule lines as well as from the body.
  const auto block = [](const std::string& body, const std::string& quote) {
    return quote + Rule + "\n" + quote + body + ".\n" + quote + Rule + "\n" + quote + "Tessarine 00 - 2000\n";
  };
  const struct {
    const char* what;
    std::string pasted;
    // The blocks are expected in text order, not sorted by depth: in the bottom-posted mail the
    // quoted one comes first. Depth counts more than quote marks: "> > > " gives 3, but a mail
    // header block or a forwarding line above an unquoted block also gives 1. Two forwarded
    // messages both have 1, as the second is not nested in the first.
    std::vector<std::pair<std::string, std::uint32_t>> blocks;  // body, depth
  } cases[] = {
      {"bottom-posted", "On Monday you wrote:\n" + block(a, "> ") + "\nMy answer:\n" + block(b, ""),
       {{a, 1}, {b, 0}}},
      {"three deep", block(c, "") + "\n> On Monday:\n" + block(b, "> ") + ">\n" + block(a, "> > > "),
       {{c, 0}, {b, 1}, {a, 3}}},
      {"an Outlook reply over its header block",
       block(b, "") + "\n-----Original Message-----\nFrom: Alice\nSent: Monday\nTo: Bob\nSubject: x\n\n" + block(a, ""),
       {{b, 0}, {a, 1}}},
      {"two forwarded messages stand side by side",
       "---------- Forwarded message ---------\nFrom: Alice\nDate: Monday\n\n" + block(a, "") +
           "\n---------- Forwarded message ---------\nFrom: Carol\nDate: Tuesday\n\n" + block(b, ""),
       {{a, 1}, {b, 1}}},
      {"a chat log", "[10:01] alice: " + block(a, "") + "[10:02] bob: " + block(b, ""), {{a, 0}, {b, 0}}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    const ArmorBlockList list = Listed(k.pasted);
    ASSERT_EQ(list.count, k.blocks.size());
    for (std::size_t i = 0; i < k.blocks.size(); ++i) {
      EXPECT_EQ(BodyOfBlock(k.pasted, list.blocks[i]), k.blocks[i].first) << i;
      EXPECT_EQ(list.blocks[i].quoteDepth, k.blocks[i].second) << i;
    }
  }
}

// The 72 dashes of the separator pass for an opening rule line, so the subject's letters are taken
// for body. The finder cannot tell them from radix-64 and offers three starts: behind the
// separator, behind the colon of "Re:", and at the next line. Blanks and colons are skipped, which
// makes "SubjectReyourticket" of the first.
TEST_F(BlockFinder, OffersLaterStartsThatLeaveOutASubjectTakenInBehindASeparator) {
  const std::string body(160, 'Q');
  const std::string pasted =
      std::string(72, '-') + "\nSubject: Re: your ticket\n" + body + ".\n" + Rule + "\nTessarine 00 - 2000\n";
  const ArmorBlockList list = Listed(pasted);
  ASSERT_EQ(list.count, 1u);
  const ArmorBlockPlace& place = list.blocks[0];
  ASSERT_EQ(place.bodyStartCount, 3u);
  EXPECT_EQ(BodyOfBlock(pasted, place, 0), "SubjectReyourticket" + body);
  EXPECT_EQ(BodyOfBlock(pasted, place, 1), "yourticket" + body);
  EXPECT_EQ(BodyOfBlock(pasted, place, 2), body);
}

TEST_F(BlockFinder, StopsAtTheCapacity) {
  const std::string pasted = Rule + "\nabcdefgh.\n" + Rule;
  const ArmorBlockPlace& place = Listed(pasted).blocks[0];
  EXPECT_EQ(BodyFrom(pasted, place.bodyStarts[0], place.bodyEnd, 5), "abcde");
  // With capacity 0 the buffer is a single byte, which must receive the NUL and nothing else.
  EXPECT_EQ(BodyFrom(pasted, place.bodyStarts[0], place.bodyEnd, 0), "");
}

// A strict body is what plain extraction by position gives. When it equals the tolerant one,
// trying both would repeat the same work. Behind "Hi:\n" the dashes of the rule line move by four,
// so strict reading stops at one of them before it reaches the body.
TEST_F(BlockFinder, SaysWhetherABodyIsTheStrictOne) {
  const std::string quoted = "> " + Rule + "\n> abcd\n> ef.\n> " + Rule;
  const std::string strict = Rule + "\nabcd\nef.\n" + Rule;
  const auto isStrict = [](const std::string& pasted, std::uint32_t capacity = 30047) {
    const ArmorBlockPlace& place = Listed(pasted).blocks[0];
    return IsStrictArmorBody(pasted.data(), static_cast<std::uint32_t>(pasted.size()), place.bodyStarts[0],
                             place.bodyEnd, capacity);
  };
  EXPECT_TRUE(isStrict(strict));
  EXPECT_TRUE(isStrict(strict + "\nTessarine 00 - 2000\n")) << "nothing behind the period counts";
  EXPECT_FALSE(isStrict(quoted)) << "the quote mark moves a dash to the stop position";
  EXPECT_FALSE(isStrict("Hi:\n" + strict));
  EXPECT_TRUE(isStrict(Rule + "\nab*cd\nef.\n" + Rule)) << "what the decoder skips is not compared";
  // Both readings keep only "abc" of "abcdef", so what was cut off cannot make them differ.
  EXPECT_TRUE(isStrict(Rule + "\nabcdef.\n" + Rule, 3)) << "both cut at the capacity";
}

}  // namespace
}  // namespace tessarine
