#include "cli/terminal_rendering.h"

#include "runtime/text_encoding.h"

namespace tessarine::cli {

namespace {

// cat -v's form of a value below 0x100 that is no character to show as it is.
bool AppendVisible(unsigned value, SecretText& shown) {
  char form[4];
  std::size_t size = 0;
  if (value >= 0x80) {
    form[size++] = 'M';
    form[size++] = '-';
    value -= 0x80;
  }
  if (value < 0x20) {
    form[size++] = '^';
    form[size++] = static_cast<char>(value + 0x40);
  } else if (value == 0x7F) {
    form[size++] = '^';
    form[size++] = '?';
  } else {
    form[size++] = static_cast<char>(value);
  }
  return shown.Append(form, size);
}

}  // namespace

bool AppendForTerminal(const char* text, std::size_t length, SecretText& shown) {
  std::size_t index = 0;
  while (index < length) {
    const auto byte = static_cast<unsigned char>(text[index]);
    const bool lineBreak = byte == '\n' || (byte == '\r' && index + 1 < length && text[index + 1] == '\n');
    if (byte == '\t' || lineBreak || (byte >= 0x20 && byte < 0x7F)) {
      if (!shown.Append(text[index])) {
        return false;
      }
      ++index;
      continue;
    }
    char32_t codePoint = byte;
    const std::size_t sequence = byte < 0x80 ? 1 : DecodeUtf8Sequence(text + index, length - index, &codePoint);
    if (sequence == 0) {
      // No UTF-8 character begins here: the byte alone, as cat -v shows it.
      if (!AppendVisible(byte, shown)) {
        return false;
      }
      ++index;
      continue;
    }
    if (!(codePoint < 0xA0 ? AppendVisible(codePoint, shown) : shown.Append(text + index, sequence))) {
      return false;
    }
    index += sequence;
  }
  return true;
}

}  // namespace tessarine::cli
