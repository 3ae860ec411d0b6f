#include "runtime/memory_lock.h"

#include <cstdint>

namespace tessarine {

namespace {

// The commands hold some fifty pages at once (five buffers, 1887 rows and their
// array); the table has room for far more. When it is full, further pages are simply
// not locked. Open addressing with linear probing; a free slot has count 0.
constexpr std::size_t PageSlots = 4096;
constexpr std::size_t PageSlotLimit = PageSlots * 3 / 4;

std::uintptr_t slotPage[PageSlots];
std::uint32_t slotCount[PageSlots];
std::size_t slotsInUse = 0;

std::size_t HomeSlot(std::uintptr_t page) {
  return static_cast<std::size_t>((page * 0x9E3779B97F4A7C15ull) >> 52) & (PageSlots - 1);
}

std::size_t FindSlot(std::uintptr_t page) {
  std::size_t slot = HomeSlot(page);
  while (slotCount[slot] != 0 && slotPage[slot] != page) {
    slot = (slot + 1) & (PageSlots - 1);
  }
  return slot;
}

// Removes a slot and moves later entries of its probe run back, so that every entry
// stays reachable from its home slot.
void RemoveSlot(std::size_t hole) {
  --slotsInUse;
  std::size_t next = (hole + 1) & (PageSlots - 1);
  while (slotCount[next] != 0) {
    const std::size_t home = HomeSlot(slotPage[next]);
    // The entry may fill the hole when its home does not lie cyclically in (hole, next].
    const bool homeBetween = hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
    if (!homeBetween) {
      slotPage[hole] = slotPage[next];
      slotCount[hole] = slotCount[next];
      slotCount[next] = 0;
      hole = next;
    }
    next = (next + 1) & (PageSlots - 1);
  }
}

template <typename Step>
void ForEachPage(const void* block, std::size_t size, Step step) {
  if (block == nullptr || size == 0) {
    return;
  }
  const std::uintptr_t pageSize = PlatformPageSize();
  if (pageSize == 0) {
    return;
  }
  const auto first = reinterpret_cast<std::uintptr_t>(block) / pageSize;
  const auto last = (reinterpret_cast<std::uintptr_t>(block) + size - 1) / pageSize;
  for (std::uintptr_t page = first; page <= last; ++page) {
    step(page, pageSize);
  }
}

}  // namespace

void LockBlockPages(const void* block, std::size_t size) {
  ForEachPage(block, size, [](std::uintptr_t page, std::uintptr_t pageSize) {
    const std::size_t slot = FindSlot(page);
    if (slotCount[slot] != 0) {
      ++slotCount[slot];
      return;
    }
    if (slotsInUse >= PageSlotLimit) {
      return;
    }
    slotPage[slot] = page;
    slotCount[slot] = 1;
    ++slotsInUse;
    PlatformLockPages(reinterpret_cast<void*>(page * pageSize), pageSize);
  });
}

void UnlockBlockPages(const void* block, std::size_t size) {
  ForEachPage(block, size, [](std::uintptr_t page, std::uintptr_t pageSize) {
    const std::size_t slot = FindSlot(page);
    if (slotCount[slot] == 0) {
      return;  // never counted: the table was full when the block was locked
    }
    if (--slotCount[slot] == 0) {
      RemoveSlot(slot);
      PlatformUnlockPages(reinterpret_cast<void*>(page * pageSize), pageSize);
    }
  });
}

}  // namespace tessarine
