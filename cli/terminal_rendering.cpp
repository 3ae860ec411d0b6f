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

// The characters that a terminal would not show as themselves: those that reorder
// the text around them, those that take no room or that join or hide their
// neighbours, and those that break a line where no line break is seen.
bool IsHiddenOrReordering(char32_t c) {
  return c == 0x00AD                      // soft hyphen
         || c == 0x034F                   // combining grapheme joiner
         || c == 0x061C                   // Arabic letter mark
         || c == 0x115F || c == 0x1160    // Hangul fillers
         || c == 0x17B4 || c == 0x17B5    // Khmer inherent vowels
         || c == 0x180E                   // Mongolian vowel separator
         || (c >= 0x200B && c <= 0x200F)  // zero-width space, joiners, LRM, RLM
         || (c >= 0x2028 && c <= 0x202E)  // line and paragraph separators, embeddings, overrides
         || (c >= 0x2060 && c <= 0x206F)  // word joiner, invisible operators, isolates, deprecated formats
         || c == 0x3164 || c == 0xFFA0    // Hangul fillers
         || c == 0xFEFF                   // zero-width no-break space
         || (c >= 0xFFF9 && c <= 0xFFFB)  // interlinear annotation
         || (c >= 0xE0000 && c <= 0xE007F);  // tags
}

// <U+202E>: the code point, in at least four hexadecimal digits.
bool AppendCodePoint(char32_t c, SecretText& shown) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  char form[12] = {'<', 'U', '+'};
  std::size_t size = 3;
  int digits = c > 0xFFFF ? (c > 0xFFFFF ? 6 : 5) : 4;
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
    form[size++] = Digits[(c >> shift) & 0xF];
  }
  form[size++] = '>';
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
    const bool appended = codePoint < 0xA0                ? AppendVisible(codePoint, shown)
                          : IsHiddenOrReordering(codePoint) ? AppendCodePoint(codePoint, shown)
                                                            : shown.Append(text + index, sequence);
    if (!appended) {
      return false;
    }
    index += sequence;
  }
  return true;
}

}  // namespace tessarine::cli
