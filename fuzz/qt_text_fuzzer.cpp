// The Linux window's text conversions at the dialog boundary, on any input, held
// against Qt's own UTF-8 codec. Byte 0 picks the direction; the rest is the input.
// - A box's text (the bytes read as UTF-16 code units) to the dialog's bytes: UTF-8
//   of the text with every line break (CR LF, CR, LF, U+2028, U+2029) as CR LF and
//   every lone surrogate as U+FFFD; the measuring call (capacity 0) gives the same
//   length, a short buffer takes exactly its capacity. Decoding those bytes gives
//   the text back with each line break as LF.
// - The dialog's bytes (up to the first NUL) to a box's text: valid UTF-8 decodes as
//   Qt decodes it, anything else byte by byte as Windows-1252; every CR LF, CR or
//   LF becomes one LF; and valid UTF-8 encodes back to the same bytes with CR LF.
#include <QString>
#include <QStringDecoder>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/qt/text_crossing.h"

namespace {

using namespace tessarine;
using namespace tessarine::fuzz;

bool IsBreakUnit(char16_t unit) { return unit == u'\r' || unit == u'\n' || unit == 0x2028 || unit == 0x2029; }

// The text with each line break replaced, CR LF counting as one.
QString WithBreaks(const QString& text, const QString& lineBreak, bool unicodeBreaks) {
  QString result;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i].unicode();
    if (unit == u'\r' || unit == u'\n' || (unicodeBreaks && IsBreakUnit(unit))) {
      if (unit == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      result += lineBreak;
    } else {
      result += text[i];
    }
  }
  return result;
}

QString WithoutLoneSurrogates(const QString& text) {
  QString result;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar unit = text[i];
    if (unit.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      result += unit;
      result += text[++i];
    } else if (unit.isSurrogate()) {
      result += QChar(0xFFFD);
    } else {
      result += unit;
    }
  }
  return result;
}

void BoxTextToBytes(const std::uint8_t* data, std::size_t size) {
  QString text;
  for (std::size_t i = 0; i + 1 < size; i += 2) text += QChar(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));

  const QString clean = WithoutLoneSurrogates(text);
  const QByteArray expected = WithBreaks(clean, QStringLiteral("\r\n"), true).toUtf8();
  const std::uint32_t length = EncodeBoxText(text, nullptr, 0);
  TESSARINE_REQUIRE(length == static_cast<std::uint32_t>(expected.size()));
  std::vector<char> whole(length + 1, '\x7f');
  TESSARINE_REQUIRE(EncodeBoxText(text, whole.data(), length) == length);
  TESSARINE_REQUIRE(std::memcmp(whole.data(), expected.constData(), length) == 0);
  TESSARINE_REQUIRE(whole[length] == '\x7f');
  if (length > 1) {
    const std::uint32_t capacity = length / 2;
    std::vector<char> part(capacity);
    TESSARINE_REQUIRE(EncodeBoxText(text, part.data(), capacity) == length);
    TESSARINE_REQUIRE(std::memcmp(part.data(), expected.constData(), capacity) == 0);
  }

  // Back to the box: up to the first NUL, every line break LF.
  whole[length] = '\0';
  QString back = WithBreaks(clean, QStringLiteral("\n"), true);
  const qsizetype nul = back.indexOf(QChar(u'\0'));
  if (nul >= 0) back.truncate(nul);
  TESSARINE_REQUIRE(DecodeDialogText(whole.data()) == back);
}

void BytesToBoxText(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string text = bytes.substr(0, bytes.find('\0'));
  const QString decoded = DecodeDialogText(text.c_str());

  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString qtDecoded = utf8.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
  if (!utf8.hasError()) {
    TESSARINE_REQUIRE(decoded == WithBreaks(qtDecoded, QStringLiteral("\n"), false));
    // And back: the same bytes, each line break CR LF.
    const QByteArray again = WithBreaks(qtDecoded, QStringLiteral("\r\n"), true).toUtf8();
    const std::uint32_t length = EncodeBoxText(decoded, nullptr, 0);
    TESSARINE_REQUIRE(length == static_cast<std::uint32_t>(again.size()));
    std::vector<char> encoded(length + 1);
    EncodeBoxText(decoded, encoded.data(), length);
    TESSARINE_REQUIRE(std::memcmp(encoded.data(), again.constData(), length) == 0);
  } else {
    // One character for each byte: itself, or from 0x80 to 0x9F the Windows-1252
    // character (-1 here), which is never a line break or a surrogate; CR LF, CR
    // and LF each one LF.
    std::vector<int> expected;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const auto byte = static_cast<unsigned char>(text[i]);
      if (byte == '\r' || byte == '\n') {
        if (byte == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        expected.push_back('\n');
      } else {
        expected.push_back(byte >= 0x80 && byte <= 0x9F ? -1 : byte);
      }
    }
    TESSARINE_REQUIRE(decoded.size() == static_cast<qsizetype>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const char16_t unit = decoded[static_cast<qsizetype>(i)].unicode();
      if (expected[i] < 0) {
        TESSARINE_REQUIRE(unit >= 0x80 && !QChar::isSurrogate(unit) && !IsBreakUnit(unit));
      } else {
        TESSARINE_REQUIRE(unit == expected[i]);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  if ((data[0] & 1) == 0) {
    BoxTextToBytes(data + 1, size - 1);
  } else {
    BytesToBoxText(data + 1, size - 1);
  }
  return 0;
}
