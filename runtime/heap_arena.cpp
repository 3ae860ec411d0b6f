#include "runtime/heap_arena.h"

#include <cstdint>
#include <cstdlib>

#include "runtime/secure_fill.h"

// Under AddressSanitizer the arena's free room and a granule behind every block are
// poisoned, so that a sanitized build reports an access past a block's end or after
// its release, as it does on the process heap.
#if defined(__SANITIZE_ADDRESS__)
#define TESSARINE_POISON_ARENA 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESSARINE_POISON_ARENA 1
#endif
#endif
#if defined(TESSARINE_POISON_ARENA)
#include <sanitizer/asan_interface.h>
#endif

namespace tessarine {

namespace {

#if defined(TESSARINE_POISON_ARENA)
// The extra granule is counted in each block's run but never unpoisoned, so neighbouring blocks do
// not touch.
constexpr std::size_t RedZoneGranules = 1;
void Poison(const void* start, std::size_t length) { ASAN_POISON_MEMORY_REGION(start, length); }
void Unpoison(const void* start, std::size_t length) { ASAN_UNPOISON_MEMORY_REGION(start, length); }
#else
constexpr std::size_t RedZoneGranules = 0;
void Poison(const void*, std::size_t) {}
void Unpoison(const void*, std::size_t) {}
#endif

// Blocks are whole granules, so every block is aligned as malloc's are.
constexpr std::size_t Granule = 16;
constexpr std::size_t GranulesPerWord = 64;
constexpr std::uint64_t AllUsed = ~std::uint64_t{0};

struct Arena {
  std::uint8_t* start;   // nullptr when the region could not be mapped
  std::size_t size;      // bytes, whole pages
  std::size_t granules;  // a multiple of 64: a page holds at least 256
  std::uint64_t* used;   // one bit per granule; kept outside the region, so that a
                         // write past a block cannot reach it
  std::uint64_t* starts; // one bit per granule: the first of each block handed out
                         // write past a block cannot reach it
  std::size_t cursor;    // where the search for the next block starts
  std::size_t granulesInUse;
  std::size_t peakGranules;
  // Blocks that came from malloc instead; the count does not go down when they are freed.
  std::size_t overflowBlocks;
  SecretMemoryState state;
  const SecretPagesPlatform* platform;
  Arena* previous;
};

std::uint64_t processBitmap[HeapArenaSize / Granule / GranulesPerWord];
std::uint64_t processStarts[HeapArenaSize / Granule / GranulesPerWord];
Arena processArena;
bool processArenaStarted = false;
Arena* currentArena = nullptr;

std::size_t RoundUp(std::size_t value, std::size_t unit) { return (value + unit - 1) / unit * unit; }

// A size of 0 still takes a granule, so each block has its own address. A size of 40 rounds up to
// 48 and takes 3 granules, plus the red zone if there is one.
std::size_t GranulesFor(std::size_t size) { return (size == 0 ? 1 : RoundUp(size, Granule) / Granule) + RedZoneGranules; }

void SetUp(Arena& arena, std::size_t size, const SecretPagesPlatform& platform, std::uint64_t* bitmap,
           std::uint64_t* starts) {
  arena = Arena{};
  arena.platform = &platform;
  arena.size = RoundUp(size, platform.pageSize());
  arena.start = static_cast<std::uint8_t*>(platform.map(arena.size));
  arena.used = bitmap;
  arena.starts = starts;
  if (arena.start == nullptr || bitmap == nullptr || starts == nullptr) {
    arena.state = SecretMemoryState::MayReachSwap;
    return;
  }
  arena.granules = arena.size / Granule;
  Poison(arena.start, arena.size);
  switch (platform.lock(arena.start, arena.size)) {
    case PageLockResult::Locked:
      arena.state = SecretMemoryState::Locked;
      break;
    case PageLockResult::Refused:
      arena.state = SecretMemoryState::MayReachSwap;
      break;
    case PageLockResult::Unsupported:
      arena.state = SecretMemoryState::NothingToLock;
      break;
  }
}

bool IsUsed(const Arena& arena, std::size_t granule) {
  return (arena.used[granule / GranulesPerWord] >> (granule % GranulesPerWord)) & 1;
}

bool IsStart(const Arena& arena, std::size_t granule) {
  return (arena.starts[granule / GranulesPerWord] >> (granule % GranulesPerWord)) & 1;
}

void MarkStart(Arena& arena, std::size_t granule, bool start) {
  const std::uint64_t bit = std::uint64_t{1} << (granule % GranulesPerWord);
  std::uint64_t& word = arena.starts[granule / GranulesPerWord];
  word = start ? (word | bit) : (word & ~bit);
}

// The first run of count free granules at or after from, or granules when none.
std::size_t FindRun(const Arena& arena, std::size_t from, std::size_t count) {
  // A run may begin in one word and continue in the next. On a word boundary, a wholly free or
  // wholly used word is handled in one step; otherwise the search goes bit by bit. Since granules
  // is a multiple of 64, a whole-word step cannot pass the end.
  std::size_t run = 0;
  std::size_t runStart = from;
  for (std::size_t g = from; g < arena.granules && run < count;) {
    const std::uint64_t word = arena.used[g / GranulesPerWord];
    if (g % GranulesPerWord == 0 && (word == 0 || word == AllUsed)) {
      if (word == AllUsed) {
        run = 0;
      } else {
        runStart = run == 0 ? g : runStart;
        run += GranulesPerWord;
      }
      g += GranulesPerWord;
      continue;
    }
    if (IsUsed(arena, g)) {
      run = 0;
    } else {
      runStart = run == 0 ? g : runStart;
      ++run;
    }
    ++g;
  }
  return run >= count ? runStart : arena.granules;
}

// Works word by word: first 60 with count 10 sets the top 4 bits of word 0, then the low 6 bits of
// word 1.
void MarkRun(Arena& arena, std::size_t first, std::size_t count, bool used) {
  while (count > 0) {
    const std::size_t bit = first % GranulesPerWord;
    const std::size_t take = count < GranulesPerWord - bit ? count : GranulesPerWord - bit;
    // A full word needs its own case, because shifting a 64-bit value by 64 is undefined.
    const std::uint64_t mask = (take == GranulesPerWord ? AllUsed : ((std::uint64_t{1} << take) - 1)) << bit;
    std::uint64_t& word = arena.used[first / GranulesPerWord];
    word = used ? (word | mask) : (word & ~mask);
    first += take;
    count -= take;
  }
}

void* TakeFrom(Arena& arena, std::size_t size) {
  const std::size_t count = GranulesFor(size);
  if (arena.start == nullptr || count > arena.granules) {
    return nullptr;
  }
  std::size_t first = FindRun(arena, arena.cursor, count);
  if (first == arena.granules && arena.cursor != 0) {
    first = FindRun(arena, 0, count);
  }
  if (first == arena.granules) {
    return nullptr;
  }
  MarkRun(arena, first, count, true);
  MarkStart(arena, first, true);
  arena.cursor = first + count == arena.granules ? 0 : first + count;
  arena.granulesInUse += count;
  arena.peakGranules = arena.granulesInUse > arena.peakGranules ? arena.granulesInUse : arena.peakGranules;
  std::uint8_t* block = arena.start + first * Granule;
  Unpoison(block, size);
  return block;
}

Arena* ArenaHolding(const void* block) {
  const auto* byte = static_cast<const std::uint8_t*>(block);
  // Walking the whole stack lets a block taken before a scoped arena was installed go back to the
  // arena it came from.
  for (Arena* arena = currentArena; arena != nullptr; arena = arena->previous) {
    if (arena->start != nullptr && byte >= arena->start && byte < arena->start + arena->size) {
      return arena;
    }
  }
  return nullptr;
}

// Whether count granules from first are exactly one block in use: its first granule
// starts it, none after starts another, and the granule past them is not its too.
bool IsBlockInUse(const Arena& arena, std::size_t first, std::size_t count) {
  if (first + count > arena.granules || !IsStart(arena, first)) {
    return false;
  }
  for (std::size_t g = first; g < first + count; ++g) {
    if (!IsUsed(arena, g) || (g != first && IsStart(arena, g))) {
      return false;
    }
  }
  const std::size_t next = first + count;
  return next == arena.granules || !IsUsed(arena, next) || IsStart(arena, next);
}

void GiveTo(Arena& arena, void* block, std::size_t size) {
  const auto offset = static_cast<std::size_t>(static_cast<std::uint8_t*>(block) - arena.start);
  const std::size_t first = offset / Granule;
  const std::size_t count = GranulesFor(size);
  // Not a block as this arena handed it out: given back twice, with another size, or
  // from inside a block. The arena's books no longer say what is in use, and a block
  // could be handed out twice: stop here, as a corrupted heap does.
  if (offset % Granule != 0 || !IsBlockInUse(arena, first, count)) {
    std::abort();
  }
  MarkStart(arena, first, false);
  MarkRun(arena, first, count, false);
  Poison(block, count * Granule);
  arena.granulesInUse -= count;
  if (arena.granulesInUse == 0) {
    arena.cursor = 0;
  }
}

}  // namespace

SecretMemoryState StartHeapArena() {
  if (!processArenaStarted) {
    processArenaStarted = true;
    SetUp(processArena, HeapArenaSize, SystemSecretPages(), processBitmap, processStarts);
    processArena.previous = currentArena;
    currentArena = &processArena;
  }
  return processArena.state;
}

void* HeapArenaTake(std::size_t size) {
  StartHeapArena();
  void* block = TakeFrom(*currentArena, size);
  if (block == nullptr) {
    block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) {
      return nullptr;
    }
    ++currentArena->overflowBlocks;
  }
  // Needed for both sources: malloc does not clear its memory, and a reused arena block still
  // holds what it had at release, such as the wipe bytes.
  SecureFill(block, 0, size);
  return block;
}

void HeapArenaGive(void* block, std::size_t size) {
  if (block == nullptr) {
    return;
  }
  Arena* arena = ArenaHolding(block);
  if (arena != nullptr) {
    GiveTo(*arena, block, size);
  } else {
    std::free(block);
  }
}

ScopedHeapArena::ScopedHeapArena(std::size_t size, const SecretPagesPlatform& platform) {
  StartHeapArena();
  auto* arena = static_cast<Arena*>(std::calloc(1, sizeof(Arena)));
  const std::size_t words = RoundUp(size, platform.pageSize()) / Granule / GranulesPerWord;
  SetUp(*arena, size, platform, static_cast<std::uint64_t*>(std::calloc(words, sizeof(std::uint64_t))),
        static_cast<std::uint64_t*>(std::calloc(words, sizeof(std::uint64_t))));
  arena->previous = currentArena;
  currentArena = arena;
  arena_ = arena;
}

ScopedHeapArena::~ScopedHeapArena() {
  auto* arena = static_cast<Arena*>(arena_);
  currentArena = arena->previous;
  if (arena->start != nullptr) {
    Unpoison(arena->start, arena->size);
    arena->platform->unmap(arena->start, arena->size);
  }
  std::free(arena->used);
  std::free(arena->starts);
  std::free(arena);
}

SecretMemoryState ScopedHeapArena::State() const { return static_cast<const Arena*>(arena_)->state; }

std::size_t ScopedHeapArena::OverflowBlocks() const { return static_cast<const Arena*>(arena_)->overflowBlocks; }

// Counts whole granules, red zones included, but not the blocks that overflowed to malloc.
std::size_t ScopedHeapArena::PeakBytes() const { return static_cast<const Arena*>(arena_)->peakGranules * Granule; }

}  // namespace tessarine
