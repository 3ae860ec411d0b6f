#include "cli/pasted_block.h"

#include <cstring>

#include "armor/armored_text.h"

namespace tessarine::cli {

namespace {

// The rule line without its CR LF.
constexpr std::size_t RuleLength = sizeof ArmorRuleLine - 1 - 2;

struct Line {
  const char* start;
  std::size_t length;  // without the LF and a CR before it
  bool broken;         // ended by a LF rather than by the end of the text
};

Line LineAt(const char* text, std::size_t length, std::size_t offset) {
  const char* start = text + offset;
  const auto* lineFeed = static_cast<const char*>(std::memchr(start, '\n', length - offset));
  Line line{start, lineFeed != nullptr ? static_cast<std::size_t>(lineFeed - start) : length - offset,
            lineFeed != nullptr};
  if (line.broken && line.length != 0 && start[line.length - 1] == '\r') {
    --line.length;
  }
  return line;
}

// The next line begins behind the LF, or the text has ended.
std::size_t NextLineOffset(const char* text, std::size_t length, std::size_t offset) {
  const auto* lineFeed = static_cast<const char*>(std::memchr(text + offset, '\n', length - offset));
  return lineFeed != nullptr ? static_cast<std::size_t>(lineFeed - text) + 1 : length;
}

// Each quoting level is a '>' with at most one space behind it.
Line Unquoted(Line line) {
  while (line.length != 0 && line.start[0] == '>') {
    const std::size_t marker = line.length > 1 && line.start[1] == ' ' ? 2 : 1;
    line.start += marker;
    line.length -= marker;
  }
  return line;
}

bool IsRuleLine(const Line& line) {
  return line.length == RuleLength && std::memcmp(line.start, ArmorRuleLine, RuleLength) == 0;
}

}  // namespace

PastedBlock RebuildPastedBlock(const char* pasted, std::size_t length, SecretText& rebuilt) {
  std::size_t offset = 0;
  while (offset < length && !IsRuleLine(Unquoted(LineAt(pasted, length, offset)))) {
    offset = NextLineOffset(pasted, length, offset);
  }
  if (offset >= length) {
    return PastedBlock::NoRuleLine;
  }
  for (; offset < length; offset = NextLineOffset(pasted, length, offset)) {
    const Line line = Unquoted(LineAt(pasted, length, offset));
    if (!rebuilt.Append(line.start, line.length) || (line.broken && !rebuilt.Append("\r\n", 2))) {
      return PastedBlock::OutOfMemory;
    }
  }
  return PastedBlock::Found;
}

}  // namespace tessarine::cli
