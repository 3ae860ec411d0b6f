#include "runtime/heap.h"

#include <cstdlib>

#include "runtime/memory_lock.h"
#include "runtime/secure_fill.h"

namespace tessarine {

namespace {

HeapObserver* installedObserver = nullptr;

}  // namespace

void* HeapAllocateZeroed(std::size_t size) {
  if (installedObserver != nullptr && !installedObserver->AllowAllocation(size)) {
    return nullptr;
  }
  void* block = std::calloc(1, size == 0 ? 1 : size);
  if (block != nullptr) {
    // calloc may hand out pages it knows are zero; the command relies on every byte.
    SecureFill(block, 0, size);
    LockBlockPages(block, size);
    if (installedObserver != nullptr) {
      installedObserver->OnAllocate(block, size);
    }
  }
  return block;
}

void WipeAndFree(void* block, std::size_t size) {
  if (block == nullptr) {
    return;
  }
  SecureFill(block, WipeByte, size);
  if (installedObserver != nullptr) {
    installedObserver->OnRelease(block, size, true);
  }
  UnlockBlockPages(block, size);
  std::free(block);
}

void HeapFree(void* block, std::size_t size) {
  if (block == nullptr) {
    return;
  }
  if (installedObserver != nullptr) {
    installedObserver->OnRelease(block, size, false);
  }
  UnlockBlockPages(block, size);
  std::free(block);
}

ScopedHeapObserver::ScopedHeapObserver(HeapObserver& observer) : previous_(installedObserver) {
  installedObserver = &observer;
}

ScopedHeapObserver::~ScopedHeapObserver() { installedObserver = previous_; }

}  // namespace tessarine
