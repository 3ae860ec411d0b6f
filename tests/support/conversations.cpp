#include "tests/support/conversations.h"

#include <cstddef>

#include "resources/control_ids.h"
#include "tests/support/line_break_text.h"

namespace tessarine::test {

namespace {

std::string Quoted(const std::string& block, const std::string& prefix) {
  std::vector<std::string> lines = CrLfLines(block);
  for (std::string& line : lines) line = prefix + line;
  return JoinedLines(lines);
}

// The block with count of its lines from first on taken out (line 0 is the opening
// rule line).
std::string WithoutLines(const std::string& block, std::size_t first, std::size_t count) {
  std::vector<std::string> lines = CrLfLines(block);
  lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(first),
              lines.begin() + static_cast<std::ptrdiff_t>(first + count));
  return JoinedLines(lines);
}

// The block's first lines only: what is left of a reply cut short.
std::string FirstLines(const std::string& block, std::size_t count) {
  std::vector<std::string> lines = CrLfLines(block);
  lines.resize(count);
  return JoinedLines(lines);
}

// One alphabet character more in the middle of the second body line.
std::string WithACharacterMore(const std::string& block) {
  std::vector<std::string> lines = CrLfLines(block);
  lines[2].insert(30, "Q");
  return JoinedLines(lines);
}

const std::string SamplePassword = TESSARINE_SAMPLE_PASSWORD;
const std::string SamplePassCode = TESSARINE_SAMPLE_PASSCODE;

}  // namespace

const char* OutcomeName(ConversationOutcome outcome) {
  switch (outcome) {
    case ConversationOutcome::Opens:
      return "opens";
    case ConversationOutcome::Altered:
      return "altered";
    case ConversationOutcome::TooShort:
      return "too short";
    case ConversationOutcome::SeveralBlocks:
      return "several blocks";
  }
  return "?";
}

std::vector<Conversation> Conversations(const Sealer& seal) {
  const std::string earlier = "Shall we meet on Monday at the north gate, at ten?";
  const std::string reply =
      "Monday suits me. I will bring the maps and the letters from the archive, and we can walk on to the "
      "old mill afterwards if the weather holds. Ten o'clock at the north gate, then.";
  const std::string latest = "Agreed: see you there.";
  const std::string a = seal(earlier, SamplePassword, SamplePassCode);
  const std::string b = seal(reply, SamplePassword, SamplePassCode);
  const std::string c = seal(latest, SamplePassword, SamplePassCode);
  const std::string aElsewhere = seal(earlier, "another pair of words", "QW12");
  const std::string wrote = "On Monday, 4 January 2027, Alice <alice@example.org> wrote:\r\n";
  const std::string outlookHeader =
      "-----Original Message-----\r\nFrom: Alice <alice@example.org>\r\nSent: Monday, January 4, 2027 9:12 AM\r\n"
      "To: Bob <bob@example.org>\r\nSubject: Monday\r\n\r\n";
  const std::string headerBlock =
      "________________________________\r\nFrom: Alice <alice@example.org>\r\nSent: Monday, January 4, 2027 9:12 "
      "AM\r\nTo: Bob <bob@example.org>\r\nSubject: Monday\r\n\r\n";
  const auto forwarded = [](const std::string& who) {
    return "---------- Forwarded message ---------\r\nFrom: " + who + "\r\nDate: Mon, 4 Jan 2027 at 09:12\r\n"
           "Subject: Monday\r\nTo: Bob <bob@example.org>\r\n\r\n";
  };
  using O = ConversationOutcome;
  return {
      {"a bottom-posted reply", wrote + Quoted(a, "> ") + "\r\nMonday suits me:\r\n\r\n" + b, O::Opens, reply,
       {earlier}},
      {"a top-posted reply", "My answer is below.\r\n\r\n" + b + "\r\n" + wrote + Quoted(a, "> "), O::Opens, reply,
       {earlier}},
      {"a top-posted reply at the very start of the paste", b + "\r\n" + wrote + Quoted(a, "> "), O::Opens, reply,
       {earlier}},
      {"nested quotes three deep",
       c + "\r\nBob wrote:\r\n" + Quoted(b, "> ") + ">\r\n> " + wrote + Quoted(a, "> > > "), O::Opens, latest,
       {earlier, reply}},
      {"an Outlook-style reply over its header block", b + "\r\n" + outlookHeader + a, O::Opens, reply, {earlier}},
      {"an Outlook-style reply over a header block under a line", "Bob\r\n\r\n" + b + headerBlock + a, O::Opens,
       reply, {earlier}},
      {"a chat log with two blocks", "[09:12] Alice: " + a + "[09:20] Bob: " + b, O::SeveralBlocks, "",
       {earlier, reply}},
      {"two forwarded blocks", forwarded("Alice <alice@example.org>") + a + "\r\n" + forwarded("Bob <bob@example.org>") + b,
       O::SeveralBlocks, "", {earlier, reply}},
      {"a reply that lost two lines, below a whole quoted block",
       wrote + Quoted(a, "> ") + "\r\n" + WithoutLines(b, 2, 2), O::Altered, "", {earlier, reply}},
      {"a reply that gained a character, below a whole quoted block",
       wrote + Quoted(a, "> ") + "\r\n" + WithACharacterMore(b), O::Altered, "", {earlier, reply}},
      {"a reply cut short after its third line, above a whole quoted block",
       FirstLines(b, 4) + "\r\n" + wrote + Quoted(a, "> "), O::Altered, "", {earlier, reply}},
      {"a reply with nothing left but its first lines, above a whole quoted block",
       "Here:\r\n" + FirstLines(b, 2) + "\r\n" + wrote + Quoted(a, "> "), O::TooShort, "", {earlier, reply}},
      {"a quoted block under other credentials, the reply below it",
       wrote + Quoted(aElsewhere, "> ") + "\r\n" + b, O::Opens, reply, {earlier}},
      {"a ticket's separator and subject line over a block that lost its first rule line",
       std::string(72, '-') + "\r\nSubject: Re: [Ticket #4711] Monday\r\n" + WithoutLines(b, 0, 1), O::Opens, reply,
       {}},
      {"a block whose name line a signature replaced, below a quoted one",
       wrote + Quoted(a, "> ") + "\r\n" + WithoutLines(b, CrLfLines(b).size() - 1, 1) + "-- \r\nBob\r\n", O::Opens, reply,
       {earlier}},
      {"a block that lost its closing lines, a line of text, then another block: the first, as read strictly",
       WithoutLines(a, CrLfLines(a).size() - 2, 2) + "Sent from my phone\r\n" + b, O::Opens, earlier, {reply}, true},
  };
}

}  // namespace tessarine::test
