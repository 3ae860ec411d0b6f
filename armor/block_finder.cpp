#include "armor/block_finder.h"

#include "armor/armored_text.h"
#include "armor/radix64_alphabet.h"
#include "runtime/line_breaks.h"
#include "runtime/text_encoding.h"

namespace tessarine {

namespace {

constexpr std::uint32_t kNone = UINT32_MAX;

enum class Kind { Alphabet, Dash, Period, Blank, Foreign, End };

struct Character {
  Kind kind;
  std::uint32_t length;  // bytes
};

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

bool IsLineBreakByte(unsigned char byte) { return byte == '\n' || byte == '\r'; }

// The character at p, one UTF-8 sequence long, or one byte when the bytes there are
// no well-formed UTF-8 sequence (an overlong form, a surrogate, a sequence cut short):
// the core's one reading of UTF-8, so that bytes no other reader takes for a blank
// never join a rule line here.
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
  char32_t codePoint = 0;
  const std::size_t length = DecodeUtf8Sequence(reinterpret_cast<const char*>(p), remaining, &codePoint);
  if (length == 0) {
    return {lead == 0xA0 || lead == 0xAD ? Kind::Blank : Kind::Foreign, 1};
  }
  return {IsBlankCodePoint(codePoint) ? Kind::Blank : Kind::Foreign, static_cast<std::uint32_t>(length)};
}

// Where the characters that no body holds (foreign ones, stray dashes and periods)
// stop along a stretch of text, for the later starts of a body.
struct NonBodyTracker {
  std::uint32_t behindLast = kNone;  // behind the last such character
  std::uint32_t lettersBehindLast = 0;
  std::uint32_t lineAfterLast = kNone;  // the start of the line after the last line holding one
  std::uint32_t lettersAfterLine = 0;
  bool lineHoldsOne = false;

  void Letter() {
    ++lettersBehindLast;
    ++lettersAfterLine;
  }
  void NonBody(std::uint32_t behind) {
    behindLast = behind;
    lettersBehindLast = 0;
    lineHoldsOne = true;
  }
  void LineBreak(std::uint32_t after) {
    if (lineHoldsOne) {
      lineAfterLast = after;
      lettersAfterLine = 0;
      lineHoldsOne = false;
    }
  }
};

class Reader {
 public:
  Reader(const char* pasted, std::uint32_t length)
      : text_(reinterpret_cast<const unsigned char*>(pasted)), length_(length) {
    for (std::uint32_t byte = 0; byte < 256; ++byte) {
      alphabet_[byte] = Radix64Index(static_cast<char>(byte)) != 64;
    }
    // The name line's characters before its dash: a rule line whose walk reads them
    // is a closing one.
    for (const char* p = ArmorNameLine; *p != '-'; ++p) {
      if (alphabet_[static_cast<unsigned char>(*p)]) {
        nameLetters_[nameLetterCount_++] = *p;
      }
    }
  }

  std::uint32_t Length() const { return length_; }
  Character At(std::uint32_t at) const { return CharacterAt(text_ + at, length_ - at, alphabet_); }
  bool IsAlphabet(std::uint32_t at) const { return alphabet_[text_[at]]; }
  bool IsAlphabetByte(unsigned char byte) const { return alphabet_[byte]; }
  unsigned char Byte(std::uint32_t at) const { return text_[at]; }
  // The length of the line break at at, by the core's one rule.
  std::size_t LineBreakAt(std::uint32_t at) const { return LineBreakLength(text_ + at, length_ - at); }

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

  // Whether a run of at least minimum dashes follows at, blanks before it aside;
  // *end is then behind its last dash.
  bool RuleLineFollows(std::uint32_t at, std::uint32_t minimum, std::uint32_t* end) const {
    while (At(at).kind == Kind::Blank) {
      at += At(at).length;
    }
    return At(at).kind == Kind::Dash && DashRun(at, end) >= minimum;
  }

  // Whether the alphabet characters of [from, to) are the name line's.
  bool IsNameLine(std::uint32_t from, std::uint32_t to) const {
    std::uint32_t matched = 0;
    for (std::uint32_t at = from; at < to; ++at) {
      if (!alphabet_[text_[at]]) continue;
      if (matched == nameLetterCount_ || text_[at] != static_cast<unsigned char>(nameLetters_[matched])) {
        return false;
      }
      ++matched;
    }
    return matched == nameLetterCount_;
  }

 private:
  const unsigned char* text_;
  std::uint32_t length_;
  bool alphabet_[256];  // the installed alphabet, looked up once per byte value
  char nameLetters_[sizeof ArmorNameLine] = {};
  std::uint32_t nameLetterCount_ = 0;
};

// The body starts of a block: the first, then the later ones the tracker saw, each
// used only when it leaves out something and keeps some letters.
void SetBodyStarts(ArmorBlockPlace* place, std::uint32_t first, const NonBodyTracker& tracker) {
  place->bodyStarts[0] = first;
  place->bodyStartCount = 1;
  const auto add = [place](std::uint32_t start, std::uint32_t letters) {
    if (start != kNone && letters != 0 && start > place->bodyStarts[place->bodyStartCount - 1]) {
      place->bodyStarts[place->bodyStartCount++] = start;
    }
  };
  add(tracker.behindLast, tracker.lettersBehindLast);
  if (!tracker.lineHoldsOne) {
    add(tracker.lineAfterLast, tracker.lettersAfterLine);
  }
}

// Letters in a row, with no blank between them, that no word of a language has: the
// line of a body.
constexpr std::uint32_t kBodyRun = 32;

// The walk from the end of a rule line: forward over everything but dashes and
// periods, to the period of its body. A period with a rule line behind it closes a
// whole block; a period without one ends a block whose closing lines were lost,
// unless the walk, with nothing foreign on its way, goes on over stray dashes and
// periods to a period with a rule line behind it: the block is then whole, with
// characters inside its body that no Tessarine writes. A walk that meets the name
// line's dash belongs to a closing rule line and opens nothing; one that meets
// another rule line or the end with no period on its way opens a block cut short
// (unless it closes a block itself) when a body's worth of letters, or a body line's run of them, came before anything
// foreign (a reply that lost its last lines), and nothing otherwise.
bool WalkFromRuleLine(const Reader& reader, std::uint32_t ruleStart, std::uint32_t ruleEnd, std::uint32_t dashes,
                      bool closing, ArmorBlockPlace* place) {
  NonBodyTracker tracker;
  std::uint32_t letters = 0;
  std::uint32_t lettersBeforeForeign = 0;
  std::uint32_t firstForeign = kNone;
  std::uint32_t run = 0;  // letters with no blank between them, before anything foreign
  std::uint32_t longestRun = 0;
  std::uint32_t at = ruleEnd;
  Character ch = reader.At(at);
  for (; ch.kind != Kind::Dash && ch.kind != Kind::Period && ch.kind != Kind::End; ch = reader.At(at)) {
    if (ch.kind == Kind::Alphabet) {
      ++letters;
      if (firstForeign == kNone) {
        ++lettersBeforeForeign;
        longestRun = ++run > longestRun ? run : longestRun;
      }
      tracker.Letter();
    } else if (ch.kind == Kind::Blank) {
      run = 0;
      if (IsLineBreakByte(reader.Byte(at))) {
        tracker.LineBreak(at + 1);
      }
    } else if (ch.kind == Kind::Foreign) {
      firstForeign = firstForeign == kNone ? at : firstForeign;
      tracker.NonBody(at + ch.length);
    }
    at += ch.length;
  }
  const bool foreign = firstForeign != kNone;
  const auto cutShort = [&](std::uint32_t stop) {
    if (closing || dashes < ArmorRuleLineDashes ||
        (lettersBeforeForeign < ArmorShortestBody && longestRun < kBodyRun)) {
      return false;
    }
    const std::uint32_t end = foreign ? firstForeign : stop;
    *place = {ruleStart, end, end, {ruleEnd}, 1, lettersBeforeForeign, 0, ArmorBlockShape::CutShort};
    return true;
  };
  bool found = false;
  std::uint32_t strayEnd = at + 1;
  const std::uint32_t stop = at;
  if (ch.kind == Kind::Period) {
    std::uint32_t closingEnd = 0;
    if (reader.RuleLineFollows(at + 1, ArmorShortRuleLineDashes, &closingEnd)) {
      if (letters == 0) {
        return false;  // a frame with nothing inside
      }
      *place = {ruleStart, at, closingEnd, {}, 0, letters, 0, ArmorBlockShape::Whole};
      SetBodyStarts(place, ruleEnd, tracker);
      return true;
    }
    if (dashes >= ArmorRuleLineDashes && letters != 0) {
      *place = {ruleStart, at, at + 1, {}, 0, letters, 0, ArmorBlockShape::WithoutClosing};
      SetBodyStarts(place, ruleEnd, tracker);
      found = true;
    }
  } else if (ch.kind == Kind::Dash) {
    if (reader.IsNameLine(ruleEnd, at)) {
      return false;
    }
    if (reader.DashRun(at, &strayEnd) >= ArmorShortRuleLineDashes) {
      return cutShort(stop);
    }
  } else {
    return cutShort(stop);
  }
  if (foreign) {
    return found || cutShort(stop);
  }
  // Stray dashes and periods, with only letters and blanks around them.
  for (at = strayEnd, ch = reader.At(at); ch.kind != Kind::Foreign && ch.kind != Kind::End; ch = reader.At(at)) {
    if (ch.kind == Kind::Alphabet) {
      ++letters;
    } else if (ch.kind == Kind::Period) {
      std::uint32_t closingEnd = 0;
      if (reader.RuleLineFollows(at + 1, ArmorShortRuleLineDashes, &closingEnd)) {
        if (letters == 0) {
          return false;  // a frame around dashes and periods alone
        }
        *place = {ruleStart, at, closingEnd, {ruleEnd}, 1, letters, 0, ArmorBlockShape::Interrupted};
        return true;
      }
    } else if (ch.kind == Kind::Dash) {
      std::uint32_t runEnd = at + 1;
      if (reader.DashRun(at, &runEnd) >= ArmorShortRuleLineDashes) {
        break;
      }
      at = runEnd;
      continue;
    }
    at += ch.length;
  }
  return found || cutShort(stop);
}

// Reply headers, which put what stands below them one level deeper, as quote marks
// do: a line "-----Original Message-----", or a line "From:" with "Sent:" or "Date:"
// on one of the four lines below it. The headers of forwarded messages (a line that
// says "forwarded message" on or just above it) stand side by side: all of them
// together add one level.
struct ReplyHeaders {
  static constexpr std::uint32_t Capacity = 64;
  std::uint32_t count = 0;
  std::uint32_t at[Capacity] = {};
  bool forwarded[Capacity] = {};

  std::uint32_t LevelAt(std::uint32_t position) const {
    std::uint32_t level = 0;
    bool underForward = false;
    for (std::uint32_t i = 0; i < count && at[i] < position; ++i) {
      if (forwarded[i]) {
        underForward = true;
      } else {
        ++level;
      }
    }
    return level + (underForward ? 1 : 0);
  }
};

class Lines {
 public:
  explicit Lines(const Reader& reader) : reader_(reader) {}

  // The end of the line that starts at start: its line break, or the end of the text.
  std::uint32_t EndOf(std::uint32_t start) const {
    while (start < reader_.Length() && !IsLineBreakByte(reader_.Byte(start))) ++start;
    return start;
  }
  // The start of the next line after a line that ends at end.
  std::uint32_t NextStart(std::uint32_t end) const {
    return end < reader_.Length() ? end + static_cast<std::uint32_t>(reader_.LineBreakAt(end)) : end;
  }
  // The line's text behind its quote marks and blanks.
  std::uint32_t ContentOf(std::uint32_t start, std::uint32_t end) const {
    while (start < end && (reader_.Byte(start) == ' ' || reader_.Byte(start) == '\t' || reader_.Byte(start) == '>' ||
                           reader_.Byte(start) == '|')) {
      ++start;
    }
    return start;
  }
  bool StartsWith(std::uint32_t from, std::uint32_t end, const char* word) const {
    for (; *word != '\0'; ++word, ++from) {
      if (from >= end || Lower(reader_.Byte(from)) != Lower(static_cast<unsigned char>(*word))) return false;
    }
    return true;
  }
  bool Holds(std::uint32_t from, std::uint32_t end, const char* words) const {
    for (; from < end; ++from) {
      if (StartsWith(from, end, words)) return true;
    }
    return false;
  }

 private:
  static unsigned char Lower(unsigned char byte) {
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
  }
  const Reader& reader_;
};

ReplyHeaders FindReplyHeaders(const Reader& reader) {
  ReplyHeaders headers;
  const Lines lines(reader);
  bool forwardedAbove[2] = {false, false};  // the two lines above
  std::uint32_t quietLines = 0;             // lines of a header just counted
  for (std::uint32_t start = 0; start < reader.Length() && headers.count < ReplyHeaders::Capacity;) {
    const std::uint32_t end = lines.EndOf(start);
    const std::uint32_t content = lines.ContentOf(start, end);
    const bool forwardedHere = lines.Holds(content, end, "forwarded message");
    bool header = lines.StartsWith(content, end, "-----Original Message-----");
    if (!header && lines.StartsWith(content, end, "From:")) {
      std::uint32_t below = lines.NextStart(end);
      for (int i = 0; i < 4 && !header && below < reader.Length(); ++i) {
        const std::uint32_t belowEnd = lines.EndOf(below);
        const std::uint32_t belowContent = lines.ContentOf(below, belowEnd);
        header = lines.StartsWith(belowContent, belowEnd, "Sent:") || lines.StartsWith(belowContent, belowEnd, "Date:");
        below = lines.NextStart(belowEnd);
      }
    }
    if (header && quietLines == 0) {
      headers.at[headers.count] = start;
      headers.forwarded[headers.count] = forwardedHere || forwardedAbove[0] || forwardedAbove[1];
      ++headers.count;
      quietLines = 5;
    } else if (quietLines > 0) {
      --quietLines;
    }
    forwardedAbove[1] = forwardedAbove[0];
    forwardedAbove[0] = forwardedHere;
    const std::uint32_t next = lines.NextStart(end);
    start = next > end ? next : end + 1;
  }
  return headers;
}

// Quote marks in the blanks that open the line of the first letter from start on.
std::uint32_t QuoteMarksBefore(const Reader& reader, std::uint32_t start, std::uint32_t end) {
  while (start < end && !reader.IsAlphabet(start)) ++start;
  // Quote marks open a line: a line start further back than this has none to count
  // that matter, and the walk back stays short however long the line.
  constexpr std::uint32_t kLongestLineStart = 4096;
  const std::uint32_t earliest = start > kLongestLineStart ? start - kLongestLineStart : 0;
  std::uint32_t lineStart = start;
  while (lineStart > earliest && !IsLineBreakByte(reader.Byte(lineStart - 1))) --lineStart;
  std::uint32_t marks = 0;
  for (std::uint32_t at = lineStart; at < start;) {
    const Character ch = reader.At(at);
    if (ch.kind != Kind::Blank) break;
    marks += reader.Byte(at) == '>' ? 1 : 0;
    at += ch.length;
  }
  return marks;
}

class BlockLister {
 public:
  BlockLister(const Reader& reader, ArmorBlockList* list) : reader_(reader), list_(list) {
    list_->count = 0;
    list_->found = 0;
  }

  void Add(const ArmorBlockPlace& place) {
    ++list_->found;
    if (list_->count < ArmorBlockListCapacity) {
      list_->blocks[list_->count++] = place;
    }
  }
  bool EndsAt(std::uint32_t period) const {
    return list_->count != 0 && list_->blocks[list_->count - 1].bodyEnd == period;
  }

  // Depths, then the short bodies that a longer one outranks are left out.
  void Finish() {
    const ReplyHeaders headers = FindReplyHeaders(reader_);
    std::uint32_t longDepth = kNone;
    for (std::uint32_t i = 0; i < list_->count; ++i) {
      ArmorBlockPlace& place = list_->blocks[i];
      place.quoteDepth = QuoteMarksBefore(reader_, place.bodyStarts[0], place.bodyEnd) +
                         headers.LevelAt(place.bodyStarts[0]);
      if (place.bodyLetters >= ArmorShortestBody && place.quoteDepth < longDepth) {
        longDepth = place.quoteDepth;
      }
    }
    std::uint32_t kept = 0;
    for (std::uint32_t i = 0; i < list_->count; ++i) {
      const ArmorBlockPlace& place = list_->blocks[i];
      if (place.bodyLetters >= ArmorShortestBody || longDepth == kNone || place.quoteDepth < longDepth) {
        list_->blocks[kept++] = place;
      }
    }
    list_->found -= list_->count - kept;
    list_->count = kept;
  }

 private:
  const Reader& reader_;
  ArmorBlockList* list_;
};

// One pass over the text. At each rule line the walk from it; at each period that a
// rule line follows, a block pasted without its first rule line when no walk ended
// there: its body is the stretch of alphabet characters and blanks before the period.
void List(const Reader& reader, ArmorBlockList* list) {
  BlockLister lister(reader, list);
  std::uint32_t stretchStart = 0;    // behind the last character that is neither alphabet nor blank
  std::uint32_t stretchLetters = 0;  // alphabet characters since then
  NonBodyTracker lines;              // for the line after the last one that is not body
  Kind lastSeen = Kind::Blank;       // the last character that is not blank
  std::uint32_t periodAt = 0;        // when lastSeen is a period: where, and its stretch
  std::uint32_t periodStretchStart = 0;
  std::uint32_t periodStretchLetters = 0;
  NonBodyTracker periodLines;

  std::uint32_t at = 0;
  for (Character ch = reader.At(at); ch.kind != Kind::End; ch = reader.At(at)) {
    switch (ch.kind) {
      case Kind::Dash: {
        std::uint32_t runEnd = at + 1;
        const std::uint32_t dashes = reader.DashRun(at, &runEnd);
        // A rule line right behind a period closes that block: it starts no cut-short one.
        ArmorBlockPlace walked{};
        const bool opens = dashes >= ArmorShortRuleLineDashes &&
                           WalkFromRuleLine(reader, at, runEnd, dashes, lastSeen == Kind::Period, &walked);
        // A rule line that opens a whole block is no closing line of the stretch before
        // it: that is a sentence ending above the block.
        const bool opensWhole =
            opens && (walked.shape == ArmorBlockShape::Whole || walked.shape == ArmorBlockShape::Interrupted);
        if (dashes >= ArmorRuleLineDashes && lastSeen == Kind::Period && periodStretchLetters > 0 && !opensWhole &&
            !lister.EndsAt(periodAt)) {
          ArmorBlockPlace place = {periodStretchStart, periodAt, runEnd, {}, 0, periodStretchLetters, 0,
                                   ArmorBlockShape::WithoutOpening};
          // The stretch already starts behind its last foreign character.
          periodLines.behindLast = kNone;
          SetBodyStarts(&place, periodStretchStart, periodLines);
          lister.Add(place);
        }
        if (opens) {
          lister.Add(walked);
        }
        lastSeen = Kind::Dash;
        stretchStart = runEnd;
        stretchLetters = 0;
        lines.NonBody(runEnd);
        at = runEnd;
        continue;
      }
      case Kind::Period:
        periodAt = at;
        periodStretchStart = stretchStart;
        periodStretchLetters = stretchLetters;
        periodLines = lines;
        lastSeen = Kind::Period;
        stretchStart = at + 1;
        stretchLetters = 0;
        lines.NonBody(at + 1);
        break;
      case Kind::Foreign:
        lastSeen = Kind::Foreign;
        stretchStart = at + ch.length;
        stretchLetters = 0;
        lines.NonBody(at + ch.length);
        break;
      case Kind::Alphabet:
        if (stretchLetters == 0) {
          stretchStart = at;  // the stretch starts at its first letter, blanks before it aside
        }
        lastSeen = Kind::Alphabet;
        ++stretchLetters;
        lines.Letter();
        break;
      case Kind::Blank:
        if (IsLineBreakByte(reader.Byte(at))) {
          lines.LineBreak(at + 1);
        }
        break;
      case Kind::End:
        break;
    }
    at += ch.length;
  }
  lister.Finish();
}

}  // namespace

void ListArmorBlocks(const char* pasted, std::uint32_t length, ArmorBlockList* list) {
  List(Reader(pasted, length), list);
}

std::uint32_t CopyArmorBody(const char* pasted, std::uint32_t bodyStart, std::uint32_t bodyEnd, char* body,
                            std::uint32_t capacity) {
  std::uint32_t count = 0;
  for (std::uint32_t at = bodyStart; at < bodyEnd && count < capacity; ++at) {
    if (Radix64Index(pasted[at]) != 64) {
      body[count++] = pasted[at];
    }
  }
  body[count] = '\0';
  return count;
}

bool IsStrictArmorBody(const char* pasted, std::uint32_t length, std::uint32_t bodyStart, std::uint32_t bodyEnd,
                       std::uint32_t capacity) {
  const Reader reader(pasted, length);
  // The strict reading, one kept character at a time, as ExtractArmorBody keeps them.
  std::uint32_t strictAt = 0;
  std::uint32_t strictKept = 0;
  const auto nextStrictLetter = [&]() -> int {
    for (; strictAt < length && pasted[strictAt] != '\0' && strictKept < capacity; ++strictAt) {
      const char ch = pasted[strictAt];
      if (strictAt >= ArmorStopPosition && (ch == '-' || ch == '.')) break;
      if (ch == ' ' || ch == '\r' || ch == '\n' || ch == '-') continue;
      ++strictKept;
      if (reader.IsAlphabetByte(static_cast<unsigned char>(ch))) {
        ++strictAt;
        return static_cast<unsigned char>(ch);
      }
    }
    strictAt = length;
    return -1;
  };
  std::uint32_t count = 0;
  for (std::uint32_t at = bodyStart; at < bodyEnd && count < capacity; ++at) {
    if (reader.IsAlphabet(at)) {
      if (nextStrictLetter() != reader.Byte(at)) {
        return false;
      }
      ++count;
    }
  }
  return nextStrictLetter() == -1;
}

}  // namespace tessarine
