// Bounded text operations on NUL-terminated 8-bit texts.
//
// Every destination names its capacity, terminating NUL included. A result that
// would not fit leaves the destination empty (first byte NUL) and the caller
// carries on; nothing aborts. A capacity of 0 writes nothing at all.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tessarine {

// Copies source, NUL included, to destination. Source and destination must not overlap.
void BoundedCopy(char* destination, const char* source, std::size_t capacity);

// Appends source to the NUL-terminated text in destination. A destination without a
// NUL inside its capacity counts as a text that does not fit.
void BoundedAppend(char* destination, const char* source, std::size_t capacity);

// Appends at most count bytes of source, stopping earlier at a NUL in source; the
// result is NUL-terminated. Source need not be NUL-terminated within count bytes.
void CountedAppend(char* destination, const char* source, std::size_t count, std::size_t capacity);

// Expands format into destination: "%u" becomes value in unsigned decimal, "%%" a
// single percent sign, every other byte stands as it is.
void BoundedFormatUnsigned(char* destination, std::size_t capacity, const char* format, std::uint32_t value);

// Bytes before the first NUL.
std::size_t TextLength(const char* text);

}  // namespace tessarine
