/*
 * Logs the heap layer's allocations and releases as they are reported, then judges the log on
 * request. The two checks read only the recorded events, so they can run after the blocks
 * themselves are gone.
 */
#include "tests/support/heap_recorder.h"

#include <algorithm>
#include <map>

namespace tessarine::test {

bool HeapRecorder::AllowAllocation(std::size_t) {
  ++attempts_;
  // Refused attempts are counted too: with failIndex_ 3 the third attempt is refused and the
  // fourth passes.
  return failIndex_ == 0 || attempts_ != failIndex_;
}

void HeapRecorder::OnAllocate(const void* block, std::size_t size) {
  allocations_.push_back({block, size, false, {}});
}

void HeapRecorder::OnRelease(const void* block, std::size_t size, bool wiped) {
  const auto* bytes = static_cast<const std::uint8_t*>(block);
  // The bytes are copied now because the block may not be read once it has been released.
  releases_.push_back({block, size, wiped, std::vector<std::uint8_t>(bytes, bytes + size)});
}

::testing::AssertionResult HeapRecorder::EveryWipedReleaseHoldsOnlyF() const {
  for (std::size_t i = 0; i < releases_.size(); ++i) {
    const HeapEvent& release = releases_[i];
    if (!release.wiped) continue;
    const auto stray = std::find_if(release.bytes.begin(), release.bytes.end(),
                                    [](std::uint8_t b) { return b != 0x46; });
    if (stray != release.bytes.end()) {
      return ::testing::AssertionFailure() << "release " << i << " (" << release.size << " bytes) holds 0x" << std::hex
                                           << int(*stray) << " at offset " << std::dec
                                           << (stray - release.bytes.begin());
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult HeapRecorder::EverythingReleased() const {
  // The heap may reuse an address, so the counts are netted per address: two allocations and two
  // releases give 0, a leak gives 1, and a double release gives -1.
  std::map<const void*, int> live;
  for (const auto& allocation : allocations_) ++live[allocation.block];
  for (const auto& release : releases_) --live[release.block];
  for (const auto& [block, count] : live) {
    if (count != 0) {
      return ::testing::AssertionFailure() << "block " << block << " allocated and released unevenly (" << count
                                           << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace tessarine::test
