// Every change to a sealed message, and every wrong credential, must end in the
// altered message, with no part of the text shown.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "envelope/passcode_layer.h"
#include "envelope/password_layer.h"
#include "tests/support/block_rows.h"

namespace tessarine {
namespace {

constexpr char Password[] = "%^& (tEa7, k1Ng) &^%";
constexpr char PassCode[] = "HJKM";

// Fixed values, starting 0xA5, 0xA8, 0xBF, so each run seals the same bytes and a bit number from
// a failed test can be tried again.
SealRandomValues Values() {
  SealRandomValues values;
  auto* bytes = reinterpret_cast<std::uint8_t*>(&values);
  for (std::size_t i = 0; i < sizeof values; ++i) bytes[i] = static_cast<std::uint8_t>(0xA5 ^ (i * 13));
  return values;
}

// Seals text through both layers and returns the outer rows.
std::vector<std::uint8_t> SealOuter(const std::string& text) {
  test::OwnedBlockTable table;
  const std::uint32_t rows = SealPasswordLayerWithValues(text.c_str(), table, Password, Values());
  char keyString[PassCodeKeyStringSize] = {};
  ApplyPassCodeLayer(table, rows, Password, PassCode, keyString);
  return test::JoinRows(table, rows);
}

struct Opened {
  int result;
  std::string output;
};

// Takes the layers off in the reverse order of SealOuter. The row count comes from the size of
// outer, so a dropped or added row arrives as a different count. Nothing is checked after the
// PassCode layer is removed: a wrong PassCode only shows when the password layer opens the rows.
Opened OpenOuter(const std::vector<std::uint8_t>& outer, const char* password, const char* passCode) {
  test::OwnedBlockTable table;
  const std::uint32_t rows = test::LoadRows(table, outer);
  char keyString[PassCodeKeyStringSize] = {};
  RemovePassCodeLayer(table, rows, password, passCode, keyString);
  std::vector<char> output(30048, 0);
  const int result = OpenPasswordLayer(table, output.data(), password, rows, 30047);
  return {result, output.data()};
}

// The output must equal the message in full, so no text can precede or follow it, and every cause
// of failure reads the same.
void ExpectAltered(const Opened& opened, const std::string& what) {
  EXPECT_EQ(opened.result, -1) << what;
  EXPECT_EQ(opened.output, PasswordLayerAlteredText) << what;
}

TEST(Tamper, TheUntouchedMessageOpens) {
  const Opened opened = OpenOuter(SealOuter("Hello"), Password, PassCode);
  EXPECT_EQ(opened.result, 0);
  EXPECT_EQ(opened.output, "Hello");
}

TEST(Tamper, EverySingleBitOfASevenRowMessage) {
  const auto outer = SealOuter("Hello");
  ASSERT_EQ(outer.size(), 7 * BlockSize);
  for (std::size_t bit = 0; bit < outer.size() * 8; ++bit) {
    auto changed = outer;
    // Bit 13, for example, is byte 1 with mask 0x20.
    changed[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
    ExpectAltered(OpenOuter(changed, Password, PassCode), "bit " + std::to_string(bit));
  }
}

TEST(Tamper, ASampleOfBitsOfALongerMessage) {
  const std::string text(600, 'w');
  const auto outer = SealOuter(text);
  // 600 characters need 38 body blocks, and 6 more rows make 44.
  ASSERT_EQ(outer.size(), 44 * BlockSize);
  // A row has 128 bits, so a step of 61 hits each row at least twice, and as 61 is odd the hits
  // move through all eight bit positions of a byte.
  for (std::size_t bit = 3; bit < outer.size() * 8; bit += 61) {
    auto changed = outer;
    changed[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
    ExpectAltered(OpenOuter(changed, Password, PassCode), "bit " + std::to_string(bit));
  }
}

TEST(Tamper, WrongCredentials) {
  const auto outer = SealOuter("Hello there");
  ExpectAltered(OpenOuter(outer, "%^& (tEa7, k1Ng) &^$", PassCode), "password, last character");
  ExpectAltered(OpenOuter(outer, "%^& (tEa7, k1Ng) &^", PassCode), "password, one character short");
  // In the two PassCode cases the password is right, so the password layer has its proper key and
  // must refuse because of the rows alone.
  ExpectAltered(OpenOuter(outer, Password, "HJKm"), "PassCode, one case changed");
  ExpectAltered(OpenOuter(outer, Password, "MKJH"), "PassCode reversed");
}

TEST(Tamper, DroppedOrAddedRows) {
  // 40 characters give 9 rows, so dropping one leaves 8, still above the minimum of seven: the
  // answer is the altered text, not the too-short one.
  const auto outer = SealOuter(std::string(40, 'x'));
  auto shorter = outer;
  shorter.resize(outer.size() - BlockSize);
  ExpectAltered(OpenOuter(shorter, Password, PassCode), "last row dropped");
  auto longer = outer;
  // The added row is a genuine one, the fifth, copied to the end.
  longer.insert(longer.end(), outer.begin() + 4 * BlockSize, outer.begin() + 5 * BlockSize);
  ExpectAltered(OpenOuter(longer, Password, PassCode), "a row repeated at the end");
}

}  // namespace
}  // namespace tessarine
