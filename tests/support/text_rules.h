// The cases of tests/vectors/text/line-breaks-and-utf8.txt, for every test that holds a
// reader of box texts to them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tessarine::test {

struct LineBreakCase {
  std::string name;
  std::string text;
  std::string normalized;  // every line break as CR LF
};

// What the UTF-8 reader takes at one place: a character, or a byte that starts none.
struct Utf8Read {
  bool character;
  std::uint32_t value;  // the code point, or the byte
};

struct Utf8Case {
  std::string name;
  std::string bytes;
  std::vector<Utf8Read> reads;
  bool valid;  // no read is a lone byte
};

// The file's cases; a file that cannot be read, or a record that cannot be parsed,
// fails the calling test.
std::vector<LineBreakCase> LineBreakCases();
std::vector<Utf8Case> Utf8Cases();

// Reads as the file writes them ("U+00E9 xA9"), for messages and comparisons.
std::string ReadsText(const std::vector<Utf8Read>& reads);

}  // namespace tessarine::test
