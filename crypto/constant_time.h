// Comparison of secret-dependent bytes without branches or early exit.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tessarine {

// 0 when the length bytes of a and b are equal, 1 otherwise. Reads every byte of
// both and takes no branch on their values.
std::uint32_t ConstantTimeDiffer(const std::uint8_t* a, const std::uint8_t* b, std::size_t length);

}  // namespace tessarine
