// How the targets that type credentials split their input: a selector byte for the
// Password length, one for the PassCode length, the Password, the PassCode, and the
// rest. Most selector values give a length that passes the checks; the top sixteen
// give the lengths around them that fail.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tessarine::fuzz {

struct CredentialSplit {
  std::string password;
  std::string passCode;
  const std::uint8_t* rest;
  std::size_t restSize;
};

inline constexpr std::uint8_t FailingLengthSelectors = 0xf0;

inline std::size_t PasswordLengthOf(std::uint8_t selector) {
  return selector < FailingLengthSelectors ? 8 + selector % 15 : (selector - FailingLengthSelectors) * 2u;
}

inline std::size_t PassCodeLengthOf(std::uint8_t selector) {
  return selector < FailingLengthSelectors ? 4 : selector - FailingLengthSelectors;
}

// The selector that gives a valid length (8 to 22, or 4) back.
inline std::uint8_t PasswordSelectorFor(std::size_t length) { return static_cast<std::uint8_t>(length - 8); }
inline std::uint8_t PassCodeSelectorFor() { return 0; }

inline CredentialSplit SplitCredentials(const std::uint8_t* data, std::size_t size) {
  CredentialSplit split{{}, {}, data, 0};
  if (size < 2) {
    split.rest = data + size;
    return split;
  }
  std::size_t at = 2;
  const auto take = [&](std::size_t length) {
    const std::size_t n = length < size - at ? length : size - at;
    std::string taken(reinterpret_cast<const char*>(data + at), n);
    at += n;
    return taken;
  };
  split.password = take(PasswordLengthOf(data[0]));
  split.passCode = take(PassCodeLengthOf(data[1]));
  split.rest = data + at;
  split.restSize = size - at;
  return split;
}

}  // namespace tessarine::fuzz
