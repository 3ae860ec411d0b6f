// Shows under valgrind memcheck that the BodyMac comparison takes no branch on the
// MACs. Memcheck reports "Conditional jump or move depends on uninitialised value(s)"
// for any branch or table index on bytes marked undefined.
//
// Usage: constant_time_check equal|unequal|branching|layer.
// - equal, unequal: both MACs are marked undefined, ConstantTimeDiffer compares them,
//   and only its result is marked defined before the program branches on it.
// - branching: an early-exit comparison run the same way, which memcheck must flag.
// - layer: OpenPasswordLayer itself on sealed messages, intact and altered. The
//   received BodyMac (the last two rows) is marked undefined before the call, and the
//   computed one as HmacSha256Finish hands it back (the call is wrapped at link time).
//   Only the 0-or-1 result of ConstantTimeDiffer, the one decision that chooses
//   between the text and the message, is marked defined (also wrapped). Any other
//   branch on either MAC inside the layer is reported. Built a second time with a
//   memcmp planted at the layer's call site, the same run must be flagged.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include <valgrind/memcheck.h>

#include "crypto/constant_time.h"
#include "crypto/hmac_sha256.h"
#include "crypto/sha256.h"
#include "envelope/block_table.h"
#include "envelope/password_layer.h"

// The wrapped calls, by their mangled names (-Wl,--wrap).

namespace {

bool markComputedMac = false;
int finishesMarked = 0;
int differCalls = 0;

}  // namespace

extern "C" void __real__ZN9tessarine16HmacSha256FinishERNS_17HmacSha256ContextEPh(tessarine::HmacSha256Context&,
                                                                                   std::uint8_t*);
extern "C" std::uint32_t __real__ZN9tessarine18ConstantTimeDifferEPKhS1_m(const std::uint8_t*, const std::uint8_t*,
                                                                            std::size_t);

extern "C" void __wrap__ZN9tessarine16HmacSha256FinishERNS_17HmacSha256ContextEPh(
    tessarine::HmacSha256Context& context, std::uint8_t* mac) {
  __real__ZN9tessarine16HmacSha256FinishERNS_17HmacSha256ContextEPh(context, mac);
  if (markComputedMac) {
    VALGRIND_MAKE_MEM_UNDEFINED(mac, tessarine::Sha256DigestSize);
    ++finishesMarked;
  }
}

extern "C" std::uint32_t __wrap__ZN9tessarine18ConstantTimeDifferEPKhS1_m(const std::uint8_t* a,
                                                                            const std::uint8_t* b,
                                                                            std::size_t length) {
  std::uint32_t differ = __real__ZN9tessarine18ConstantTimeDifferEPKhS1_m(a, b, length);
  // The comparison's one bit of result is what the caller may decide on.
  VALGRIND_MAKE_MEM_DEFINED(&differ, sizeof differ);
  ++differCalls;
  return differ;
}

namespace {

constexpr std::size_t MacSize = 32;

// The comparison that a careless MAC check would make.
__attribute__((noinline)) std::uint32_t BranchingDiffer(const std::uint8_t* a, const std::uint8_t* b,
                                                         std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    if (a[i] != b[i]) {
      return 1;
    }
  }
  return 0;
}

std::uint32_t Compare(bool branching, std::uint8_t (&computed)[MacSize], std::uint8_t (&received)[MacSize]) {
  VALGRIND_MAKE_MEM_UNDEFINED(computed, MacSize);
  VALGRIND_MAKE_MEM_UNDEFINED(received, MacSize);
  std::uint32_t differ = branching ? BranchingDiffer(computed, received, MacSize)
                                   : tessarine::ConstantTimeDiffer(computed, received, MacSize);
  VALGRIND_MAKE_MEM_DEFINED(&differ, sizeof differ);
  VALGRIND_MAKE_MEM_DEFINED(computed, MacSize);
  VALGRIND_MAKE_MEM_DEFINED(received, MacSize);
  return differ;
}

struct LayerCase {
  const char* what;
  const char* text;
  const char* openingPassword;
  int alteredRowFromEnd;  // 0: none; 1, 2: a BodyMac row; 3: the last body row
  int expected;
};

// Seals the text, alters the message as the case says, marks the received BodyMac
// undefined and opens it. Returns whether the result and the output are right.
bool OpenOneCase(const LayerCase& c) {
  tessarine::BlockTable table = tessarine::BlockTableCreate();
  if (table == nullptr) return false;
  tessarine::SealRandomValues values;
  for (std::size_t i = 0; i < sizeof values; ++i) {
    reinterpret_cast<std::uint8_t*>(&values)[i] = static_cast<std::uint8_t>(i * 29 + 3);
  }
  const char* password = "Password99";
  const std::uint32_t rows = tessarine::SealPasswordLayerWithValues(c.text, table, password, values);
  if (c.alteredRowFromEnd != 0) {
    table[rows - static_cast<std::uint32_t>(c.alteredRowFromEnd)][5] ^= 0x10;
  }
  static char output[10015];
  VALGRIND_MAKE_MEM_UNDEFINED(table[rows - 2], 16);
  VALGRIND_MAKE_MEM_UNDEFINED(table[rows - 1], 16);
  markComputedMac = true;
  const int finishesBefore = finishesMarked;
  const int differBefore = differCalls;
  const int opened = tessarine::OpenPasswordLayer(table, output, c.openingPassword, rows, sizeof output);
  markComputedMac = false;
  VALGRIND_MAKE_MEM_DEFINED(table[rows - 2], 16);
  VALGRIND_MAKE_MEM_DEFINED(table[rows - 1], 16);
  tessarine::BlockTableWipeAndFree(table);

  bool right = opened == c.expected;
  right = right && std::string(output) == (c.expected == 0 ? c.text : tessarine::PasswordLayerAlteredText);
  // The computed MAC was marked, and the layer decided through the constant-time
  // comparison; a planted comparison that bypasses it is left to memcheck to flag.
  right = right && finishesMarked == finishesBefore + 1;
  if (differCalls != differBefore + 1) {
    std::printf("%s: the layer did not compare through ConstantTimeDiffer\n", c.what);
  }
  if (!right) std::printf("%s: wrong result %d\n", c.what, opened);
  return right;
}

int CheckOpeningLayer() {
  const LayerCase cases[] = {
      {"intact, one block", "Hello", "Password99", 0, 0},
      {"intact, three blocks", "Meet at the north gate at nine, bring the key.", "Password99", 0, 0},
      {"first BodyMac row altered", "Hello", "Password99", 2, -1},
      {"second BodyMac row altered", "Meet at the north gate at nine, bring the key.", "Password99", 1, -1},
      {"body altered", "Meet at the north gate at nine, bring the key.", "Password99", 3, -1},
      {"wrong Password", "Hello", "Password98", 0, -1},
  };
  int wrong = 0;
  for (const LayerCase& c : cases) {
    if (!OpenOneCase(c)) ++wrong;
  }
  std::printf("layer: %d wrong result(s) in %zu cases\n", wrong, sizeof cases / sizeof cases[0]);
  return wrong == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s equal|unequal|branching|layer\n", argv[0]);
    return 2;
  }
  if (std::strcmp(argv[1], "layer") == 0) {
    return CheckOpeningLayer();
  }
  const bool equal = std::strcmp(argv[1], "equal") == 0;
  const bool branching = std::strcmp(argv[1], "branching") == 0;
  if (!equal && !branching && std::strcmp(argv[1], "unequal") != 0) {
    std::fprintf(stderr, "usage: %s equal|unequal|branching|layer\n", argv[0]);
    return 2;
  }
  int wrong = 0;
  // Equal MACs of several values; unequal ones differing in each byte and each bit
  // position in turn, and in every byte at once.
  for (std::size_t position = 0; position <= MacSize; ++position) {
    std::uint8_t computed[MacSize];
    std::uint8_t received[MacSize];
    for (std::size_t i = 0; i < MacSize; ++i) {
      computed[i] = static_cast<std::uint8_t>(i * 37 + position * 11 + 5);
    }
    std::memcpy(received, computed, MacSize);
    if (!equal) {
      if (position < MacSize) {
        received[position] ^= static_cast<std::uint8_t>(1u << (position % 8));
      } else {
        for (std::uint8_t& byte : received) byte = static_cast<std::uint8_t>(~byte);
      }
    }
    const std::uint32_t differ = Compare(branching, computed, received);
    if (differ != (equal ? 0u : 1u)) {
      ++wrong;
    }
  }
  std::printf("%s: %d wrong result(s)\n", argv[1], wrong);
  return wrong == 0 ? 0 : 1;
}
