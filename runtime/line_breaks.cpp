#include "runtime/line_breaks.h"

namespace tessarine {

std::size_t NormalizeLineBreaks(const char* text, std::size_t length, char* destination, std::size_t capacity) {
  std::size_t written = 0;
  const auto put = [&](char byte) {
    if (written < capacity) {
      destination[written] = byte;
    }
    ++written;
  };
  for (std::size_t index = 0; index < length;) {
    const std::size_t lineBreak = LineBreakLength(text + index, length - index);
    if (lineBreak != 0) {
      put('\r');
      put('\n');
      index += lineBreak;
    } else {
      put(text[index++]);
    }
  }
  return written;
}

}  // namespace tessarine
