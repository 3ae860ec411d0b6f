#include "armor/block_finder.h"

#include "armor/radix64_alphabet.h"

namespace tessarine {

namespace {

enum class Kind { Alphabet, Dash, Period, Blank, Foreign, End };

struct Character {
  Kind kind;
  std::uint32_t length;  // bytes
};

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Blanks of every width and the characters that show nothing: what mailers, chats
// and HTML converters put between the dashes or into the body. U+00A0 and U+00AD
// also count as their lone Windows-1252 bytes.
bool IsBlankCodePoint(std::uint32_t c) {
  return c == 0x00A0 || c == 0x00AD || c == 0x034F || c == 0x1680 || c == 0x180E ||
         (c >= 0x2000 && c <= 0x200F) ||  // the typographic spaces, zero-width space and joiners, marks
         (c >= 0x2028 && c <= 0x202F) ||  // line and paragraph separators, embeddings, narrow no-break space
         (c >= 0x205F && c <= 0x2064) ||  // medium mathematical space, word joiner, invisible operators
         (c >= 0x2066 && c <= 0x206F) || c == 0x3000 || c == 0xFEFF;
}

// Quote marks of any depth, line breaks and page breaks, spaces and tabs, and the
// "=" that a quoted-printable soft break leaves behind.
bool IsBlankByte(unsigned char byte) {
  return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n' || byte == '\v' || byte == '\f' ||
         byte == '>' || byte == '|' || byte == '=';
}

// The character at p, one UTF-8 sequence long, or one byte when the bytes there are
// no UTF-8 sequence.
Character CharacterAt(const unsigned char* p, std::uint32_t remaining, const bool (&alphabet)[256]) {
  if (remaining == 0) {
    return {Kind::End, 0};
  }
  const unsigned char lead = p[0];
  if (lead < 0x80) {
    if (lead == '-') return {Kind::Dash, 1};
    if (lead == '.') return {Kind::Period, 1};
    if (IsBlankByte(lead)) return {Kind::Blank, 1};
    return {alphabet[lead] ? Kind::Alphabet : Kind::Foreign, 1};
  }
  // Lead bytes C2..F4 start sequences of 2, 3 and 4 bytes; the rest start none.
  const std::uint32_t length = lead >= 0xF5 ? 0 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  bool sequence = length != 0 && length <= remaining;
  for (std::uint32_t i = 1; sequence && i < length; ++i) {
    sequence = IsContinuation(p[i]);
  }
  if (!sequence) {
    return {lead == 0xA0 || lead == 0xAD ? Kind::Blank : Kind::Foreign, 1};
  }
  std::uint32_t codePoint = lead & (0x7F >> length);
  for (std::uint32_t i = 1; i < length; ++i) {
    codePoint = (codePoint << 6) | (p[i] & 0x3F);
  }
  return {IsBlankCodePoint(codePoint) ? Kind::Blank : Kind::Foreign, length};
}

class Reader {
 public:
  Reader(const char* pasted, std::uint32_t length)
      : text_(reinterpret_cast<const unsigned char*>(pasted)), length_(length) {
    for (std::uint32_t byte = 0; byte < 256; ++byte) {
      alphabet_[byte] = Radix64Index(static_cast<char>(byte)) != 64;
    }
  }

  Character At(std::uint32_t at) const { return CharacterAt(text_ + at, length_ - at, alphabet_); }
  bool IsAlphabet(std::uint32_t at) const { return alphabet_[text_[at]]; }
  bool IsAlphabetCharacter(char ch) const { return alphabet_[static_cast<unsigned char>(ch)]; }

  // The dashes from at (a dash) on, as long as only blanks stand between them.
  // Returns their number and sets *end behind the last one.
  std::uint32_t DashRun(std::uint32_t at, std::uint32_t* end) const {
    std::uint32_t dashes = 0;
    std::uint32_t next = at;
    while (At(next).kind == Kind::Dash) {
      ++dashes;
      *end = next + 1;
      next = *end;
      while (At(next).kind == Kind::Blank) {
        next += At(next).length;
      }
    }
    return dashes;
  }

  // From at to the first dash or period or the end, every character but the
  // alphabet's skipped. Sets *stop to where the walk ended and *letters to the
  // alphabet characters it passed, and returns the kind of character it ended at.
  Kind BodyWalk(std::uint32_t at, std::uint32_t* stop, std::uint32_t* letters) const {
    *letters = 0;
    Character ch = At(at);
    while (ch.kind != Kind::Dash && ch.kind != Kind::Period && ch.kind != Kind::End) {
      if (ch.kind == Kind::Alphabet) {
        ++*letters;
      }
      at += ch.length;
      ch = At(at);
    }
    *stop = at;
    return ch.kind;
  }

 private:
  const unsigned char* text_;
  std::uint32_t length_;
  bool alphabet_[256];  // the installed alphabet, looked up once per byte value
};

// The body of the shortest block, 7 rows of 16 bytes. A shorter one cannot open,
// so a body of at least this many characters is preferred to any shorter one: a
// paragraph between two lines of dashes is no block.
inline constexpr std::uint32_t kShortestBody = 150;

// The kinds of block the finder tells apart, in order of preference.
enum Shape { WholeBlock, WithoutOpening, WithoutClosing, ShapeCount };

// The first place found of each shape, one set for bodies of kShortestBody
// characters or more and one for shorter bodies.
struct Choices {
  bool found[2][ShapeCount] = {};
  ArmorBlockPlace place[2][ShapeCount] = {};

  void Offer(Shape shape, std::uint32_t letters, const ArmorBlockPlace& offered) {
    const int size = letters >= kShortestBody ? 0 : 1;
    if (!found[size][shape]) {
      found[size][shape] = true;
      place[size][shape] = offered;
    }
  }
  bool Best(ArmorBlockPlace* chosen) const {
    for (int size = 0; size < 2; ++size) {
      for (int shape = 0; shape < ShapeCount; ++shape) {
        if (found[size][shape]) {
          *chosen = place[size][shape];
          return true;
        }
      }
    }
    return false;
  }
};

// One pass over the text. The shapes: an opening rule line whose body ends at a
// period right before a closing rule line; a period right before a rule line, the
// body being the stretch of alphabet characters and blanks before it (the block
// pasted without its first line); an opening rule line whose body ends at a period
// (the closing line lost). A rule line whose walk ends at a dash opens nothing:
// that is the closing line, followed by the name line.
bool Locate(const Reader& reader, ArmorBlockPlace* place) {
  Choices choices;
  // The last rule line, when its walk ended at a period.
  bool opening = false;
  ArmorBlockPlace openingPlace{};
  std::uint32_t openingLetters = 0;

  std::uint32_t stretchStart = 0;    // behind the last character that is neither alphabet nor blank
  std::uint32_t stretchLetters = 0;  // alphabet characters since then
  Kind lastSeen = Kind::Blank;       // the last character that is not blank
  std::uint32_t periodAt = 0;        // when lastSeen is a period: where, and its stretch
  std::uint32_t periodStretchStart = 0;
  std::uint32_t periodStretchLetters = 0;

  std::uint32_t at = 0;
  for (Character ch = reader.At(at); ch.kind != Kind::End; ch = reader.At(at)) {
    switch (ch.kind) {
      case Kind::Dash: {
        std::uint32_t runEnd = at + 1;
        const std::uint32_t dashes = reader.DashRun(at, &runEnd);
        if (dashes >= ArmorRuleLineDashes) {
          if (lastSeen == Kind::Period) {
            if (opening && openingPlace.bodyEnd == periodAt) {
              ArmorBlockPlace whole = openingPlace;
              whole.blockEnd = runEnd;
              if (openingLetters >= kShortestBody) {
                *place = whole;
                return true;
              }
              choices.Offer(WholeBlock, openingLetters, whole);
            }
            if (periodStretchLetters > 0) {
              choices.Offer(WithoutOpening, periodStretchLetters,
                            {periodStretchStart, periodStretchStart, periodAt, runEnd, false});
            }
          }
          std::uint32_t stop = runEnd;
          opening = reader.BodyWalk(runEnd, &stop, &openingLetters) == Kind::Period;
          openingPlace = {at, runEnd, stop, stop + 1, true};
          if (opening) {
            choices.Offer(WithoutClosing, openingLetters, openingPlace);
          }
        }
        lastSeen = Kind::Dash;
        stretchStart = runEnd;
        stretchLetters = 0;
        at = runEnd;
        continue;
      }
      case Kind::Period:
        periodAt = at;
        periodStretchStart = stretchStart;
        periodStretchLetters = stretchLetters;
        lastSeen = Kind::Period;
        stretchStart = at + 1;
        stretchLetters = 0;
        break;
      case Kind::Foreign:
        lastSeen = Kind::Foreign;
        stretchStart = at + ch.length;
        stretchLetters = 0;
        break;
      case Kind::Alphabet:
        if (stretchLetters == 0) {
          stretchStart = at;  // the stretch starts at its first letter, blanks before it aside
        }
        lastSeen = Kind::Alphabet;
        ++stretchLetters;
        break;
      case Kind::Blank:
      case Kind::End:
        break;
    }
    at += ch.length;
  }
  return choices.Best(place);
}

}  // namespace

bool LocateArmorBlock(const char* pasted, std::uint32_t length, ArmorBlockPlace* place) {
  return Locate(Reader(pasted, length), place);
}

std::uint32_t FindArmorBody(const char* pasted, std::uint32_t length, char* body, std::uint32_t capacity) {
  const Reader reader(pasted, length);
  ArmorBlockPlace place{};
  std::uint32_t count = 0;
  if (Locate(reader, &place)) {
    for (std::uint32_t at = place.bodyStart; at < place.bodyEnd && count < capacity; ++at) {
      if (reader.IsAlphabet(at)) {
        body[count++] = pasted[at];
      }
    }
  }
  body[count] = '\0';
  return count;
}

bool FoundArmorBodyDiffers(const char* pasted, std::uint32_t length, const char* strictBody,
                           std::uint32_t capacity) {
  const Reader reader(pasted, length);
  ArmorBlockPlace place{};
  if (!Locate(reader, &place)) {
    return false;
  }
  // The strict body keeps characters that the decoder skips; only its alphabet
  // characters are compared.
  const char* strict = strictBody;
  const auto skipToAlphabet = [&reader](const char* p) {
    while (*p != '\0' && !reader.IsAlphabetCharacter(*p)) {
      ++p;
    }
    return p;
  };
  std::uint32_t count = 0;
  for (std::uint32_t at = place.bodyStart; at < place.bodyEnd && count < capacity; ++at) {
    if (reader.IsAlphabet(at)) {
      strict = skipToAlphabet(strict);
      if (*strict != pasted[at]) {
        return true;
      }
      ++strict;
      ++count;
    }
  }
  return *skipToAlphabet(strict) != '\0';
}

}  // namespace tessarine
