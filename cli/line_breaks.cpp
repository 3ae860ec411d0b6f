#include "cli/line_breaks.h"

#include <cstring>

#include "runtime/line_breaks.h"

namespace tessarine::cli {

bool ConvertToCrLf(const char* text, std::size_t length, SecretText& converted) {
  const std::size_t size = NormalizeLineBreaks(text, length, nullptr, 0);
  if (size == 0) {
    return true;
  }
  char* place = converted.Spare(size);
  if (place == nullptr) {
    return false;
  }
  converted.Commit(NormalizeLineBreaks(text, length, place, size));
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
