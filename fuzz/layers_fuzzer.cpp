// RemovePassCodeLayer and OpenPasswordLayer on fuzzed rows under a fuzzed Password
// and PassCode (layout in fuzz_input_layout.h; the rest fills rows 0.. sixteen
// bytes each, the last row completed with zeros). The PassCode layer touches only
// bytes 0-15 of rows 0..N-1 and ApplyPassCodeLayer undoes it exactly; the password
// layer only reads the table, writes nothing past its output's capacity, and ends
// either with one of its two messages and no decrypted byte behind it, or with a
// seed message opened under its own credentials.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "envelope/block_table.h"
#include "envelope/passcode_layer.h"
#include "envelope/password_layer.h"
#include "fuzz/fuzz_input_layout.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/seed_messages.h"

namespace {

using namespace tessarine;
using namespace tessarine::fuzz;

// The least output capacity the password layer accepts.
constexpr std::uint32_t OutputCapacity = 10015;

std::vector<std::uint8_t> Snapshot(BlockTable table) {
  std::vector<std::uint8_t> rows(BlockTableRows * BlockRowSize);
  for (std::uint32_t row = 0; row < BlockTableRows; ++row) {
    std::memcpy(rows.data() + row * BlockRowSize, table[row], BlockRowSize);
  }
  return rows;
}

void Restore(BlockTable table, const std::vector<std::uint8_t>& rows) {
  for (std::uint32_t row = 0; row < BlockTableRows; ++row) {
    std::memcpy(table[row], rows.data() + row * BlockRowSize, BlockRowSize);
  }
}

// Rows at and past rowCount, and bytes 16-32 of every row, are as they were.
void RequireOnlyBlocksChanged(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after,
                              std::uint32_t rowCount) {
  for (std::uint32_t row = 0; row < BlockTableRows; ++row) {
    const std::size_t from = row * BlockRowSize + (row < rowCount ? BlockSize : 0);
    TESSARINE_REQUIRE(std::memcmp(before.data() + from, after.data() + from, (row + 1) * BlockRowSize - from) == 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const CredentialSplit split = SplitCredentials(data, size);
  const std::size_t rowsAvailable = (split.restSize + BlockSize - 1) / BlockSize;
  const auto rowCount = static_cast<std::uint32_t>(rowsAvailable < BlockTableRows ? rowsAvailable : BlockTableRows);

  WipeChecker checker;
  BlockTable table = BlockTableCreate();
  TESSARINE_REQUIRE(table != nullptr);
  for (std::uint32_t row = 0; row < rowCount; ++row) {
    const std::size_t from = row * BlockSize;
    const std::size_t n = split.restSize - from < BlockSize ? split.restSize - from : BlockSize;
    std::memset(table[row], 0, BlockSize);
    std::memcpy(table[row], split.rest + from, n);
  }
  const std::size_t allocationsBefore = checker.Allocations();

  // Exact-size heap blocks, so that a write past them is caught.
  std::vector<char> password(split.password.begin(), split.password.end());
  password.push_back('\0');
  std::vector<char> passCode(split.passCode.begin(), split.passCode.end());
  passCode.push_back('\0');
  std::vector<char> keyString(PassCodeKeyStringSize, '\0');

  const std::vector<std::uint8_t> received = Snapshot(table);
  RemovePassCodeLayer(table, rowCount, password.data(), passCode.data(), keyString.data());
  const std::vector<std::uint8_t> removed = Snapshot(table);
  RequireOnlyBlocksChanged(received, removed, rowCount);
  ApplyPassCodeLayer(table, rowCount, password.data(), passCode.data(), keyString.data());
  TESSARINE_REQUIRE(Snapshot(table) == received);
  Restore(table, removed);

  std::vector<char> output(OutputCapacity, '\x55');
  const int opened = OpenPasswordLayer(table, output.data(), password.data(), rowCount, OutputCapacity);
  TESSARINE_REQUIRE(Snapshot(table) == removed);
  TESSARINE_REQUIRE(checker.Allocations() == allocationsBefore);
  TESSARINE_REQUIRE(std::memchr(output.data(), '\0', OutputCapacity) != nullptr);
  const std::string shown(output.data());
  if (rowCount < PasswordLayerMinimumRows) {
    TESSARINE_REQUIRE(opened == -1);
    TESSARINE_REQUIRE(shown == PasswordLayerTooShortText);
  } else if (opened == -1) {
    TESSARINE_REQUIRE(shown == PasswordLayerAlteredText);
    for (std::size_t i = shown.size(); i < OutputCapacity; ++i) {
      TESSARINE_REQUIRE(output[i] == '\0');
    }
  } else {
    TESSARINE_REQUIRE(opened == 0);
    TESSARINE_REQUIRE(IsSeedMessage(shown, split.password.c_str(), split.passCode.c_str()));
  }

  BlockTableWipeAndFree(table);
  TESSARINE_REQUIRE(checker.NothingLive());
  return 0;
}
