// What mail, chat and HTML converters do to an armored text on its way: each a
// small transformation of a sealed block, whose every body character still arrives.
// Every one must open to the text that was sealed.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tessarine::test {

struct DamagedPaste {
  std::string what;
  std::string paste;
};

// The armored text (CR LF lines, as Encrypt makes it) after each channel.
std::vector<DamagedPaste> DamagedPastes(const std::string& armored);

// A few of them, one of each kind of damage, for the slower front ends.
std::vector<DamagedPaste> SomeDamagedPastes(const std::string& armored);

// fold -w width: each line cut into pieces of width bytes, the blanks at the ends of
// the pieces cut too when trimmed.
std::string Folded(const std::string& crLfText, std::size_t width, bool trimmed);

// The same lines with each line break replaced by lineBreak.
std::string WithLineBreaks(const std::string& crLfText, const std::string& lineBreak);

}  // namespace tessarine::test
