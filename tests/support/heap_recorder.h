// Records every allocation and release of the heap layer, with each block's bytes
// as they stood just before release; can refuse the k-th allocation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/heap.h"

namespace tessarine::test {

struct HeapEvent {
  const void* block;
  std::size_t size;
  bool wiped;                       // released through WipeAndFree
  std::vector<std::uint8_t> bytes;  // releases only
};

class HeapRecorder : public HeapObserver {
 public:
  HeapRecorder() : guard_(*this) {}

  // 1-based: the failIndex-th allocation from now fails; 0 fails none.
  void FailAllocation(std::size_t failIndex) { failIndex_ = failIndex; }

  bool AllowAllocation(std::size_t size) override;
  void OnAllocate(const void* block, std::size_t size) override;
  void OnRelease(const void* block, std::size_t size, bool wiped) override;

  const std::vector<HeapEvent>& Allocations() const { return allocations_; }
  const std::vector<HeapEvent>& Releases() const { return releases_; }
  std::size_t AllocationAttempts() const { return attempts_; }

  // True when every released block was wiped and holds only 0x46, except blocks
  // released unwiped (the block table's array), which are allowed as they are.
  ::testing::AssertionResult EveryWipedReleaseHoldsOnlyF() const;
  // True when every allocation was released exactly once.
  ::testing::AssertionResult EverythingReleased() const;

 private:
  ScopedHeapObserver guard_;
  std::vector<HeapEvent> allocations_;
  std::vector<HeapEvent> releases_;
  std::size_t attempts_ = 0;
  std::size_t failIndex_ = 0;
};

}  // namespace tessarine::test
