// The heap of the commands: every command buffer and every block-table row comes
// from HeapAllocateZeroed and goes back through WipeAndFree. The blocks live in the
// locked arena of heap_arena.h.
#pragma once

#include <cstddef>

namespace tessarine {

// A zero-filled block of size bytes, or nullptr when there is no room (or an
// installed observer refuses it).
void* HeapAllocateZeroed(std::size_t size);

// Fills all size bytes with WipeByte (0x46), then releases the block. nullptr is ignored.
void WipeAndFree(void* block, std::size_t size);

// Releases a block that holds nothing worth wiping (the block table's array of row
// references). nullptr is ignored.
void HeapFree(void* block, std::size_t size);

// Test seam: sees every allocation and every release of this heap layer.
class HeapObserver {
 public:
  virtual ~HeapObserver() = default;
  // Called before an allocation; returning false makes it fail.
  virtual bool AllowAllocation(std::size_t size) {
    (void)size;
    return true;
  }
  virtual void OnAllocate(const void* block, std::size_t size) {
    (void)block;
    (void)size;
  }
  // The block's bytes as they stand just before they go back to the heap.
  virtual void OnRelease(const void* block, std::size_t size, bool wiped) = 0;
};

// Installs an observer for the guard's lifetime and restores the previous one.
class ScopedHeapObserver {
 public:
  explicit ScopedHeapObserver(HeapObserver& observer);
  ~ScopedHeapObserver();
  ScopedHeapObserver(const ScopedHeapObserver&) = delete;
  ScopedHeapObserver& operator=(const ScopedHeapObserver&) = delete;

 private:
  HeapObserver* previous_;
};

}  // namespace tessarine
