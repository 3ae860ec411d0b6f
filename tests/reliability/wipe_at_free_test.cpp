// The wipe as the optimised program does it, with no heap observer installed: the
// arena's take and give are wrapped at link time (-Wl,--wrap), the blocks that the
// heap layer takes during one command are recorded, and each one's bytes are checked
// as it goes back to the arena. Every command buffer and every row must hold only
// 0x46 there; the block table's array of row references is given back as it is.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/commands.h"
#include "envelope/block_table.h"
#include "resources/control_ids.h"
#include "runtime/heap.h"
#include "tests/support/fake_random.h"
#include "tests/support/memory_dialog.h"

// tessarine::HeapArenaTake(std::size_t) and tessarine::HeapArenaGive(void*, std::size_t).
extern "C" void* __real__ZN9tessarine13HeapArenaTakeEm(std::size_t size);
extern "C" void __real__ZN9tessarine13HeapArenaGiveEPvm(void* block, std::size_t size);

namespace {

struct TrackedBlock {
  void* block;
  std::size_t size;
  bool released;
  bool onlyF;  // every byte was 0x46 when it went back
};

// Plain static storage: the wrappers must not allocate.
constexpr std::size_t MaximumTracked = 4096;
TrackedBlock tracked[MaximumTracked];
std::size_t trackedCount = 0;
std::size_t allocationCalls = 0;
std::size_t failingAllocation = 0;  // 1-based among the recorded calls; 0 fails none
bool recording = false;

}  // namespace

extern "C" void* __wrap__ZN9tessarine13HeapArenaTakeEm(std::size_t size) {
  if (!recording) {
    return __real__ZN9tessarine13HeapArenaTakeEm(size);
  }
  ++allocationCalls;
  if (allocationCalls == failingAllocation) {
    return nullptr;
  }
  void* block = __real__ZN9tessarine13HeapArenaTakeEm(size);
  if (block != nullptr && trackedCount < MaximumTracked) {
    tracked[trackedCount++] = {block, size, false, false};
  }
  return block;
}

extern "C" void __wrap__ZN9tessarine13HeapArenaGiveEPvm(void* block, std::size_t size) {
  if (recording && block != nullptr) {
    for (std::size_t i = 0; i < trackedCount; ++i) {
      TrackedBlock& entry = tracked[i];
      if (entry.block == block && !entry.released) {
        const auto* bytes = static_cast<const volatile std::uint8_t*>(block);
        bool onlyF = true;
        for (std::size_t k = 0; k < entry.size; ++k) {
          onlyF = onlyF && bytes[k] == 0x46;
        }
        entry.released = true;
        entry.onlyF = onlyF;
        break;
      }
    }
  }
  __real__ZN9tessarine13HeapArenaGiveEPvm(block, size);
}

namespace tessarine {
namespace {

constexpr std::size_t ArraySize = BlockTableRows * sizeof(BlockRow);
const std::vector<std::size_t> EncryptSizes = {10016, 30048, 40, 16, 40};
const std::vector<std::size_t> DecryptSizes = {30048, 30048, 40, 16, 40};

// Runs one command with the wrappers recording and returns its result.
template <typename Command>
CommandResult Recorded(Command command, test::MemoryDialog& dialog, std::size_t failAt = 0) {
  trackedCount = 0;
  allocationCalls = 0;
  failingAllocation = failAt;
  recording = true;
  const CommandResult result = command(dialog);
  recording = false;
  return result;
}

// The expected allocation sizes in order: the five buffers, the array, the rows, and
// for Decrypt the copy of the paste (pasteCopy bytes).
std::size_t ExpectedSize(const std::vector<std::size_t>& bufferSizes, std::size_t index, std::size_t pasteCopy) {
  if (index < bufferSizes.size()) return bufferSizes[index];
  if (index == bufferSizes.size() + 1 + BlockTableRows) return pasteCopy;
  return index == bufferSizes.size() ? ArraySize : BlockRowSize;
}

// Every recorded block went back once, the array as it was and everything else
// holding only 0x46; the blocks had the sizes of the road, in its order.
::testing::AssertionResult EveryBlockWipedAtFree(const std::vector<std::size_t>& bufferSizes,
                                                 std::size_t expectedBlocks, std::size_t pasteCopy = 0) {
  if (trackedCount != expectedBlocks) {
    return ::testing::AssertionFailure() << trackedCount << " blocks allocated, expected " << expectedBlocks;
  }
  for (std::size_t i = 0; i < trackedCount; ++i) {
    const TrackedBlock& entry = tracked[i];
    if (entry.size != ExpectedSize(bufferSizes, i, pasteCopy)) {
      return ::testing::AssertionFailure() << "block " << i << " has " << entry.size << " bytes";
    }
    if (!entry.released) {
      return ::testing::AssertionFailure() << "block " << i << " (" << entry.size << " bytes) never went back";
    }
    if (i != bufferSizes.size() && !entry.onlyF) {
      return ::testing::AssertionFailure() << "block " << i << " (" << entry.size
                                           << " bytes) went back holding bytes other than 0x46";
    }
  }
  return ::testing::AssertionSuccess();
}

constexpr std::size_t FullRunBlocks = 5 + 1 + BlockTableRows;

class WipeAtFreeTest : public ::testing::Test {
 protected:
  // An armored text of the given text under the template's credentials.
  static std::string Sealed(const std::string& text) {
    test::MemoryDialog dialog;
    dialog.Type(ID_PLAIN_TEXT, text);
    EXPECT_EQ(RunEncryptCommand(dialog), CommandResult::Done);
    return dialog.Text(ID_ENCRYPTED_TEXT);
  }
};

// The wrappers see the bytes as they really stand when they go back: a block released without
// its wipe is caught.
TEST_F(WipeAtFreeTest, CheckSeesABlockReleasedUnwiped) {
  const auto release = [](void (*how)(void*, std::size_t)) {
    trackedCount = 0;
    recording = true;
    void* block = HeapAllocateZeroed(40);
    static_cast<char*>(block)[7] = 'x';
    how(block, 40);
    recording = false;
    return trackedCount == 1 && tracked[0].released && tracked[0].onlyF;
  };
  EXPECT_FALSE(release(HeapFree));
  EXPECT_TRUE(release(WipeAndFree));
}

TEST_F(WipeAtFreeTest, EncryptRoadsWipeEveryBlock) {
  struct Case {
    const char* what;
    std::string text;
    bool failOpen;
    std::uint32_t failingFill;
    CommandResult expected;
  };
  const Case cases[] = {
      {"a short text", "Hello", false, 0, CommandResult::Done},
      {"the longest text", std::string(10000, 'x'), false, 0, CommandResult::Done},
      {"the random source cannot be opened", "Hello", true, 0, CommandResult::RandomSourceFailed},
      {"the random source fails on its last draw", "Hello", false, 1024, CommandResult::RandomSourceFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::FakeRandomScript script;
    if (c.failOpen) script.acquireResults = {RandomAcquireResult::Failed};
    script.failingFill = c.failingFill;
    test::ScopedFakeRandom random(script);
    test::MemoryDialog dialog;
    dialog.Type(ID_PLAIN_TEXT, c.text);
    EXPECT_EQ(Recorded(RunEncryptCommand, dialog), c.expected);
    EXPECT_TRUE(EveryBlockWipedAtFree(EncryptSizes, FullRunBlocks));
  }
}

TEST_F(WipeAtFreeTest, DecryptRoadsWipeEveryBlock) {
  const std::string armored = Sealed("Meet at the north gate.\r\nTen o'clock.");
  std::string altered = armored;
  altered[80] = altered[80] == 'A' ? 'B' : 'A';
  struct Case {
    const char* what;
    std::string pasted;
    std::string passCode;
    CommandResult expected;
  };
  const Case cases[] = {
      {"the sealed text", armored, TESSARINE_SAMPLE_PASSCODE, CommandResult::Done},
      {"a wrong PassCode", armored, "ZZZZ", CommandResult::Altered},
      {"an altered body", altered, TESSARINE_SAMPLE_PASSCODE, CommandResult::Altered},
      {"a paste without armor", "Just a note.", TESSARINE_SAMPLE_PASSCODE, CommandResult::TooShort},
      {"the longest paste", std::string(30000, 'Q'), TESSARINE_SAMPLE_PASSCODE, CommandResult::Altered},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::MemoryDialog dialog;
    dialog.Type(ID_ENCRYPTED_TEXT, c.pasted);
    dialog.Type(ID_PASSCODE, c.passCode);
    EXPECT_EQ(Recorded(RunDecryptCommand, dialog), c.expected);
    EXPECT_TRUE(EveryBlockWipedAtFree(DecryptSizes, FullRunBlocks + 1, c.pasted.size() + 1));
  }
  test::MemoryDialog dialog;
  dialog.Type(ID_ENCRYPTED_TEXT, armored);
  Recorded(RunDecryptCommand, dialog);
  EXPECT_EQ(dialog.Text(ID_PLAIN_TEXT), "Meet at the north gate.\r\nTen o'clock.");
}

// A refused allocation ends the command with everything allocated before it wiped
// and released: a buffer, the array, the first row and the last row.
TEST_F(WipeAtFreeTest, RefusedAllocationWipesWhatWasAllocated) {
  const std::string armored = Sealed("Hello");
  for (const std::size_t failAt : {std::size_t{1}, std::size_t{4}, std::size_t{6}, std::size_t{7}, FullRunBlocks}) {
    SCOPED_TRACE(failAt);
    test::MemoryDialog encrypt;
    encrypt.Type(ID_PLAIN_TEXT, "Hello");
    EXPECT_EQ(Recorded(RunEncryptCommand, encrypt, failAt), CommandResult::OutOfMemory);
    EXPECT_TRUE(EveryBlockWipedAtFree(EncryptSizes, failAt - 1));
    test::MemoryDialog decrypt;
    decrypt.Type(ID_ENCRYPTED_TEXT, armored);
    EXPECT_EQ(Recorded(RunDecryptCommand, decrypt, failAt), CommandResult::OutOfMemory);
    EXPECT_TRUE(EveryBlockWipedAtFree(DecryptSizes, failAt - 1));
  }
}

TEST_F(WipeAtFreeTest, RejectedInputAllocatesNothing) {
  test::MemoryDialog dialog;
  dialog.Type(ID_PLAIN_TEXT, "Hello");
  dialog.Type(ID_ENCRYPTED_TEXT, "AAAA");
  dialog.Type(ID_PASSWORD, "short");
  EXPECT_EQ(Recorded(RunEncryptCommand, dialog), CommandResult::InputRejected);
  EXPECT_EQ(allocationCalls, 0u);
  EXPECT_EQ(Recorded(RunDecryptCommand, dialog), CommandResult::InputRejected);
  EXPECT_EQ(allocationCalls, 0u);
}

}  // namespace
}  // namespace tessarine
