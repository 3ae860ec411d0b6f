// A block sealed by the layers themselves under exactly the given credential bytes,
// whatever reading of a typed credential the commands make: the programs run under
// valgrind use it to reach Decrypt's first and second reading alike.
#pragma once

#include <string>

namespace tessarine::test {

// The armored text of text (at most 10000 bytes) sealed under these bytes of the
// Password and PassCode with the system's random source.
std::string SealedUnder(const std::string& text, const char* password, const char* passCode);

}  // namespace tessarine::test
