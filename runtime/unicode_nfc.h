// Unicode Normalization Form C, for the Password and the PassCode: the same letters
// typed as one precomposed character or as a letter and its combining mark (an "a"
// and U+0308, as some keyboards and systems send it) become the same bytes. The
// normalisation comes from a library that follows each Unicode version, never from
// tables of our own: utf8proc on Linux, NormalizeString on Windows,
// String.prototype.normalize in the page; the build picks the platform's file.
#pragma once

#include <cstddef>

namespace tessarine {

// The longest text, in bytes, that NormalizeToNfc takes.
inline constexpr std::size_t NfcInputMaximum = 255;

// What NormalizeToNfc returns when it has no result.
inline constexpr std::size_t NfcFailed = static_cast<std::size_t>(-1);

// Writes the NFC form of length bytes of valid UTF-8 (length at most
// NfcInputMaximum) to destination, no NUL, and returns its length; NfcFailed, with
// destination holding no result, when it is longer than capacity or the platform
// cannot normalise. Every working copy of the text is zeroed before it returns.
std::size_t NormalizeToNfc(const char* utf8, std::size_t length, char* destination, std::size_t capacity);

}  // namespace tessarine
