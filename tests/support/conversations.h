// Pastes of conversations: mail replies that quote what they answer, a chat log,
// forwarded messages, each holding several sealed blocks, and what Decrypt must make
// of each: the reply's text, or a refusal, never the text of another block.
#pragma once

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
};

// Blocks sealed by the core under the sample credentials (the one quoted block under
// other credentials aside), arranged into each conversation.
std::vector<Conversation> Conversations();

// The name a test shows for an outcome.
const char* OutcomeName(ConversationOutcome outcome);

}  // namespace tessarine::test
