#include "runtime/secure_fill.h"

#include <cstring>

namespace tessarine {

namespace {

// Read through a volatile object at every call, so the compiler cannot know that
// the callee is memset and drop a fill whose bytes are not read again.
void* (*volatile fillFunction)(void*, int, std::size_t) = std::memset;

}  // namespace

void SecureFill(void* destination, std::uint8_t value, std::size_t length) {
  if (length == 0) {
    return;
  }
  fillFunction(destination, value, length);
  // The barrier tells the compiler that the filled memory may be read.
  __asm__ __volatile__("" : : "r"(destination) : "memory");
}

}  // namespace tessarine
