// The tolerant reading of a pasted text: every armored block found wherever it stands
// in a longer text (a mail thread, a chat log), however a channel indented, quoted,
// re-wrapped or spaced its lines, with how deeply each is quoted. It only ever picks
// characters that were in the paste; the message authentication decides whether
// they open, so a wrong guess can only fail.
#pragma once

#include <cstdint>

namespace tessarine {

// At least this many dashes, with nothing but blanks between them, make a rule line.
inline constexpr std::uint32_t ArmorRuleLineDashes = 36;
// A rule line a dash or two short (a converter took its last dash for a hyphen) still
// frames a block whose body and both rule lines are there.
inline constexpr std::uint32_t ArmorShortRuleLineDashes = 34;
// The body of the shortest block, 7 rows of 16 bytes. A shorter body does not compete
// with a longer one quoted as deeply: a paragraph between two lines of dashes is no
// block.
inline constexpr std::uint32_t ArmorShortestBody = 150;

enum class ArmorBlockShape : std::uint8_t {
  Whole,           // rule line, body, period, rule line
  Interrupted,     // a whole block with a stray dash or period inside its body
  WithoutOpening,  // the body with its trailer, the first rule line lost
  WithoutClosing,  // the first rule line and the body up to its period, the rest lost
  CutShort,        // the first rule line and body lines, the period and all behind it lost
};

inline constexpr std::uint32_t ArmorBodyStartsMaximum = 3;

// Where a block stands in a pasted text, as byte offsets. Its body is the alphabet
// characters in [bodyStarts[0], bodyEnd). When the body holds characters that no
// body has (a subject line taken in behind a separator of dashes), the later starts
// leave them out: behind the last such character, then at the start of the line
// after the last line that holds one.
struct ArmorBlockPlace {
  std::uint32_t blockStart;  // the first dash of the opening rule line, or the body's start
  std::uint32_t bodyEnd;     // the body's period; for CutShort where its letters stop
  std::uint32_t blockEnd;    // behind the closing rule line's last dash, or the period
  std::uint32_t bodyStarts[ArmorBodyStartsMaximum];
  std::uint32_t bodyStartCount;  // 1 to 3, increasing
  std::uint32_t bodyLetters;     // alphabet characters from bodyStarts[0] to bodyEnd
  // Quote marks before the body's first line, and one more for each reply header
  // ("-----Original Message-----", or "From:" over "Sent:" or "Date:") above it; the
  // headers of forwarded messages add one in all.
  std::uint32_t quoteDepth;
  ArmorBlockShape shape;
};

inline constexpr std::uint32_t ArmorBlockListCapacity = 64;

struct ArmorBlockList {
  std::uint32_t count;  // blocks in blocks[], in the order of the paste
  std::uint32_t found;  // blocks found: more than count when the list was full
  ArmorBlockPlace blocks[ArmorBlockListCapacity];
};

// Lists every block in length bytes of pasted text (NUL bytes among them are plain
// foreign characters). A body shorter than ArmorShortestBody is left out when a
// longer one stands at the same quoting depth or a shallower one.
void ListArmorBlocks(const char* pasted, std::uint32_t length, ArmorBlockList* list);

// Writes the alphabet characters of [bodyStart, bodyEnd) into body (capacity + 1
// bytes), at most capacity of them, NUL-terminated, and returns their number.
std::uint32_t CopyArmorBody(const char* pasted, std::uint32_t bodyStart, std::uint32_t bodyEnd, char* body,
                            std::uint32_t capacity);

// True when the alphabet characters of [bodyStart, bodyEnd), cut at capacity as
// CopyArmorBody cuts them, are exactly the alphabet characters that the strict
// reading (ExtractArmorBody) takes from the same length bytes: such a body has been
// tried already.
bool IsStrictArmorBody(const char* pasted, std::uint32_t length, std::uint32_t bodyStart, std::uint32_t bodyEnd,
                       std::uint32_t capacity);

}  // namespace tessarine
