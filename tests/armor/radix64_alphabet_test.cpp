#include "armor/radix64_alphabet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/armor/radix64_vectors.h"

namespace tessarine {
namespace {

constexpr char kStandardOrder[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Constant data: it holds the vectors' alphabet before anything of the program runs.
TEST(Radix64Alphabet, IsTheFixedPermutationOfTheStandardCharacters) {
  const std::string expected = test::VectorAlphabet();
  ASSERT_EQ(expected.size(), 64u);
  EXPECT_EQ(std::string(Radix64Alphabet, 64), expected);
  EXPECT_EQ(Radix64Alphabet[64], '\0');

  std::string sorted(Radix64Alphabet, 64);
  std::string standard(kStandardOrder);
  std::sort(sorted.begin(), sorted.end());
  std::sort(standard.begin(), standard.end());
  EXPECT_EQ(sorted, standard) << "each standard character exactly once";
  EXPECT_NE(std::string(Radix64Alphabet, 64), kStandardOrder);
}

TEST(Radix64Index, GivesThePositionOfEachCharacterAnd64ForAllOtherBytes) {
  const std::string alphabet = test::VectorAlphabet();
  ASSERT_EQ(alphabet.size(), 64u);
  int outside = 0;
  for (int value = 0; value < 256; ++value) {
    const char ch = static_cast<char>(value);
    const std::size_t found = value == 0 ? std::string::npos : alphabet.find(ch);
    const std::uint32_t expected = found == std::string::npos ? 64u : static_cast<std::uint32_t>(found);
    EXPECT_EQ(Radix64Index(ch), expected) << "byte value " << value;
    outside += expected == 64u ? 1 : 0;
  }
  EXPECT_EQ(outside, 192) << "every byte value outside the alphabet, NUL included";

  for (const char ch : {'=', '-', '.', ' ', '\r', '\n', '\0', '\t', '\\'}) {
    EXPECT_EQ(Radix64Index(ch), 64u) << "byte value " << static_cast<int>(static_cast<unsigned char>(ch));
  }
}

}  // namespace
}  // namespace tessarine
