// A block sealed by the core itself, for tests that open it elsewhere: the Encrypt
// command on an in-memory dialog.
#pragma once

#include <string>

namespace tessarine::test {

// The armored text that the Encrypt command makes of text under the given Password and
// PassCode; a command that does not finish fails the calling test.
std::string SealedByTheCore(const std::string& text, const std::string& password, const std::string& passCode);

}  // namespace tessarine::test
