// Writes the conversation pastes of the native tests as JSON on standard output, with
// blocks sealed here by the core, for the page's module to open under Node:
//   tessarine-conversations > conversations.json
// [{"what": ..., "paste": ..., "outcome": "opens" | "altered" | "too short" |
//   "several blocks", "opens": ..., "others": [...]}]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/commands.h"
#include "app/start_core.h"
#include "resources/control_ids.h"
#include "tests/support/conversations.h"
#include "tests/support/memory_dialog.h"

namespace {

std::string Sealed(const std::string& text, const std::string& password, const std::string& passCode) {
  tessarine::test::MemoryDialog dialog;
  dialog.Type(ID_PASSWORD, password);
  dialog.Type(ID_PASSCODE, passCode);
  dialog.Type(ID_PLAIN_TEXT, text);
  if (tessarine::RunEncryptCommand(dialog) != tessarine::CommandResult::Done) {
    std::fputs("tessarine-conversations: sealing failed\n", stderr);
    std::exit(1);
  }
  return dialog.Text(ID_ENCRYPTED_TEXT);
}

// A JSON string; the texts are UTF-8, which JSON carries as it is.
std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (const char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      quoted += '\\';
      quoted += ch;
    } else if (byte < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      quoted += escape;
    } else {
      quoted += ch;
    }
  }
  return quoted + "\"";
}

}  // namespace

int main() {
  tessarine::StartCore();
  std::string json = "[\n";
  const auto conversations = tessarine::test::Conversations(Sealed);
  for (std::size_t i = 0; i < conversations.size(); ++i) {
    const tessarine::test::Conversation& c = conversations[i];
    json += " {\"what\": " + Quoted(c.what) + ", \"paste\": " + Quoted(c.paste) + ", \"outcome\": " +
            Quoted(tessarine::test::OutcomeName(c.outcome)) + ", \"opens\": " + Quoted(c.opens) + ", \"others\": [";
    for (std::size_t k = 0; k < c.others.size(); ++k) {
      json += (k == 0 ? "" : ", ") + Quoted(c.others[k]);
    }
    json += i + 1 < conversations.size() ? "]},\n" : "]}\n";
  }
  json += "]\n";
  std::fwrite(json.data(), 1, json.size(), stdout);
  return 0;
}
