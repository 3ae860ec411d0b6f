/*
 * Builds NUL-terminated texts in fixed buffers, measuring each piece before any byte of it is
 * written. Copy and append both measure the whole source and hand it to CountedAppend, which
 * decides for them whether it fits. Formatting keeps its own output position and checks the fit
 * piece by piece.
 */
#include "runtime/bounded_text.h"

namespace tessarine {

namespace {

// Length of the text in destination, or capacity when no NUL lies inside it.
std::size_t BoundedLength(const char* text, std::size_t capacity) {
  std::size_t length = 0;
  while (length < capacity && text[length] != '\0') {
    ++length;
  }
  return length;
}

}  // namespace

std::size_t TextLength(const char* text) {
  std::size_t length = 0;
  while (text[length] != '\0') {
    ++length;
  }
  return length;
}

void BoundedCopy(char* destination, const char* source, std::size_t capacity) {
  if (capacity == 0) {
    return;
  }
  destination[0] = '\0';
  CountedAppend(destination, source, TextLength(source), capacity);
}

void BoundedAppend(char* destination, const char* source, std::size_t capacity) {
  CountedAppend(destination, source, TextLength(source), capacity);
}

void CountedAppend(char* destination, const char* source, std::size_t count, std::size_t capacity) {
  if (capacity == 0) {
    return;
  }
  const std::size_t start = BoundedLength(destination, capacity);
  std::size_t added = 0;
  while (added < count && source[added] != '\0') {
    ++added;
  }
  // start + added bytes and the NUL must fit; start == capacity means no NUL was found.
  if (start >= capacity || added >= capacity - start) {
    // The text already there is dropped too: with capacity 8 and "abcde" in place, 3 more bytes
    // fail because 3 >= 8 - 5, while 2 would fit.
    destination[0] = '\0';
    return;
  }
  for (std::size_t i = 0; i < added; ++i) {
    destination[start + i] = source[i];
  }
  destination[start + added] = '\0';
}

void BoundedFormatUnsigned(char* destination, std::size_t capacity, const char* format, std::uint32_t value) {
  if (capacity == 0) {
    return;
  }
  char digits[11];
  std::size_t digitCount = 0;
  // Digits come out lowest first, so 305 is stored as 5, 0, 3 and reversed when it is inserted;
  // the do-while gives 0 its one digit.
  do {
    digits[digitCount++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);

  std::size_t out = 0;
  for (const char* p = format; *p != '\0'; ++p) {
    const char* piece = p;
    std::size_t pieceLength = 1;
    char number[11];
    if (p[0] == '%' && p[1] == 'u') {
      for (std::size_t i = 0; i < digitCount; ++i) {
        number[i] = digits[digitCount - 1 - i];
      }
      piece = number;
      pieceLength = digitCount;
      ++p;
    } else if (p[0] == '%' && p[1] == '%') {
      // The piece still points at the first percent sign; only the second is skipped.
      ++p;
    }
    // Strictly less than the room left, so out stays below capacity and the NUL has its byte.
    if (pieceLength >= capacity - out) {
      destination[0] = '\0';
      return;
    }
    for (std::size_t i = 0; i < pieceLength; ++i) {
      destination[out++] = piece[i];
    }
  }
  destination[out] = '\0';
}

}  // namespace tessarine
