#include "platform/qt/text_crossing.h"

#include <cstring>

#include "runtime/secure_fill.h"

namespace tessarine {

namespace {

constexpr char16_t LineSeparator = 0x2028;
constexpr char16_t ParagraphSeparator = 0x2029;
constexpr char32_t ReplacementCharacter = 0xFFFD;
constexpr char32_t LastCodePoint = 0x10FFFF;

// Windows-1252 from 0x80 to 0x9F. The five bytes that code page leaves undefined
// stay the C1 controls of the same value, as Windows converts them.
constexpr char16_t Windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Collects the encoding: counts every byte, stores those that fit.
class ByteSink {
 public:
  ByteSink(char* destination, std::uint32_t capacity) : destination_(destination), capacity_(capacity) {}

  void Put(std::uint32_t byte) {
    if (length_ < capacity_) {
      destination_[length_] = static_cast<char>(byte);
    }
    ++length_;
  }

  void PutCodePoint(char32_t codePoint) {
    if (codePoint < 0x80) {
      Put(codePoint);
    } else if (codePoint < 0x800) {
      Put(0xC0 | (codePoint >> 6));
      Put(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
      Put(0xE0 | (codePoint >> 12));
      Put(0x80 | ((codePoint >> 6) & 0x3F));
      Put(0x80 | (codePoint & 0x3F));
    } else {
      Put(0xF0 | (codePoint >> 18));
      Put(0x80 | ((codePoint >> 12) & 0x3F));
      Put(0x80 | ((codePoint >> 6) & 0x3F));
      Put(0x80 | (codePoint & 0x3F));
    }
  }

  std::uint32_t Length() const { return length_; }

 private:
  char* destination_;
  std::uint32_t capacity_;
  std::uint32_t length_ = 0;
};

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence at text (RFC 3629: no overlong forms,
// no surrogates, nothing above U+10FFFF), or 0 when there is none.
std::size_t Utf8SequenceLength(const unsigned char* text, std::size_t remaining, char32_t& codePoint) {
  const unsigned char lead = text[0];
  std::size_t length = 0;
  char32_t minimum = 0;
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  }
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    minimum = 0x80;
    codePoint = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    minimum = 0x800;
    codePoint = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    minimum = 0x10000;
    codePoint = lead & 0x07;
  } else {
    return 0;
  }
  if (remaining < length) {
    return 0;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (!IsContinuation(text[i])) {
      return 0;
    }
    codePoint = (codePoint << 6) | (text[i] & 0x3F);
  }
  if (codePoint < minimum || codePoint > LastCodePoint || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
    return 0;
  }
  return length;
}

bool IsValidUtf8(const unsigned char* text, std::size_t length) {
  std::size_t offset = 0;
  while (offset < length) {
    char32_t codePoint = 0;
    const std::size_t sequence = Utf8SequenceLength(text + offset, length - offset, codePoint);
    if (sequence == 0) {
      return false;
    }
    offset += sequence;
  }
  return true;
}

void AppendCodePoint(QString& text, char32_t codePoint) {
  if (codePoint < 0x10000) {
    text.append(QChar(static_cast<char16_t>(codePoint)));
  } else {
    text.append(QChar(QChar::highSurrogate(codePoint)));
    text.append(QChar(QChar::lowSurrogate(codePoint)));
  }
}

}  // namespace

std::uint32_t EncodeBoxText(QStringView text, char* destination, std::uint32_t capacity) {
  ByteSink sink(destination, capacity);
  const qsizetype count = text.size();
  for (qsizetype i = 0; i < count; ++i) {
    const char16_t unit = text[i].unicode();
    if (unit == u'\r' || unit == u'\n' || unit == LineSeparator || unit == ParagraphSeparator) {
      if (unit == u'\r' && i + 1 < count && text[i + 1] == u'\n') {
        ++i;
      }
      sink.Put('\r');
      sink.Put('\n');
    } else if (QChar::isHighSurrogate(unit) && i + 1 < count && QChar::isLowSurrogate(text[i + 1].unicode())) {
      sink.PutCodePoint(QChar::surrogateToUcs4(unit, text[i + 1].unicode()));
      ++i;
    } else if (QChar::isSurrogate(unit)) {
      // A lone surrogate has no UTF-8 form.
      sink.PutCodePoint(ReplacementCharacter);
    } else {
      sink.PutCodePoint(unit);
    }
  }
  return sink.Length();
}

QString DecodeDialogText(const char* text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  const std::size_t length = std::strlen(text);
  const bool utf8 = IsValidUtf8(bytes, length);
  QString decoded;
  // Reserved in full, so the characters are never moved and left behind unwiped.
  decoded.reserve(static_cast<qsizetype>(length));
  std::size_t offset = 0;
  while (offset < length) {
    const unsigned char byte = bytes[offset];
    if (byte == '\r' || byte == '\n') {
      if (byte == '\r' && offset + 1 < length && bytes[offset + 1] == '\n') {
        ++offset;
      }
      decoded.append(QChar(u'\n'));
      ++offset;
    } else if (utf8) {
      char32_t codePoint = 0;
      offset += Utf8SequenceLength(bytes + offset, length - offset, codePoint);
      AppendCodePoint(decoded, codePoint);
    } else {
      decoded.append(QChar(byte >= 0x80 && byte <= 0x9F ? Windows1252High[byte - 0x80] : char16_t{byte}));
      ++offset;
    }
  }
  return decoded;
}

void WipeString(QString& text) {
  if (text.isDetached() && !text.isEmpty()) {
    SecureFill(text.data(), 0, static_cast<std::size_t>(text.size()) * sizeof(QChar));
  }
}

}  // namespace tessarine
