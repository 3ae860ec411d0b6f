/*
 * Passes allocations and releases on to the arena, with at most one observer active at a time that
 * can refuse an allocation or watch a release.
 */
#include "runtime/heap.h"

#include "runtime/heap_arena.h"
#include "runtime/secure_fill.h"

namespace tessarine {

namespace {

HeapObserver* installedObserver = nullptr;

}  // namespace

void* HeapAllocateZeroed(std::size_t size) {
  if (installedObserver != nullptr && !installedObserver->AllowAllocation(size)) {
    return nullptr;
  }
  void* block = HeapArenaTake(size);
  if (block != nullptr && installedObserver != nullptr) {
    installedObserver->OnAllocate(block, size);
  }
  return block;
}

void WipeAndFree(void* block, std::size_t size) {
  if (block == nullptr) {
    return;
  }
  // The fill comes before OnRelease, so the observer sees the wiped bytes, and before the arena
  // can hand the block out again.
  SecureFill(block, WipeByte, size);
  if (installedObserver != nullptr) {
    installedObserver->OnRelease(block, size, true);
  }
  HeapArenaGive(block, size);
}

void HeapFree(void* block, std::size_t size) {
  if (block == nullptr) {
    return;
  }
  if (installedObserver != nullptr) {
    installedObserver->OnRelease(block, size, false);
  }
  HeapArenaGive(block, size);
}

// The old observer is saved before it is replaced; nested guards must therefore end in reverse
// order.
ScopedHeapObserver::ScopedHeapObserver(HeapObserver& observer) : previous_(installedObserver) {
  installedObserver = &observer;
}

ScopedHeapObserver::~ScopedHeapObserver() { installedObserver = previous_; }

}  // namespace tessarine
