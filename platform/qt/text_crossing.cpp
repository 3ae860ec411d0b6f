#include "platform/qt/text_crossing.h"

#include <cstring>

#include "runtime/line_breaks.h"
#include "runtime/secure_fill.h"
#include "runtime/text_encoding.h"

namespace tessarine {

namespace {

constexpr char16_t LineSeparator = 0x2028;
constexpr char16_t ParagraphSeparator = 0x2029;
constexpr char32_t ReplacementCharacter = 0xFFFD;

// Collects the encoding: counts every byte, stores those that fit.
class ByteSink {
 public:
  ByteSink(char* destination, std::uint32_t capacity) : destination_(destination), capacity_(capacity) {}

  void Put(char byte) {
    if (length_ < capacity_) {
      destination_[length_] = byte;
    }
    ++length_;
  }

  void PutCodePoint(char32_t codePoint) {
    char bytes[4];
    const std::size_t count = EncodeUtf8(codePoint, bytes, sizeof bytes);
    for (std::size_t i = 0; i < count; ++i) {
      Put(bytes[i]);
    }
    SecureZero(bytes, sizeof bytes);
  }

  std::uint32_t Length() const { return length_; }

 private:
  char* destination_;
  std::uint32_t capacity_;
  std::uint32_t length_ = 0;
};

void AppendCodePoint(QString& text, char32_t codePoint) {
  if (codePoint < 0x10000) {
    text.append(QChar(static_cast<char16_t>(codePoint)));
  } else {
    text.append(QChar(QChar::highSurrogate(codePoint)));
    text.append(QChar(QChar::lowSurrogate(codePoint)));
  }
}

// Decodes UTF-8 into the QString that context points to, every CR LF, lone CR or
// lone LF as '\n'. Only a text the core could not convert for want of memory holds
// a byte that is not UTF-8; it shows as the replacement character.
void DecodeUtf8Into(const char* text, void* context) {
  QString& decoded = *static_cast<QString*>(context);
  const std::size_t length = std::strlen(text);
  // Reserved in full, so the characters are never moved and left behind unwiped.
  decoded.reserve(static_cast<qsizetype>(length));
  std::size_t offset = 0;
  while (offset < length) {
    const std::size_t lineBreak = LineBreakLength(text + offset, length - offset);
    if (lineBreak != 0) {
      decoded.append(QChar(u'\n'));
      offset += lineBreak;
      continue;
    }
    char32_t codePoint = ReplacementCharacter;
    const std::size_t sequence = DecodeUtf8Sequence(text + offset, length - offset, &codePoint);
    AppendCodePoint(decoded, sequence != 0 ? codePoint : ReplacementCharacter);
    offset += sequence != 0 ? sequence : 1;
  }
}

}  // namespace

std::uint32_t EncodeBoxText(QStringView text, char* destination, std::uint32_t capacity) {
  ByteSink sink(destination, capacity);
  const qsizetype count = text.size();
  const char16_t* units = text.utf16();
  for (qsizetype i = 0; i < count; ++i) {
    const char16_t unit = units[i];
    // The toolkit's own separators are line breaks too: its documents end paragraphs
    // with U+2029.
    const std::size_t lineBreak = unit == LineSeparator || unit == ParagraphSeparator
                                      ? 1
                                      : LineBreakLength(units + i, static_cast<std::size_t>(count - i));
    if (lineBreak != 0) {
      sink.Put('\r');
      sink.Put('\n');
      i += static_cast<qsizetype>(lineBreak) - 1;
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
  QString decoded;
  ShowAsUtf8(text, DecodeUtf8Into, &decoded);
  return decoded;
}

void WipeString(QString& text) {
  if (text.isDetached() && !text.isEmpty()) {
    SecureFill(text.data(), 0, static_cast<std::size_t>(text.size()) * sizeof(QChar));
  }
}

}  // namespace tessarine
