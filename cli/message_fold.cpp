#include "cli/message_fold.h"

namespace tessarine::cli {

namespace {

bool IsFolded(char ch) { return ch == '\r' || ch == '\n' || ch == '\t'; }

}  // namespace

std::string FoldMessage(const char* message) {
  std::string line;
  bool pendingSpace = false;
  for (const char* ch = message; *ch != '\0'; ++ch) {
    if (IsFolded(*ch)) {
      pendingSpace = !line.empty();
      continue;
    }
    if (pendingSpace) {
      line += ' ';
      pendingSpace = false;
    }
    line += *ch;
  }
  return line;
}

}  // namespace tessarine::cli
