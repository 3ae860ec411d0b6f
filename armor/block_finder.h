// The tolerant reading of a pasted block: the armored text found wherever it
// stands in a longer text, however a channel indented, quoted, re-wrapped or spaced
// its lines. It only ever picks characters that were in the paste; the message
// authentication decides whether they open, so a wrong guess can only fail.
#pragma once

#include <cstdint>

namespace tessarine {

// At least this many dashes, with nothing but blanks between them, make a rule line.
inline constexpr std::uint32_t ArmorRuleLineDashes = 36;

// Where a block stands in a pasted text, as byte offsets. Its body is the alphabet
// characters in [bodyStart, bodyEnd); the block runs from the first dash of its
// opening rule line (or from its body when that line is missing) to the last dash
// of its closing rule line (or to its period when that line is missing).
struct ArmorBlockPlace {
  std::uint32_t blockStart;
  std::uint32_t bodyStart;
  std::uint32_t bodyEnd;
  std::uint32_t blockEnd;
  bool openingRuleLine;  // false for a body pasted with its trailer alone
};

// Finds the block in length bytes of pasted text (NUL bytes among them are plain
// foreign characters). False, with place untouched, when nothing reads as one.
bool LocateArmorBlock(const char* pasted, std::uint32_t length, ArmorBlockPlace* place);

// Writes the alphabet characters of the found body into body (capacity + 1 bytes),
// at most capacity of them, NUL-terminated, and returns their number: 0 when no
// block is found.
std::uint32_t FindArmorBody(const char* pasted, std::uint32_t length, char* body, std::uint32_t capacity);

// True when a block is found whose body, cut at capacity characters as FindArmorBody
// cuts it, is not the sequence of alphabet characters of the NUL-terminated
// strictBody: only then can the found body open where the strict reading did not.
bool FoundArmorBodyDiffers(const char* pasted, std::uint32_t length, const char* strictBody,
                           std::uint32_t capacity);

}  // namespace tessarine
