#include "cli/pasted_block.h"

#include <cstring>

#include "armor/armored_text.h"

namespace tessarine::cli {

namespace {

// The rule line without its CR LF.
constexpr std::size_t RuleLength = sizeof ArmorRuleLine - 1 - 2;

struct Line {
  const char* start;
  std::size_t length;  // without its line break
  std::size_t next;    // the offset of the next line, or the text's length
  bool broken;         // ended by a line break rather than by the end of the text
};

// A line ends at its first CR or LF; CR LF is one line break.
Line LineAt(const char* text, std::size_t length, std::size_t offset) {
  std::size_t end = offset;
  while (end < length && text[end] != '\r' && text[end] != '\n') {
    ++end;
  }
  Line line{text + offset, end - offset, end, end < length};
  if (line.broken) {
    line.next = end + (text[end] == '\r' && end + 1 < length && text[end + 1] == '\n' ? 2 : 1);
  }
  return line;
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

bool IsBlank(char byte) { return byte == ' ' || byte == '\t'; }

// The dashes of the rule line, then nothing but spaces and tabs, which a mail
// program or an editor may leave behind them.
bool IsRuleLine(const Line& line) {
  if (line.length < RuleLength || std::memcmp(line.start, ArmorRuleLine, RuleLength) != 0) {
    return false;
  }
  for (std::size_t i = RuleLength; i < line.length; ++i) {
    if (!IsBlank(line.start[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace

PastedBlock RebuildPastedBlock(const char* pasted, std::size_t length, SecretText& rebuilt) {
  std::size_t offset = 0;
  while (offset < length && !IsRuleLine(Unquoted(LineAt(pasted, length, offset)))) {
    offset = LineAt(pasted, length, offset).next;
  }
  if (offset >= length) {
    return PastedBlock::NoRuleLine;
  }
  bool first = true;
  while (offset < length) {
    Line line = Unquoted(LineAt(pasted, length, offset));
    if (first) {
      line.length = RuleLength;
      first = false;
    }
    if (!rebuilt.Append(line.start, line.length) || (line.broken && !rebuilt.Append("\r\n", 2))) {
      return PastedBlock::OutOfMemory;
    }
    offset = line.next;
  }
  return PastedBlock::Found;
}

}  // namespace tessarine::cli
