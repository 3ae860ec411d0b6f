// The messages sealed into the seed corpus, with the credentials they were sealed
// under. A Decrypt that authenticates can only have been handed one of these, so a
// target that sees an authenticated text checks it against this list.
#pragma once

#include <string>
#include <vector>

namespace tessarine::fuzz {

struct SeedMessage {
  std::string name;  // file name stem in the corpus
  std::string text;
  std::string password;
  std::string passCode;
};

const std::vector<SeedMessage>& SeedMessages();

// The armored text that Encrypt makes of the message under the fixed random platform.
std::string SealSeedMessage(const SeedMessage& message);

// True when text, password and passCode are those of one seed message.
bool IsSeedMessage(const std::string& text, const std::string& password, const std::string& passCode);

}  // namespace tessarine::fuzz
