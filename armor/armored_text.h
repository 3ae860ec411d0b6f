// The armored text: a dashed rule line, the radix-64 body, a period and the rule
// line again, and the name line.
#pragma once

#include <cstdint>

namespace tessarine {

inline constexpr char ArmorRuleLine[] =
    "- - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - -\r\n";
inline constexpr char ArmorTrailer[] =
    ".\r\n- - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - -\r\n";
inline constexpr char ArmorNameLine[] = "Tessarine 00 - 2000\r\n";
inline constexpr std::int32_t ArmorBodyLineLength = 72;
// Position of the rule line's carriage return: the first position where a dash or a
// period ends the extraction.
inline constexpr std::uint32_t ArmorStopPosition = 71;

// Writes the armored text of length bytes, NUL-terminated, from output[0]. The rule
// line, trailer and name line are bounded by capacity (NUL included); the body is
// not, so the caller hands in few enough bytes.
void BuildArmoredText(const std::uint8_t* bytes, std::uint32_t length, char* output, std::uint32_t capacity,
                      std::int32_t lineLength);

// The length of the armored text that Encrypt writes around a body of that many
// characters: its rule line, body lines, trailer and name line with their CR LF
// line breaks. What a paste's block measures, whatever a channel put around it.
std::uint32_t ArmoredTextLength(std::uint32_t bodyCharacters);

// Copies the body characters of a pasted text into output (capacity + 1 bytes),
// skipping spaces, CR, LF and dashes, and stops at the NUL, at capacity characters,
// or at a dash or period at position 71 or later. Returns the count copied.
std::uint32_t ExtractArmorBody(const char* pasted, char* output, std::uint32_t capacity);

}  // namespace tessarine
