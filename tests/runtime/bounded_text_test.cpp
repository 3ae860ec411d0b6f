/*
 * Tests the bounded text functions by their visible result: text that fits its capacity with its
 * NUL is stored whole, and text that does not leaves an empty string, not a shortened one. The
 * table tests fill the destination with 'x' first, so a missing terminator shows up in the string
 * comparison. The append tests reuse one buffer, so each call starts from what the last one left.
 */
#include "runtime/bounded_text.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace tessarine {
namespace {

struct CopyCase {
  const char* what;
  const char* source;
  std::size_t capacity;
  const char* expected;
};

TEST(BoundedCopy, CopiesWhatFitsAndEmptiesWhatDoesNot) {
  // The capacity counts the NUL: "abc" needs 4 bytes, so 4 keeps it, while 3 gives "" and not
  // "ab".
  const CopyCase cases[] = {
      {"fits with room", "abc", 10, "abc"},
      {"fits exactly with its NUL", "abc", 4, "abc"},
      {"one byte short of its NUL", "abc", 3, ""},
      {"empty source", "", 1, ""},
  };
  for (const auto& c : cases) {
    char destination[16];
    std::memset(destination, 'x', sizeof destination);
    BoundedCopy(destination, c.source, c.capacity);
    EXPECT_STREQ(destination, c.expected) << c.what;
  }
}

// With no byte to write to, not even the emptying NUL may be stored, so the old text must survive.
TEST(BoundedCopy, CapacityZeroWritesNothing) {
  char destination[4] = {'x', 'y', 'z', '\0'};
  BoundedCopy(destination, "a", 0);
  EXPECT_STREQ(destination, "xyz");
}

TEST(BoundedAppend, AppendsOrEmptiesTheWholeDestination) {
  char destination[8] = "abc";
  // 3 + 4 characters and the NUL fill all 8 bytes, so the single "h" that follows would need a
  // ninth.
  BoundedAppend(destination, "defg", 8);
  EXPECT_STREQ(destination, "abcdefg");
  BoundedAppend(destination, "h", 8);
  EXPECT_STREQ(destination, "") << "a result past the capacity leaves the destination empty";
  BoundedAppend(destination, "next", 8);
  EXPECT_STREQ(destination, "next") << "the next append starts from the emptied text";
}

TEST(BoundedAppend, DestinationWithoutNulInsideItsCapacityIsEmptied) {
  char destination[4] = {'a', 'b', 'c', 'd'};
  // Without a NUL in the 4 bytes there is no end to append at, so even an empty source empties the
  // destination.
  BoundedAppend(destination, "", 4);
  EXPECT_EQ(destination[0], '\0');
}

TEST(CountedAppend, StopsAtTheCountOrAtANul) {
  char destination[32] = "<";
  const char unterminated[4] = {'w', 'x', 'y', 'z'};
  // The count of 3 is what ends the read here, since the source has no NUL; 'z' must not appear.
  CountedAppend(destination, unterminated, 3, sizeof destination);
  EXPECT_STREQ(destination, "<wxy");
  // Here the NUL comes before the count runs out, so "cd" is never reached.
  CountedAppend(destination, "ab\0cd", 5, sizeof destination);
  EXPECT_STREQ(destination, "<wxyab");
  CountedAppend(destination, "abc", 0, sizeof destination);
  EXPECT_STREQ(destination, "<wxyab");
}

TEST(BoundedFormatUnsigned, ExpandsTheNumber) {
  // 4294967295 has ten digits: capacity 11 holds them with the NUL, 10 gives "". The "%%" row
  // expects a single percent sign.
  struct Case {
    const char* format;
    std::uint32_t value;
    std::size_t capacity;
    const char* expected;
  } const cases[] = {
      {"\r\n\tPassword contains %u Characters.", 23, 510, "\r\n\tPassword contains 23 Characters."},
      {"%u", 0, 510, "0"},
      {"%u", 4294967295u, 510, "4294967295"},
      {"%u", 4294967295u, 11, "4294967295"},
      {"%u", 4294967295u, 10, ""},
      {"100%% of %u", 7, 510, "100% of 7"},
      {"no placeholder", 7, 510, "no placeholder"},
  };
  for (const auto& c : cases) {
    char destination[512];
    std::memset(destination, 'x', sizeof destination);
    BoundedFormatUnsigned(destination, c.capacity, c.format, c.value);
    EXPECT_STREQ(destination, c.expected) << c.format << " " << c.value << " cap " << c.capacity;
  }
}

}  // namespace
}  // namespace tessarine
