// The one routine that fills secret memory.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tessarine {

// The byte that every released buffer holds ('F').
inline constexpr std::uint8_t WipeByte = 0x46;

// Writes value over length bytes at destination. The stores survive optimisation:
// they go through a volatile function pointer and a compiler barrier, so a fill
// right before a release or a return is never removed.
void SecureFill(void* destination, std::uint8_t value, std::size_t length);

// Zeroes key material.
inline void SecureZero(void* destination, std::size_t length) { SecureFill(destination, 0, length); }

}  // namespace tessarine
