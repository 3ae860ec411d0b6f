// The dialog interface on the real widgets: what the commands read and write, and
// what the user sees in the boxes.
#include <QFile>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextDocument>
#include <cstring>

#include "platform/qt/credential_box.h"
#include "platform/qt/main_window.h"
#include "platform/qt/text_crossing.h"
#include "tests/gui/typing.h"

using tessarine::ControlObjectName;
using tessarine::MainWindow;

namespace {

QString Raw(QPlainTextEdit* box) { return box->document()->toRawText(); }

QByteArray ReadAll(tessarine::DialogInterface& dialog, int controlId) {
  char buffer[256];
  std::memset(buffer, 'x', sizeof buffer);
  const std::uint32_t copied = dialog.ReadText(controlId, buffer, sizeof buffer);
  return QByteArray(buffer, static_cast<qsizetype>(copied));
}

// The line-break cases of the table every front end shares, as (text, normalized)
// pairs of bytes.
QList<QPair<QByteArray, QByteArray>> LineBreakCases() {
  QFile file(QStringLiteral(TESSARINE_VECTORS_DIR "/text/line-breaks-and-utf8.txt"));
  QList<QPair<QByteArray, QByteArray>> cases;
  if (!file.open(QIODevice::ReadOnly)) return cases;
  QByteArray section;
  QByteArray text;
  for (QByteArray line : file.readAll().split('\n')) {
    line = line.trimmed();
    if (line.startsWith('[')) section = line;
    if (section != "[LINE BREAKS]") continue;
    const qsizetype equals = line.indexOf('=');
    const QByteArray name = line.left(equals).trimmed();
    const QByteArray value = QByteArray::fromHex(line.mid(equals + 1).trimmed());
    if (name == "Text") text = value;
    if (name == "Normalized") cases.append({text, value});
  }
  return cases;
}

}  // namespace

class DialogInterfaceTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    window_ = new MainWindow(loop_);
    plain_ = window_->findChild<QPlainTextEdit*>(ControlObjectName(ID_PLAIN_TEXT));
    QVERIFY(plain_ != nullptr);
  }
  void cleanup() { delete window_; }

  void replaceThenRead_data() {
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("read");

    QTest::newRow("CR LF is a line break") << QByteArray("ab\r\ncd") << QStringLiteral("ab\u2029cd")
                                           << QByteArray("ab\r\ncd");
    QTest::newRow("lone LF is a line break") << QByteArray("ab\ncd") << QStringLiteral("ab\u2029cd")
                                             << QByteArray("ab\r\ncd");
    QTest::newRow("lone CR is a line break") << QByteArray("ab\rcd") << QStringLiteral("ab\u2029cd")
                                             << QByteArray("ab\r\ncd");
    QTest::newRow("message form: two empty lines and a tab")
        << QByteArray("\r\n\r\n\tToo short.") << QStringLiteral("\u2029\u2029\tToo short.")
        << QByteArray("\r\n\r\n\tToo short.");
    QTest::newRow("no-break space stays") << QByteArray("a\xC2\xA0" "b") << QStringLiteral("a\u00A0b")
                                          << QByteArray("a\xC2\xA0" "b");
    QTest::newRow("four-byte UTF-8") << QByteArray("\xF0\x9F\x98\x80") << QStringLiteral("\U0001F600")
                                     << QByteArray("\xF0\x9F\x98\x80");
    QTest::newRow("Windows-1252 letter") << QByteArray("caf\xE9") << QStringLiteral("caf\u00E9")
                                         << QByteArray("caf\xC3\xA9");
    QTest::newRow("Windows-1252 0x80-0x9F table")
        << QByteArray("\x80\x85\x8A\x93\x94\x99\x9F") << QStringLiteral("\u20AC\u2026\u0160\u201C\u201D\u2122\u0178")
        << QByteArray("\xE2\x82\xAC\xE2\x80\xA6\xC5\xA0\xE2\x80\x9C\xE2\x80\x9D\xE2\x84\xA2\xC5\xB8");
    QTest::newRow("undefined Windows-1252 bytes stay C1 controls")
        << QByteArray("\x81\x8D\x8F\x90\x9D") << QStringLiteral("\u0081\u008D\u008F\u0090\u009D")
        << QByteArray("\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D");
    QTest::newRow("overlong UTF-8 is not UTF-8") << QByteArray("\xC0\xAF") << QStringLiteral("\u00C0\u00AF")
                                                 << QByteArray("\xC3\x80\xC2\xAF");
    QTest::newRow("encoded surrogate is not UTF-8") << QByteArray("\xED\xA0\x80") << QStringLiteral("\u00ED\u00A0\u20AC")
                                                    << QByteArray("\xC3\xAD\xC2\xA0\xE2\x82\xAC");
    QTest::newRow("cut sequence at the end is not UTF-8") << QByteArray("ab\xC3") << QStringLiteral("ab\u00C3")
                                                          << QByteArray("ab\xC3\x83");
    QTest::newRow("one bad byte makes the whole text Windows-1252")
        << QByteArray("\xC3\xA9\r\n\xE9") << QStringLiteral("\u00C3\u00A9\u2029\u00E9")
        << QByteArray("\xC3\x83\xC2\xA9\r\n\xC3\xA9");
    QTest::newRow("empty") << QByteArray("") << QString() << QByteArray();
  }

  void replaceThenRead() {
    QFETCH(QByteArray, written);
    QFETCH(QString, shown);
    QFETCH(QByteArray, read);
    tessarine::DialogInterface& dialog = window_->Dialog();
    dialog.ReplaceText(ID_PLAIN_TEXT, written.constData());
    QCOMPARE(Raw(plain_), shown);
    QCOMPARE(ReadAll(dialog, ID_PLAIN_TEXT), read);
    QCOMPARE(dialog.TextLength(ID_PLAIN_TEXT), static_cast<std::uint32_t>(read.size()));
  }

  // Box texts cross by the core's one line-break rule, whichever way they came into
  // the box: as the toolkit's text, or as bytes a command wrote.
  void lineBreaksFollowTheSharedTable() {
    const QList<QPair<QByteArray, QByteArray>> cases = LineBreakCases();
    QVERIFY(cases.size() >= 10);
    for (const auto& [text, normalized] : cases) {
      const QString boxText = QString::fromUtf8(text);
      QByteArray encoded(static_cast<qsizetype>(tessarine::EncodeBoxText(boxText, nullptr, 0)), '\0');
      tessarine::EncodeBoxText(boxText, encoded.data(), static_cast<std::uint32_t>(encoded.size()));
      QCOMPARE(encoded.toHex(), normalized.toHex());
      window_->Dialog().ReplaceText(ID_PLAIN_TEXT, text.constData());
      QCOMPARE(ReadAll(window_->Dialog(), ID_PLAIN_TEXT).toHex(), normalized.toHex());
    }
  }

  // What the user types crosses as the commands expect it: Enter and Shift+Enter
  // are CR LF, two bytes each, and a no-break space is not turned into a space.
  void typedText_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QByteArray>("read");
    QTest::newRow("Enter") << QStringLiteral("ab") << int(Qt::Key_Return) << int(Qt::NoModifier) << QStringLiteral("cd")
                           << QByteArray("ab\r\ncd");
    QTest::newRow("Shift+Enter") << QStringLiteral("ab") << int(Qt::Key_Return) << int(Qt::ShiftModifier)
                                 << QStringLiteral("cd") << QByteArray("ab\r\ncd");
    QTest::newRow("no-break space and umlaut") << QStringLiteral("a\u00A0") << int(Qt::Key_Return) << int(Qt::NoModifier)
                                               << QStringLiteral("\u00FC") << QByteArray("a\xC2\xA0\r\n\xC3\xBC");
  }

  void typedText() {
    QFETCH(QString, first);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, second);
    QFETCH(QByteArray, read);
    tessarine::test::TypeText(plain_, first);
    QTest::keyClick(plain_, static_cast<Qt::Key>(key), static_cast<Qt::KeyboardModifiers>(modifiers));
    tessarine::test::TypeText(plain_, second);
    QCOMPARE(ReadAll(window_->Dialog(), ID_PLAIN_TEXT), read);
    QCOMPARE(window_->Dialog().TextLength(ID_PLAIN_TEXT), static_cast<std::uint32_t>(read.size()));
  }

  void readLimits_data() {
    QTest::addColumn<uint>("readLimit");
    QTest::addColumn<QByteArray>("buffer");
    QTest::addColumn<uint>("copied");
    // The buffer starts as 8 bytes of '#'; the box holds "a", a line break, "bcdef".
    QTest::newRow("limit 0 writes nothing") << 0u << QByteArray("########") << 0u;
    QTest::newRow("limit 1 writes the NUL") << 1u << QByteArray("\0#######", 8) << 0u;
    QTest::newRow("limit cuts between CR and LF") << 3u << QByteArray("a\r\0#####", 8) << 2u;
    QTest::newRow("limit cuts the text") << 6u << QByteArray("a\r\nbc\0##", 8) << 5u;
    QTest::newRow("whole text with NUL") << 8u << QByteArray("a\r\nbcde\0", 8) << 7u;
  }

  void readLimits() {
    QFETCH(uint, readLimit);
    QFETCH(QByteArray, buffer);
    QFETCH(uint, copied);
    window_->Dialog().ReplaceText(ID_PLAIN_TEXT, "a\r\nbcdef");
    char bytes[8];
    std::memset(bytes, '#', sizeof bytes);
    QCOMPARE(window_->Dialog().ReadText(ID_PLAIN_TEXT, bytes, readLimit), copied);
    QCOMPARE(QByteArray(bytes, sizeof bytes), buffer);
  }

  // The small boxes give the characters themselves, beyond ASCII and beyond the
  // Basic Multilingual Plane too.
  void maskedBoxesGiveTheirText() {
    for (const int id : {ID_PASSWORD, ID_PASSCODE}) {
      QVERIFY(window_->findChild<tessarine::CredentialBox*>(ControlObjectName(id)) != nullptr);
    }
    QCOMPARE(ReadAll(window_->Dialog(), ID_PASSWORD), QByteArray("%^& (tEa7, k1Ng) &^%"));
    QCOMPARE(window_->Dialog().TextLength(ID_PASSWORD), 20u);
    QCOMPARE(ReadAll(window_->Dialog(), ID_PASSCODE), QByteArray("HJKM"));
    window_->Dialog().ReplaceText(ID_PASSWORD, "P\xC3\xA4ss \xF0\x9F\x98\x80");
    QCOMPARE(ReadAll(window_->Dialog(), ID_PASSWORD), QByteArray("P\xC3\xA4ss \xF0\x9F\x98\x80"));
    QCOMPARE(window_->Dialog().TextLength(ID_PASSWORD), 10u);
  }

  void unknownControlIsEmpty() {
    char buffer[4] = {'#', '#', '#', '#'};
    QCOMPARE(window_->Dialog().TextLength(9999), 0u);
    QCOMPARE(window_->Dialog().ReadText(9999, buffer, sizeof buffer), 0u);
    QCOMPARE(buffer[0], '\0');
    window_->Dialog().ReplaceText(9999, "nothing");
  }

 private:
  QEventLoop loop_;
  MainWindow* window_ = nullptr;
  QPlainTextEdit* plain_ = nullptr;
};

QTEST_MAIN(DialogInterfaceTest)
#include "dialog_interface_test.moc"
