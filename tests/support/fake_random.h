// Scripted random platforms for the tests: acquisition results, a failing k-th
// draw, fixed bytes; and a count of the platform calls made.
#pragma once

#include <cstdint>
#include <vector>

#include "crypto/random_source.h"

namespace tessarine::test {

struct FakeRandomScript {
  // Results of successive acquisition attempts; past the end, Acquired.
  std::vector<RandomAcquireResult> acquireResults;
  // 1-based index of the fill that fails; 0 fails none.
  std::uint32_t failingFill = 0;
  // When set, every fill yields these 32 bytes; otherwise each fill differs from all others.
  bool fixedBytes = false;
  std::uint8_t bytes[32] = {};
};

struct FakeRandomCalls {
  int acquires = 0;
  std::vector<bool> acquireNewKeyset;
  int fills = 0;
  int releases = 0;
};

// Installs the scripted platform for its lifetime and counts the calls.
class ScopedFakeRandom {
 public:
  explicit ScopedFakeRandom(const FakeRandomScript& script);
  ~ScopedFakeRandom();
  const FakeRandomCalls& Calls() const;

 private:
  ScopedRandomPlatform guard_;
};

}  // namespace tessarine::test
