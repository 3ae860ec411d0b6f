// The heap layer keeps the pages of its blocks locked and out of core dumps while the
// blocks live, as the kernel reports them in /proc/self/smaps. Linux only.
#if defined(__linux__)

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/commands.h"
#include "armor/radix64_alphabet.h"
#include "envelope/block_table.h"
#include "resources/control_ids.h"
#include "runtime/heap.h"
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

// Whether this process may lock a few dozen pages (root, or a lock limit that allows
// them). AddressSanitizer turns mlock into a call that does nothing.
bool MayLock() {
  if (LockIsIgnored) return false;
  rlimit limit{};
  return geteuid() == 0 || (getrlimit(RLIMIT_MEMLOCK, &limit) == 0 && limit.rlim_cur >= 1024 * 1024);
}

TEST(MemoryLock, ABlockIsLockedAndNotDumpedUntilItIsReleased) {
  auto* block = static_cast<std::uint8_t*>(HeapAllocateZeroed(30048));
  ASSERT_NE(block, nullptr);
  for (const std::uint8_t* at : {block, block + 15000, block + 30047}) {
    const auto flags = FlagsAt(at);
    EXPECT_TRUE(Has(flags, "dd")) << "excluded from dumps";
    if (MayLock()) {
      EXPECT_TRUE(Has(flags, "lo")) << "locked";
    }
  }
  WipeAndFree(block, 30048);
  // The block's middle page holds nothing else of this layer now.
  const auto after = FlagsAt(block + 15000);
  EXPECT_FALSE(Has(after, "dd"));
  EXPECT_FALSE(Has(after, "lo"));
}

TEST(MemoryLock, APageSharedByTwoBlocksStaysLockedUntilBothAreReleased) {
  const long pageSize = sysconf(_SC_PAGESIZE);
  // Small blocks of one size come from the same pages; find two on one page.
  std::vector<void*> blocks;
  void* first = nullptr;
  void* second = nullptr;
  for (int i = 0; i < 64 && second == nullptr; ++i) {
    void* block = HeapAllocateZeroed(40);
    ASSERT_NE(block, nullptr);
    blocks.push_back(block);
    for (void* other : blocks) {
      if (other != block && reinterpret_cast<std::uintptr_t>(other) / pageSize ==
                                reinterpret_cast<std::uintptr_t>(block) / pageSize &&
          reinterpret_cast<std::uintptr_t>(block) % pageSize < static_cast<std::uintptr_t>(pageSize) - 40 &&
          reinterpret_cast<std::uintptr_t>(other) % pageSize < static_cast<std::uintptr_t>(pageSize) - 40) {
        first = other;
        second = block;
        break;
      }
    }
  }
  ASSERT_NE(second, nullptr) << "no two blocks on one page";
  for (void* block : blocks) {
    if (block != first && block != second) WipeAndFree(block, 40);
  }
  EXPECT_TRUE(Has(FlagsAt(second), "dd"));
  WipeAndFree(first, 40);
  EXPECT_TRUE(Has(FlagsAt(second), "dd")) << "the other block on the page is still live";
  if (MayLock()) {
    EXPECT_TRUE(Has(FlagsAt(second), "lo"));
  }
  WipeAndFree(second, 40);
  EXPECT_FALSE(Has(FlagsAt(second), "dd"));
  EXPECT_FALSE(Has(FlagsAt(second), "lo"));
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

TEST(MemoryLock, EveryBufferOfBothCommandsIsLockedAndNotDumped) {
  InstallRadix64Alphabet();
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
    EXPECT_TRUE(seen.notDumped) << seen.size << "-byte block";
    if (MayLock()) {
      EXPECT_TRUE(seen.locked) << seen.size << "-byte block";
    }
  }
}

// With no lock allowed at all, the heap hands out and wipes its blocks as before.
TEST(MemoryLock, ARefusedLockChangesNothing) {
  const pid_t child = fork();
  if (child == 0) {
    if (geteuid() == 0 && setuid(65534) != 0) _exit(3);  // root may lock past any limit
    const rlimit none = {0, 0};
    if (setrlimit(RLIMIT_MEMLOCK, &none) != 0) _exit(4);
    auto* block = static_cast<std::uint8_t*>(HeapAllocateZeroed(10016));
    if (block == nullptr) _exit(5);
    for (int i = 0; i < 10016; ++i) {
      if (block[i] != 0) _exit(6);
    }
    if (Has(FlagsAt(block + 5000), "lo")) _exit(7);
    block[5000] = 0x55;
    InstallRadix64Alphabet();
    test::MemoryDialog dialog;
    dialog.Type(ID_PLAIN_TEXT, "Still sealed.");
    if (RunEncryptCommand(dialog) != CommandResult::Done || RunDecryptCommand(dialog) != CommandResult::Done ||
        dialog.Text(ID_PLAIN_TEXT) != "Still sealed.") {
      _exit(8);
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
