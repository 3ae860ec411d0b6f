// UTF-16, the form in which the Windows console gives and takes characters, and
// UTF-8, the form of every text and credential. The console's units are converted
// one at a time on the way in and in whole characters on the way out, so that the
// buffers stay small and every one of them can be wiped.
#pragma once

#include <cstddef>

namespace tessarine::cli {

// The most UTF-8 bytes that one unit gives: a held high surrogate that no low one
// follows (U+FFFD) and then a character of three bytes.
inline constexpr std::size_t Utf16UnitUtf8Maximum = 6;

// What lies between two units: a high surrogate waiting for its low one.
struct Utf16Decoding {
  char16_t heldHighSurrogate = 0;
};

// Writes the UTF-8 bytes that the unit completes into destination (room for
// Utf16UnitUtf8Maximum) and returns their count: none for a high surrogate, which is
// held; four for the low surrogate that completes a pair. A surrogate without its
// partner becomes U+FFFD, as the Linux window encodes it.
std::size_t DecodeUtf16Unit(Utf16Decoding& decoding, char16_t unit, char* destination);

// Ends the units: a high surrogate still held becomes U+FFFD (three bytes into
// destination); otherwise nothing. The state is clear afterwards.
std::size_t FinishUtf16(Utf16Decoding& decoding, char* destination);

// Converts whole characters from the start of length bytes of UTF-8 into at most
// capacity units: one for a character up to U+FFFF, a surrogate pair beyond it, and
// U+FFFD for each byte that begins no well-formed sequence. Stops before a character
// that would not fit. Returns the bytes converted, *written the units; with a
// capacity of 2 or more at least one character is converted.
std::size_t EncodeUtf16(const char* text, std::size_t length, char16_t* destination, std::size_t capacity,
                        std::size_t* written);

}  // namespace tessarine::cli
