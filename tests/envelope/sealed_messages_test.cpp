// The sealed messages of tests/vectors/format/sealed-messages.rsp were computed by an
// independent implementation of the format; every layer must reproduce them byte
// for byte.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "envelope/passcode_layer.h"
#include "envelope/password_layer.h"
#include "tests/support/block_rows.h"
#include "tests/support/test_support.h"
#include "tests/support/vector_file.h"

namespace tessarine {
namespace {

using test::BytesEqual;
using test::HexToBytes;

// One record of the vector file: the inputs, the keys derived on the way, and the expected rows
// after each layer. sealed is what the password layer gives and outer is sealed after the PassCode
// layer, so a mismatch can be traced to the step that causes it.
struct SealedMessage {
  int count;
  std::string text;
  std::string password;
  std::string passCode;
  SealRandomValues values;
  std::vector<std::uint8_t> passwordKey;
  std::vector<std::uint8_t> keyString;
  std::vector<std::uint8_t> passCodeKey;
  std::uint32_t rows;
  std::vector<std::uint8_t> sealed;
  std::vector<std::uint8_t> outer;
};

// The bytes are copied by count, but the tests hand the strings on through c_str(), so a NUL
// inside a field would end it early.
std::string HexToText(const std::string& hex) {
  const auto bytes = HexToBytes(hex);
  return std::string(bytes.begin(), bytes.end());
}

std::vector<SealedMessage> LoadSealedMessages() {
  std::vector<SealedMessage> messages;
  for (const auto& record : test::ReadVectorFile("format/sealed-messages.rsp")) {
    SealedMessage m;
    m.count = std::stoi(record["COUNT"]);
    m.text = HexToText(record["TEXT"]);
    m.password = HexToText(record["PASSWORD"]);
    m.passCode = HexToText(record["PASSCODE"]);
    const auto randoms = HexToBytes(record["RANDOMS"]);
    EXPECT_EQ(randoms.size(), sizeof m.values);
    // The values are copied over the struct as raw bytes, so RANDOMS has to list them in the order
    // and size of the struct's fields.
    std::memcpy(&m.values, randoms.data(), sizeof m.values);
    m.passwordKey = HexToBytes(record["PASSWORDKEY"]);
    m.keyString = HexToBytes(record["KEYSTRING"]);
    m.passCodeKey = HexToBytes(record["PASSCODEKEY"]);
    m.rows = static_cast<std::uint32_t>(std::stoul(record["ROWS"]));
    m.sealed = HexToBytes(record["SEALED"]);
    m.outer = HexToBytes(record["OUTER"]);
    messages.push_back(m);
  }
  // Without this count an empty or shortened file would let the loops below pass with nothing
  // checked.
  EXPECT_EQ(messages.size(), 8u);
  return messages;
}

// The file is read on the first call and kept for the later tests, so a failed expectation while
// loading is reported in whichever test calls first.
const std::vector<SealedMessage>& Messages() {
  static const std::vector<SealedMessage> messages = LoadSealedMessages();
  return messages;
}

TEST(SealedMessages, DerivePasswordKeyMatches) {
  for (const auto& m : Messages()) {
    std::uint8_t key[32];
    // The header IV among the fixed values is also the starting value of the key derivation.
    DerivePasswordKey(m.values.headerIv, m.password.c_str(), key);
    EXPECT_TRUE(BytesEqual(key, m.passwordKey.data(), 32)) << "COUNT " << m.count;
  }
}

TEST(SealedMessages, SealingWithTheFixedValuesGivesSealed) {
  for (const auto& m : Messages()) {
    test::OwnedBlockTable table;
    const std::uint32_t rows = SealPasswordLayerWithValues(m.text.c_str(), table, m.password.c_str(), m.values);
    // The row count is settled first because JoinRows relies on it to collect the bytes.
    ASSERT_EQ(rows, m.rows) << "COUNT " << m.count;
    EXPECT_TRUE(BytesEqual(test::JoinRows(table, rows), m.sealed)) << "COUNT " << m.count;
  }
}

TEST(SealedMessages, PassCodeKeyStringAndDigestMatch) {
  for (const auto& m : Messages()) {
    char keyString[PassCodeKeyStringSize] = {};
    std::uint8_t key[32];
    BuildPassCodeKey(m.password.c_str(), m.passCode.c_str(), keyString, key);
    // Only the part before the NUL is compared: the length follows from the two credentials, not
    // from the size of the buffer.
    const std::vector<std::uint8_t> built(keyString, keyString + std::strlen(keyString));
    EXPECT_TRUE(BytesEqual(built, m.keyString)) << "COUNT " << m.count;
    EXPECT_TRUE(BytesEqual(key, m.passCodeKey.data(), 32)) << "COUNT " << m.count;
  }
}

TEST(SealedMessages, PassCodeLayerTurnsSealedIntoOuterAndBack) {
  for (const auto& m : Messages()) {
    test::OwnedBlockTable table;
    // The rows come from the record instead of a fresh seal, so a fault in the password layer
    // can't show up here. Removal then works in place on the rows just turned into outer.
    const std::uint32_t rows = test::LoadRows(table, m.sealed);
    char keyString[PassCodeKeyStringSize] = {};
    ApplyPassCodeLayer(table, rows, m.password.c_str(), m.passCode.c_str(), keyString);
    EXPECT_TRUE(BytesEqual(test::JoinRows(table, rows), m.outer)) << "COUNT " << m.count;
    RemovePassCodeLayer(table, rows, m.password.c_str(), m.passCode.c_str(), keyString);
    EXPECT_TRUE(BytesEqual(test::JoinRows(table, rows), m.sealed)) << "COUNT " << m.count;
  }
}

TEST(SealedMessages, OpeningSealedGivesTheText) {
  for (const auto& m : Messages()) {
    test::OwnedBlockTable table;
    const std::uint32_t rows = test::LoadRows(table, m.sealed);
    // 30048 is the capacity of 30047 plus the NUL.
    std::vector<char> output(30048, 'x');
    EXPECT_EQ(OpenPasswordLayer(table, output.data(), m.password.c_str(), rows, 30047), 0) << "COUNT " << m.count;
    EXPECT_EQ(std::string(output.data()), m.text) << "COUNT " << m.count;
  }
}

}  // namespace
}  // namespace tessarine
