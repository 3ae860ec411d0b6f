// The heap's arena is locked and out of core dumps from its set-up on, as the kernel
// reports it in /proc/self/smaps, and lies between two guard pages. Linux only.
#if defined(__linux__)

#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/commands.h"
#include "envelope/block_table.h"
#include "resources/control_ids.h"
#include "runtime/heap.h"
#include "runtime/heap_arena.h"
#include "tests/support/memory_dialog.h"

namespace tessarine {
namespace {

// The VmFlags of the mapping that holds address ("lo" locked, "dd" not dumped).
std::vector<std::string> FlagsAt(const void* address) {
  const auto where = reinterpret_cast<std::uintptr_t>(address);
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  while (std::getline(smaps, line)) {
    std::uintptr_t start = 0, end = 0;
    char dash = 0;
    std::istringstream header(line);
    if (header >> std::hex >> start >> dash >> end && dash == '-') {
      inside = start <= where && where < end;
      continue;
    }
    if (inside && line.rfind("VmFlags:", 0) == 0) {
      std::istringstream flags(line.substr(8));
      std::vector<std::string> result;
      for (std::string flag; flags >> flag;) result.push_back(flag);
      return result;
    }
  }
  return {};
}

bool Has(const std::vector<std::string>& flags, const char* flag) {
  for (const std::string& f : flags) {
    if (f == flag) return true;
  }
  return false;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool LockIsIgnored = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool LockIsIgnored = true;
#else
constexpr bool LockIsIgnored = false;
#endif
#else
constexpr bool LockIsIgnored = false;
#endif

// Whether this process may lock the arena (root, or a lock limit that allows it).
// AddressSanitizer turns mlock into a call that does nothing.
bool MayLock() {
  if (LockIsIgnored) return false;
  rlimit limit{};
  return geteuid() == 0 || (getrlimit(RLIMIT_MEMLOCK, &limit) == 0 && limit.rlim_cur >= 2 * HeapArenaSize);
}

// Whether the system shows MADV_DONTDUMP where it applies it: qemu-user (the arm64
// tests) accepts the call and applies nothing, so there the dump flag is not checked.
bool DumpExclusionShows() {
  static const bool shows = [] {
    const long page = sysconf(_SC_PAGESIZE);
    void* probe = mmap(nullptr, static_cast<std::size_t>(page), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                       -1, 0);
    if (probe == MAP_FAILED) return true;
    const bool shown = madvise(probe, static_cast<std::size_t>(page), MADV_DONTDUMP) == 0 && Has(FlagsAt(probe), "dd");
    munmap(probe, static_cast<std::size_t>(page));
    if (!shown) std::printf("note: this system does not apply MADV_DONTDUMP (an emulator): dump flags unchecked\n");
    return shown;
  }();
  return shows;
}

// Sees the pages of every command buffer and of the first rows as they are handed out.
class LockWatcher : public HeapObserver {
 public:
  void OnAllocate(const void* block, std::size_t size) override {
    if (size == BlockRowSize && rowsSeen_++ >= 3) return;
    const auto flags = FlagsAt(block);
    seen_.push_back({size, Has(flags, "dd"), Has(flags, "lo")});
  }
  void OnRelease(const void*, std::size_t, bool) override {}

  struct Seen {
    std::size_t size;
    bool notDumped;
    bool locked;
  };
  std::vector<Seen> seen_;
  int rowsSeen_ = 0;
};

TEST(MemoryLock, EveryBlockOfBothCommandsStaysLockedAndNotDumped) {
  if (MayLock()) {
    EXPECT_EQ(StartHeapArena(), SecretMemoryState::Locked);
  }
  test::MemoryDialog dialog;
  dialog.Type(ID_PLAIN_TEXT, "Meet at the north gate.");
  LockWatcher watcher;
  {
    ScopedHeapObserver guard(watcher);
    ASSERT_EQ(RunEncryptCommand(dialog), CommandResult::Done);
    ASSERT_EQ(RunDecryptCommand(dialog), CommandResult::Done);
  }
  EXPECT_EQ(dialog.Text(ID_PLAIN_TEXT), "Meet at the north gate.");
  ASSERT_GE(watcher.seen_.size(), 12u);
  for (const auto& seen : watcher.seen_) {
    if (DumpExclusionShows()) {
      EXPECT_TRUE(seen.notDumped) << seen.size << "-byte block";
    }
    if (MayLock()) {
      EXPECT_TRUE(seen.locked) << seen.size << "-byte block";
    }
  }
}

// The arena's last byte is followed by a guard page, its first preceded by one: from
// the first block of an arena of one page, a write one byte before it or at the
// arena's end faults. (A write past a block's end that stays inside the arena is not
// theirs to catch.)
TEST(MemoryLockDeathTest, AWritePastEitherEndOfTheArenaFaults) {
#ifdef TESSARINE_TESTS_UNDER_EMULATOR
  // The emulator cannot run the test program again by itself, as the threadsafe style does.
  GTEST_FLAG_SET(death_test_style, "fast");
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
#endif
  const std::size_t page = SystemSecretPages().pageSize();
  const auto writeAt = [page](std::ptrdiff_t offset) {
    ScopedHeapArena arena(page, SystemSecretPages());
    const std::size_t size = page - 64;
    auto* block = static_cast<volatile std::uint8_t*>(HeapArenaTake(size));
    if (arena.OverflowBlocks() != 0) _exit(2);
    block[size - 1] = 1;
    block[0] = 1;
    block[offset] = 1;
    _exit(0);
  };
  EXPECT_EXIT(writeAt(0), ::testing::ExitedWithCode(0), "") << "the block itself is writable";
  EXPECT_DEATH(writeAt(static_cast<std::ptrdiff_t>(page)), "");
  EXPECT_DEATH(writeAt(-1), "");
}

// Under a lock limit of 0 the arena says its blocks may reach swap, and the commands
// work as before, every block wiped. Run in a child, whose limit can be lowered.
TEST(MemoryLock, ARefusedLockIsReportedAndChangesNothingElse) {
  const pid_t child = fork();
  if (child == 0) {
    if (geteuid() == 0 && setuid(65534) != 0) _exit(3);  // root may lock past any limit
    const rlimit none = {0, 0};
    if (setrlimit(RLIMIT_MEMLOCK, &none) != 0) _exit(4);
    ScopedHeapArena arena(HeapArenaSize, SystemSecretPages());
    if (!LockIsIgnored && arena.State() != SecretMemoryState::MayReachSwap) _exit(5);
    auto* block = static_cast<std::uint8_t*>(HeapAllocateZeroed(10016));
    if (block == nullptr || arena.OverflowBlocks() != 0) _exit(6);
    if (Has(FlagsAt(block + 5000), "lo")) _exit(7);
    if (DumpExclusionShows() && !Has(FlagsAt(block + 5000), "dd")) _exit(8);
    test::MemoryDialog dialog;
    dialog.Type(ID_PLAIN_TEXT, "Still sealed.");
    if (RunEncryptCommand(dialog) != CommandResult::Done || RunDecryptCommand(dialog) != CommandResult::Done ||
        dialog.Text(ID_PLAIN_TEXT) != "Still sealed.") {
      _exit(9);
    }
    WipeAndFree(block, 10016);
    _exit(0);
  }
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace tessarine

#endif
