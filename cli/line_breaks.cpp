#include "cli/line_breaks.h"

#include <cstring>

namespace tessarine::cli {

bool ConvertToCrLf(const char* text, std::size_t length, SecretText& converted) {
  for (std::size_t index = 0; index < length; ++index) {
    const bool loneLineFeed = text[index] == '\n' && (index == 0 || text[index - 1] != '\r');
    if ((loneLineFeed && !converted.Append('\r')) || !converted.Append(text[index])) {
      return false;
    }
  }
  return true;
}

bool ConvertCrLfTo(const char* text, std::size_t length, const char* lineBreak, SecretText& converted) {
  const std::size_t lineBreakLength = std::strlen(lineBreak);
  for (std::size_t index = 0; index < length; ++index) {
    if (text[index] == '\r' && index + 1 < length && text[index + 1] == '\n') {
      if (!converted.Append(lineBreak, lineBreakLength)) {
        return false;
      }
      ++index;
    } else if (!converted.Append(text[index])) {
      return false;
    }
  }
  return true;
}

}  // namespace tessarine::cli
