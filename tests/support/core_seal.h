// A block sealed by the core itself, for tests that open it elsewhere: the Encrypt
// command on an in-memory dialog.
#pragma once

#include <string>

namespace tessarine::test {

// The armored text that the Encrypt command makes of text under the given Password and
// PassCode; a command that does not finish fails the calling test.
std::string SealedByTheCore(const std::string& text, const std::string& password, const std::string& passCode);

// The armored text sealed by the layers themselves under exactly the given Password
// and PassCode bytes, as a sealer that takes its credentials' bytes as they are (an
// 8-bit Windows, an earlier build) writes it; fixed random values.
std::string SealedUnderBytes(const std::string& text, const std::string& password, const std::string& passCode);

}  // namespace tessarine::test
