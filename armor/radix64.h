// Radix-64: every 3 bytes become 4 characters of the armor's alphabet, RFC 4648's
// bit layout, no padding, "\r\n" after every line of whole groups.
#pragma once

#include <cstdint>

namespace tessarine {

// Writes the encoded text, NUL-terminated, from output[0]. A line break follows
// every max(1, ceil(lineLength / 4)) groups. Reads no byte past length. The output
// is not bounded: the caller provides room for the whole text and its NUL.
void EncodeRadix64(const std::uint8_t* bytes, std::uint32_t length, char* output, std::int32_t lineLength);

// Decodes the NUL-terminated text into output and sets decodedLength. Characters
// outside the alphabet are skipped wherever they stand. Writes 3 bytes for every
// group started: output holds at least 3 * (n / 4 + 1) bytes for a text of n.
// Returns false when the last alphabet character carries a set bit beyond the
// counted bytes (the encoder writes those bits as zero, RFC 4648 section 3.5): the
// text was changed, though the bytes and the length are written all the same.
bool DecodeRadix64(const char* text, std::uint8_t* output, std::uint32_t* decodedLength);

}  // namespace tessarine
