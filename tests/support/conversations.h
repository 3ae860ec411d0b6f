// Pastes of conversations: mail replies that quote what they answer, a chat log,
// forwarded messages, each holding several sealed blocks, and what Decrypt must make
// of each: the reply's text, or a refusal, never the text of another block.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tessarine::test {

enum class ConversationOutcome { Opens, Altered, TooShort, SeveralBlocks };

struct Conversation {
  std::string what;
  std::string paste;  // CR LF lines, as a window's box holds them
  ConversationOutcome outcome;
  std::string opens;                // the text shown, for Opens
  std::vector<std::string> others;  // texts of the other blocks, never shown
  // Opens as it does only because the paste starts with that block: not so behind
  // other text, nor with --block.
  bool readStrictly = false;
};

// Seals a text under a Password and a PassCode into an armored text with CR LF lines.
using Sealer = std::function<std::string(const std::string& text, const std::string& password,
                                         const std::string& passCode)>;

// Blocks sealed under the sample credentials (the one quoted block under other
// credentials aside), arranged into each conversation (SealedByTheCore in the test
// suites).
std::vector<Conversation> Conversations(const Sealer& seal);

// The name a test shows for an outcome.
const char* OutcomeName(ConversationOutcome outcome);

}  // namespace tessarine::test
