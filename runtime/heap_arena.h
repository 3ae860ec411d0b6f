// The one region of locked memory that the heap hands its blocks out of. It is mapped,
// guarded and locked once, at start-up; blocks are then taken and given back inside
// it with no system call. A block that does not fit comes from the process heap
// instead: still zero-filled when taken and wiped by the heap when given back, but
// not locked (only a text far beyond the commands' limits gets there).
//
// One thread: like the commands, the arena takes no lock of its own.
#pragma once

#include <cstddef>

#include "runtime/memory_lock.h"

namespace tessarine {

// Room for the longest command with its random pool: both 30048-byte buffers, the
// three small ones, the block table's array and its 1887 rows, 32 KiB of generator
// bytes, and the front ends' own copies of a text, credentials and result.
inline constexpr std::size_t HeapArenaSize = 1024 * 1024;

enum class SecretMemoryState {
  Locked,        // every block of the arena stays out of swap and core dumps
  MayReachSwap,  // the system refused the lock: the blocks may be written to swap
  NothingToLock, // the platform has no swap or dump of its own (the web page)
};

// What a front end says on its standard error when the state is MayReachSwap.
inline constexpr char SecretMemorySwapWarning[] =
    "warning: memory for the Password, the PassCode and the texts could not be locked "
    "(see RLIMIT_MEMLOCK); they may be written to swap";

// Sets the arena up on its first call (the heap calls it on its first block
// otherwise) and tells how it stands. A front end calls it at start-up and says
// SecretMemorySwapWarning once when the answer is MayReachSwap.
SecretMemoryState StartHeapArena();

// A zero-filled block of size bytes (at least one), 16-byte aligned, or nullptr when
// neither the arena nor the process heap has room.
void* HeapArenaTake(std::size_t size);

// Takes back a block of HeapArenaTake with the size it was taken with. Its bytes are
// left as they are: the caller wipes first. nullptr is ignored. A block of the arena
// that it does not hold as handed out (given back twice, with another size, or a
// pointer inside a block) aborts the process.
void HeapArenaGive(void* block, std::size_t size);

// Test seam: for the guard's lifetime, blocks come from an arena of its own of the
// given size (rounded up to whole pages) on the given platform steps. Blocks taken
// before it may still be given back while it stands.
class ScopedHeapArena {
 public:
  ScopedHeapArena(std::size_t size, const SecretPagesPlatform& platform);
  ~ScopedHeapArena();
  ScopedHeapArena(const ScopedHeapArena&) = delete;
  ScopedHeapArena& operator=(const ScopedHeapArena&) = delete;

  SecretMemoryState State() const;
  // Blocks taken from the process heap because the arena had no room.
  std::size_t OverflowBlocks() const;
  // The most bytes (in whole 16-byte granules) in use at once.
  std::size_t PeakBytes() const;

 private:
  void* arena_;
};

}  // namespace tessarine
