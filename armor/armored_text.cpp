#include "armor/armored_text.h"

#include <cstddef>

#include "armor/radix64.h"
#include "runtime/bounded_text.h"

namespace tessarine {

namespace {

inline constexpr std::size_t kRuleLineLength = sizeof(ArmorRuleLine) - 1;

// Characters of the frame and of line breaks that never belong to the body.
bool IsSkippedInBody(char ch) { return ch == ' ' || ch == '\r' || ch == '\n' || ch == '-'; }

}  // namespace

void BuildArmoredText(const std::uint8_t* bytes, std::uint32_t length, char* output, std::uint32_t capacity,
                      std::int32_t lineLength) {
  BoundedCopy(output, ArmorRuleLine, capacity);
  // The body goes right behind the rule line, or at the start when the rule line did
  // not fit and the text was left empty.
  const std::size_t bodyStart = capacity > kRuleLineLength ? kRuleLineLength : 0;
  EncodeRadix64(bytes, length, output + bodyStart, lineLength);
  BoundedAppend(output, ArmorTrailer, capacity);
  BoundedAppend(output, ArmorNameLine, capacity);
}

std::uint32_t ArmoredTextLength(std::uint32_t bodyCharacters) {
  const std::uint32_t lineBreaks = bodyCharacters / ArmorBodyLineLength;
  return static_cast<std::uint32_t>(kRuleLineLength + bodyCharacters + 2 * lineBreaks + sizeof(ArmorTrailer) - 1 +
                                    sizeof(ArmorNameLine) - 1);
}

std::uint32_t ExtractArmorBody(const char* pasted, char* output, std::uint32_t capacity) {
  for (std::uint32_t i = 0; i < capacity; ++i) {
    output[i] = '\0';
  }
  std::uint32_t count = 0;
  for (std::uint32_t p = 0; pasted[p] != '\0' && count < capacity; ++p) {
    const char ch = pasted[p];
    // Positions 0..70 are the first rule line's dashes and spaces; from its carriage
    // return on, a dash or a period is the trailer and ends the body.
    if (p >= ArmorStopPosition && (ch == '-' || ch == '.')) {
      break;
    }
    if (!IsSkippedInBody(ch)) {
      output[count++] = ch;
    }
  }
  output[count] = '\0';
  return count;
}

}  // namespace tessarine
