// The one line-break rule of every box text: every LF, CR LF and lone CR is a line
// break, and the commands see each as CR LF, as a multi-line box of the Windows
// program holds it. The same text seals to the same bytes whichever front end it
// was typed, pasted or piped into.
#pragma once

#include <cstddef>

namespace tessarine {

// The length of the line break that starts at text, in code units: 2 for CR LF, 1
// for a lone CR or an LF, 0 when none starts there. remaining is at least 1. Works on
// bytes and on UTF-16 units alike (the toolkit's strings).
template <typename Unit>
constexpr std::size_t LineBreakLength(const Unit* text, std::size_t remaining) {
  if (text[0] == static_cast<Unit>('\r')) {
    return remaining > 1 && text[1] == static_cast<Unit>('\n') ? 2 : 1;
  }
  return text[0] == static_cast<Unit>('\n') ? 1 : 0;
}

// Writes length bytes of text with every line break as CR LF: the bytes that fit in
// capacity, no NUL. Returns the length of the whole result; a capacity of 0 (with a
// null destination) measures it. Text and destination must not overlap.
std::size_t NormalizeLineBreaks(const char* text, std::size_t length, char* destination, std::size_t capacity);

}  // namespace tessarine
