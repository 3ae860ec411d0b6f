#include "runtime/heap_arena.h"

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/commands.h"
#include "resources/control_ids.h"
#include "runtime/heap.h"
#include "runtime/secure_fill.h"
#include "tests/support/heap_recorder.h"
#include "tests/support/memory_dialog.h"

namespace tessarine {
namespace {

// The system's own page steps, with every call counted and the lock's answer
// scripted when asked for.
struct PagesScript {
  bool mapFails = false;
  bool scriptLock = false;
  PageLockResult lockResult = PageLockResult::Locked;
  int maps = 0;
  int locks = 0;
  int unmaps = 0;
};
PagesScript script;

std::size_t CountedPageSize() { return SystemSecretPages().pageSize(); }
void* CountedMap(std::size_t length) {
  ++script.maps;
  return script.mapFails ? nullptr : SystemSecretPages().map(length);
}
PageLockResult CountedLock(void* start, std::size_t length) {
  ++script.locks;
  return script.scriptLock ? script.lockResult : SystemSecretPages().lock(start, length);
}
void CountedUnmap(void* start, std::size_t length) {
  ++script.unmaps;
  SystemSecretPages().unmap(start, length);
}
const SecretPagesPlatform countedPages = {CountedPageSize, CountedMap, CountedLock, CountedUnmap};

class HeapArena : public ::testing::Test {
 protected:
  void SetUp() override { script = PagesScript{}; }
};

bool AllBytesAre(const void* block, std::size_t size, std::uint8_t value) {
  const auto* bytes = static_cast<const std::uint8_t*>(block);
  for (std::size_t i = 0; i < size; ++i) {
    if (bytes[i] != value) return false;
  }
  return true;
}

TEST_F(HeapArena, SaysHowTheLockWentAndHandsOutBlocksWhateverItSays) {
  const struct {
    const char* what;
    bool mapFails;
    PageLockResult lock;
    SecretMemoryState state;
    std::size_t overflow;
  } cases[] = {
      {"locked", false, PageLockResult::Locked, SecretMemoryState::Locked, 0},
      {"the lock refused", false, PageLockResult::Refused, SecretMemoryState::MayReachSwap, 0},
      {"no lock on the platform", false, PageLockResult::Unsupported, SecretMemoryState::NothingToLock, 0},
      {"no region at all", true, PageLockResult::Locked, SecretMemoryState::MayReachSwap, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    script = PagesScript{c.mapFails, true, c.lock};
    ScopedHeapArena arena(64 * 1024, countedPages);
    EXPECT_EQ(arena.State(), c.state);
    test::HeapRecorder heap;
    auto* block = static_cast<std::uint8_t*>(HeapAllocateZeroed(300));
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(AllBytesAre(block, 300, 0));
    block[299] = 'x';
    WipeAndFree(block, 300);
    EXPECT_TRUE(heap.EveryWipedReleaseHoldsOnlyF());
    EXPECT_EQ(arena.OverflowBlocks(), c.overflow);
  }
}

// Blocks taken and given back in a shuffled order: each is aligned, zero-filled when
// taken, and keeps what was written into it until it goes back, whatever its
// neighbours do; a full arena hands out blocks of the process heap instead.
TEST_F(HeapArena, BlocksNeverOverlapAndKeepTheirBytes) {
  ScopedHeapArena arena(64 * 1024, SystemSecretPages());
  struct Live {
    std::uint8_t* block;
    std::size_t size;
    std::uint8_t mark;
  };
  std::vector<Live> live;
  std::mt19937 random(2024);
  for (int step = 0; step < 4000; ++step) {
    if (live.empty() || random() % 5 < 3) {
      const std::size_t size = random() % 3 == 0 ? 1 + random() % 9000 : 1 + random() % 48;
      auto* block = static_cast<std::uint8_t*>(HeapArenaTake(size));
      ASSERT_NE(block, nullptr);
      ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u) << step;
      ASSERT_TRUE(AllBytesAre(block, size, 0)) << step;
      const auto mark = static_cast<std::uint8_t>(1 + step % 250);
      SecureFill(block, mark, size);
      live.push_back({block, size, mark});
    } else {
      const std::size_t index = random() % live.size();
      const Live gone = live[index];
      ASSERT_TRUE(AllBytesAre(gone.block, gone.size, gone.mark)) << "a neighbour wrote into it, step " << step;
      HeapArenaGive(gone.block, gone.size);
      live.erase(live.begin() + static_cast<std::ptrdiff_t>(index));
    }
  }
  EXPECT_GT(arena.OverflowBlocks(), 0u) << "the sequence filled the arena at some point";
  EXPECT_LE(arena.PeakBytes(), 64u * 1024);
  for (const Live& block : live) {
    ASSERT_TRUE(AllBytesAre(block.block, block.size, block.mark));
    HeapArenaGive(block.block, block.size);
  }
}

// A command in an arena far too small for it still seals and opens, every block
// wiped, the rest of its blocks coming from the process heap; once the command has
// given everything back, the arena's room is whole again.
TEST_F(HeapArena, ACommandThatDoesNotFitStillRunsAndWipesEverything) {
  ScopedHeapArena arena(SystemSecretPages().pageSize(), SystemSecretPages());
  test::MemoryDialog dialog;
  dialog.Type(ID_PLAIN_TEXT, "Meet at the north gate.");
  {
    test::HeapRecorder heap;
    ASSERT_EQ(RunEncryptCommand(dialog), CommandResult::Done);
    ASSERT_EQ(RunDecryptCommand(dialog), CommandResult::Done);
    EXPECT_TRUE(heap.EverythingReleased());
    EXPECT_TRUE(heap.EveryWipedReleaseHoldsOnlyF());
  }
  EXPECT_EQ(dialog.Text(ID_PLAIN_TEXT), "Meet at the north gate.");
  EXPECT_GT(arena.OverflowBlocks(), 1000u);
  const std::size_t overflowBefore = arena.OverflowBlocks();
  const std::size_t nearlyAll = SystemSecretPages().pageSize() - 64;
  void* block = HeapArenaTake(nearlyAll);
  EXPECT_EQ(arena.OverflowBlocks(), overflowBefore) << "the arena is free again after the commands";
  HeapArenaGive(block, nearlyAll);
}

// The arena is mapped and locked once; the longest commands then fit in it and make
// no further call of the page steps, however many of them run.
TEST_F(HeapArena, TheLongestCommandsFitAndMakeNoPageCall) {
  ScopedHeapArena arena(HeapArenaSize, countedPages);
  EXPECT_EQ(script.maps, 1);
  EXPECT_EQ(script.locks, 1);
  const std::string longest(10000, 'x');
  for (int run = 0; run < 3; ++run) {
    test::MemoryDialog dialog;
    dialog.Type(ID_PLAIN_TEXT, longest);
    ASSERT_EQ(RunEncryptCommand(dialog), CommandResult::Done);
    dialog.Type(ID_PLAIN_TEXT, "");
    ASSERT_EQ(RunDecryptCommand(dialog), CommandResult::Done);
    ASSERT_EQ(dialog.Text(ID_PLAIN_TEXT), longest);
    dialog.Type(ID_ENCRYPTED_TEXT, std::string(30000, 'Q'));
    ASSERT_EQ(RunDecryptCommand(dialog), CommandResult::Altered);
  }
  EXPECT_EQ(script.maps, 1);
  EXPECT_EQ(script.locks, 1);
  EXPECT_EQ(script.unmaps, 0);
  EXPECT_EQ(arena.OverflowBlocks(), 0u) << "nothing came from the process heap";
  EXPECT_LT(arena.PeakBytes(), HeapArenaSize);
}

// A release that the arena did not hand out aborts the process: with its books wrong,
// it could hand one block out twice. The arena knows sizes in whole 16-byte granules.
// Each release is made in a child, on two neighbouring 64-byte blocks of an arena of
// its own; the right release lets the child end normally.
struct Release {
  const char* what;
  void (*give)(std::uint8_t* first, std::uint8_t* second);
};
constexpr std::size_t BlockSize = 64;

void ReleaseInChild(const Release& release) {
  ScopedHeapArena arena(SystemSecretPages().pageSize(), SystemSecretPages());
  auto* first = static_cast<std::uint8_t*>(HeapArenaTake(BlockSize));
  auto* second = static_cast<std::uint8_t*>(HeapArenaTake(BlockSize));
  if (first == nullptr || second == nullptr || arena.OverflowBlocks() != 0) std::_Exit(2);
  release.give(first, second);
  std::_Exit(0);
}

TEST(HeapArenaDeathTest, AbortsOnAReleaseItDidNotHandOut) {
#ifdef TESSARINE_TESTS_UNDER_EMULATOR
  // The emulator cannot run the test program again by itself, as the threadsafe style does.
  GTEST_FLAG_SET(death_test_style, "fast");
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
#endif
  const Release right = {"each block with its size", [](std::uint8_t* first, std::uint8_t* second) {
                           HeapArenaGive(second, BlockSize);
                           HeapArenaGive(first, BlockSize);
                         }};
  EXPECT_EXIT(ReleaseInChild(right), ::testing::ExitedWithCode(0), "") << right.what;
  const Release wrong[] = {
      {"given back twice",
       [](std::uint8_t* first, std::uint8_t*) {
         HeapArenaGive(first, BlockSize);
         HeapArenaGive(first, BlockSize);
       }},
      {"a granule short", [](std::uint8_t* first, std::uint8_t*) { HeapArenaGive(first, BlockSize - 16); }},
      {"into the next block", [](std::uint8_t* first, std::uint8_t*) { HeapArenaGive(first, 2 * BlockSize); }},
      {"into free granules", [](std::uint8_t*, std::uint8_t* second) { HeapArenaGive(second, BlockSize + 16); }},
      {"from inside a block", [](std::uint8_t* first, std::uint8_t*) { HeapArenaGive(first + 16, BlockSize - 16); }},
      {"off a granule", [](std::uint8_t* first, std::uint8_t*) { HeapArenaGive(first + 1, BlockSize - 1); }},
  };
  for (const Release& release : wrong) {
    EXPECT_DEATH(ReleaseInChild(release), "") << release.what;
  }
}

}  // namespace
}  // namespace tessarine
