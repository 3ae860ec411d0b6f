/*
 * Supplies a random platform made of three plain functions that follow a script and count their
 * calls. Script and counters are shared by the whole file, since the functions carry no object of
 * their own. Install replaces both before the guard receives the platform, so each new
 * ScopedFakeRandom starts counting from zero.
 */
#include "tests/support/fake_random.h"

#include <cstring>

#include <gtest/gtest.h>

namespace tessarine::test {

namespace {

FakeRandomScript activeScript;
FakeRandomCalls calls;
constexpr std::uintptr_t FakeHandle = 0x5eed;

RandomAcquireResult FakeAcquire(std::uintptr_t* handle, bool newKeyset) {
  // Taken before the count goes up, so the first attempt reads acquireResults[0].
  const std::size_t attempt = static_cast<std::size_t>(calls.acquires);
  ++calls.acquires;
  calls.acquireNewKeyset.push_back(newKeyset);
  const RandomAcquireResult result =
      attempt < activeScript.acquireResults.size() ? activeScript.acquireResults[attempt] : RandomAcquireResult::Acquired;
  if (result == RandomAcquireResult::Acquired) {
    *handle = FakeHandle;
  }
  return result;
}

bool FakeFill(std::uintptr_t handle, std::uint8_t bytes[32]) {
  EXPECT_EQ(handle, FakeHandle);
  ++calls.fills;
  // With failingFill 2, the second fill returns false and leaves bytes untouched, while the first
  // and third succeed.
  if (activeScript.failingFill != 0 && static_cast<std::uint32_t>(calls.fills) == activeScript.failingFill) {
    return false;
  }
  if (activeScript.fixedBytes) {
    std::memcpy(bytes, activeScript.bytes, 32);
  } else {
    // A counter in the first four bytes keeps every fill, and so every value, distinct.
    const auto fill = static_cast<std::uint32_t>(calls.fills);
    // The counter is stored low byte first: fill 1 gives 01 00 00 00 04 05 up to 1f.
    for (int i = 0; i < 32; ++i) {
      bytes[i] = i < 4 ? static_cast<std::uint8_t>(fill >> (8 * i)) : static_cast<std::uint8_t>(i);
    }
  }
  return true;
}

void FakeRelease(std::uintptr_t handle) {
  EXPECT_EQ(handle, FakeHandle);
  ++calls.releases;
}

const RandomPlatform fakePlatform = {FakeAcquire, FakeFill, FakeRelease};

const RandomPlatform& Install(const FakeRandomScript& script) {
  activeScript = script;
  calls = FakeRandomCalls{};
  return fakePlatform;
}

}  // namespace

ScopedFakeRandom::ScopedFakeRandom(const FakeRandomScript& script) : guard_(Install(script)) {}

ScopedFakeRandom::~ScopedFakeRandom() = default;

const FakeRandomCalls& ScopedFakeRandom::Calls() const { return calls; }

}  // namespace tessarine::test
