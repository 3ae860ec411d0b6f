#include "crypto/constant_time.h"

namespace tessarine {

std::uint32_t ConstantTimeDiffer(const std::uint8_t* a, const std::uint8_t* b, std::size_t length) {
  std::uint32_t difference = 0;
  for (std::size_t i = 0; i < length; ++i) {
    difference |= static_cast<std::uint32_t>(a[i] ^ b[i]);
  }
  // Fold to 0 or 1 without a comparison: (difference - 1) has its top bit set only
  // when difference was 0 (difference is at most 0xff).
  return 1u & ~((difference - 1u) >> 31);
}

}  // namespace tessarine
