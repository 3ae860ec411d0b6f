// What the fuzz targets share: invariant checks that abort, an in-memory dialog that
// counts every change of every box, a heap observer that checks every release as it
// happens, and a random platform with fixed, repeatable draws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <string>
#include <vector>

#include "app/dialog.h"
#include "crypto/random_source.h"
#include "runtime/heap.h"
#include "tests/support/memory_dialog.h"

namespace tessarine::fuzz {

// Aborts with the failed invariant, so that libFuzzer keeps the input as a finding.
[[noreturn]] void InvariantFailed(const char* what, const char* file, int line);

#define TESSARINE_REQUIRE(condition)                                   \
  do {                                                                 \
    if (!(condition)) {                                                \
      ::tessarine::fuzz::InvariantFailed(#condition, __FILE__, __LINE__); \
    }                                                                  \
  } while (false)

// Boxes are byte strings; ReplaceText counts as a change, Type does not. The unit
// tests' in-memory dialog, compiled here without GoogleTest.
using FuzzDialog = test::MemoryDialog;

// Installed for its lifetime. Every block released through WipeAndFree must hold
// only 0x46; the one block released without a wipe must be the block table's array
// of row references. Counts allocations and releases and finds blocks released
// twice or never.
class WipeChecker : public HeapObserver {
 public:
  WipeChecker() : guard_(*this) { live_.reserve(4096); }

  void OnAllocate(const void* block, std::size_t size) override;
  void OnRelease(const void* block, std::size_t size, bool wiped) override;

  std::size_t Allocations() const { return allocationSizes_.size(); }
  const std::vector<std::size_t>& AllocationSizes() const { return allocationSizes_; }
  std::size_t WipedReleases() const { return wipedReleases_; }
  std::size_t UnwipedReleases() const { return unwipedReleases_; }
  bool NothingLive() const { return live_.empty(); }

 private:
  ScopedHeapObserver guard_;
  std::unordered_map<const void*, std::size_t> live_;
  std::vector<std::size_t> allocationSizes_;
  std::size_t wipedReleases_ = 0;
  std::size_t unwipedReleases_ = 0;
};

// Checks the heap of one command run that passed its input checks: the five buffers
// of the given sizes, the array and the 1887 rows, all released, all wiped but the array.
// Decrypt also reads the paste into a copy of pasteCopy bytes (its length + 1),
// allocated last and wiped.
void RequireFullCleanUp(const WipeChecker& checker, const std::size_t (&bufferSizes)[5], std::size_t pasteCopy = 0);

inline constexpr std::size_t EncryptBufferSizes[5] = {10016, 30048, 40, 16, 40};
inline constexpr std::size_t DecryptBufferSizes[5] = {30048, 30048, 40, 16, 40};

// A random platform whose draws are a counter pattern, restarted by every guard:
// a sealing under it is the same every time.
class ScopedFixedRandom {
 public:
  ScopedFixedRandom();
  ScopedFixedRandom(const ScopedFixedRandom&) = delete;
  ScopedFixedRandom& operator=(const ScopedFixedRandom&) = delete;

 private:
  ScopedRandomPlatform guard_;
};

// The format of a check message with its "%u" replaced by the decimal length,
// built here without the program's formatter.
std::string ExpandCheckMessage(const char* format, std::uint32_t length);

// True when text is the check message of the Encrypt (encrypt = true) or Decrypt
// command for some counts: its bytes, or its bytes and characters.
bool IsCheckMessage(const std::string& text, bool encrypt);

}  // namespace tessarine::fuzz
