// The Linux window as a first-time user meets it, read through its accessibility
// interface as a screen reader reads it: typing at once replaces the sample
// Password, a refused or failed command says so in the message area and leaves both
// boxes as they were, Alt+E and Alt+D run the commands, the counts follow the typing,
// the sample warning stays while the samples are in use and takes its room with it,
// and the boxes keep visible borders under a dark palette.
#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextDocument>
#include <memory>
#include <string>

#include "platform/qt/length_counts.h"
#include "platform/qt/main_window.h"
#include "tests/gui/typing.h"

using tessarine::ControlObjectName;
using tessarine::MainWindow;

namespace {

const QString RuleLine = QStringLiteral("- - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - -");

double Luminance(QColor colour) {
  const auto channel = [](double value) {
    value /= 255.0;
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) + 0.0722 * channel(colour.blue());
}

double Contrast(QColor a, QColor b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

class FirstUseTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Open(tessarine::SecretMemoryState::Locked); }
  void cleanup() { window_.reset(); }

  // "correct horse battery" typed at once is the Password, not the sample and more.
  void typingAtStartReplacesTheSample() {
    QCOMPARE(QApplication::focusWidget(), Find(ID_PASSWORD));
    tessarine::test::TypeText(QApplication::focusWidget(), QStringLiteral("correct horse battery"));
    QCOMPARE(Read(ID_PASSWORD), std::string("correct horse battery"));
    // Tab into the PassCode selects its sample too.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    tessarine::test::TypeText(QApplication::focusWidget(), QStringLiteral("W7x!"));
    QCOMPARE(Read(ID_PASSCODE), std::string("W7x!"));
  }

  // A refused Encrypt, a refused Decrypt and a failed Decrypt each leave both boxes
  // as they were, undo history and all, and say why in the message area, which the
  // next edit clears.
  void aFailedCommandKeepsBothBoxesAndShowsItsMessage_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("passCode");
    QTest::addColumn<QString>("encrypted");
    QTest::addColumn<QString>("message");
    QTest::newRow("Encrypt, PassCode short")
        << ID_ENCRYPT_BUTTON << QStringLiteral("HJK") << QStringLiteral("the mail pasted earlier")
        << QStringLiteral("PassCode contains 3 Characters.\nPassCode must be 4 characters in length.");
    QTest::newRow("Decrypt, no block") << ID_DECRYPT_BUTTON << QStringLiteral("HJKM") << QStringLiteral("no block here")
                                       << QStringLiteral("The Encrypted-Text is too short.");
    QTest::newRow("Decrypt, wrong PassCode")
        << ID_DECRYPT_BUTTON << QStringLiteral("HJKN") << QStringLiteral("block")
        << QStringLiteral(
               "The Encrypted-Text has been altered or Password or PassCode is incorrect and should not "
               "be trusted.");
  }

  void aFailedCommandKeepsBothBoxesAndShowsItsMessage() {
    QFETCH(int, button);
    QFETCH(QString, passCode);
    QFETCH(QString, encrypted);
    QFETCH(QString, message);
    if (encrypted == QLatin1String("block")) {
      window_->Dialog().ReplaceText(ID_PLAIN_TEXT, "sealed under HJKM");
      QTest::keyClick(Find(ID_PLAIN_TEXT), Qt::Key_E, Qt::AltModifier);
      encrypted = Box(ID_ENCRYPTED_TEXT)->document()->toRawText();
      QVERIFY(encrypted.startsWith(RuleLine));
    }
    Box(ID_ENCRYPTED_TEXT)->setPlainText(encrypted);
    Box(ID_PLAIN_TEXT)->setPlainText(QString());
    tessarine::test::TypeText(Find(ID_PLAIN_TEXT), QStringLiteral("my draft, typed"));
    window_->Dialog().ReplaceText(ID_PASSCODE, passCode.toLatin1().constData());
    QAccessibleInterface* area = Interface(tessarine::MessageAreaObjectName);
    QCOMPARE(area->role(), QAccessible::AlertMessage);
    QVERIFY(area->state().invisible);
    const QString plainBefore = AccessibleText(ID_PLAIN_TEXT);
    const QString encryptedBefore = AccessibleText(ID_ENCRYPTED_TEXT);
    const int plainRevision = Box(ID_PLAIN_TEXT)->document()->revision();
    const int encryptedRevision = Box(ID_ENCRYPTED_TEXT)->document()->revision();

    QTest::mouseClick(Find(button), Qt::LeftButton);
    QCOMPARE(AccessibleText(ID_PLAIN_TEXT), plainBefore);
    QCOMPARE(AccessibleText(ID_ENCRYPTED_TEXT), encryptedBefore);
    QCOMPARE(Box(ID_PLAIN_TEXT)->document()->revision(), plainRevision);
    QCOMPARE(Box(ID_ENCRYPTED_TEXT)->document()->revision(), encryptedRevision);
    QVERIFY(!area->state().invisible);
    QCOMPARE(area->text(QAccessible::Name), message);
    // It stands outside the boxes, between the credentials and the upper box.
    const QRect areaPlace = Find(tessarine::MessageAreaObjectName)->geometry();
    QVERIFY(areaPlace.bottom() < Find(ID_PLAIN_TEXT)->y());
    QVERIFY(areaPlace.top() > Find(ID_PASSWORD)->geometry().bottom());

    // The same failure again is a new message: it appears anew.
    QTest::mouseClick(Find(button), Qt::LeftButton);
    QVERIFY(!area->state().invisible);
    // An edit of any box ends it.
    QTest::keyClick(Find(ID_ENCRYPTED_TEXT), Qt::Key_End, Qt::ControlModifier);
    tessarine::test::TypeText(Find(ID_ENCRYPTED_TEXT), QStringLiteral(" "));
    QVERIFY(area->state().invisible);
    QCOMPARE(area->text(QAccessible::Name), QString());
  }

  // The next command clears the last one's message, whether or not it has one.
  void theNextCommandClearsTheMessage() {
    QAccessibleInterface* area = Interface(tessarine::MessageAreaObjectName);
    QTest::mouseClick(Find(ID_ENCRYPT_BUTTON), Qt::LeftButton);
    QCOMPARE(area->text(QAccessible::Name),
             QStringLiteral("Text-to-Encrypt contains 0 Characters.\nText-to-Encrypt must be between 1 and 10000 "
                            "characters."));
    // A command's result is no edit: the result box changes, the message area is the
    // command's own.
    window_->Dialog().ReplaceText(ID_PLAIN_TEXT, "now a text");
    QVERIFY(area->state().invisible);
    QTest::mouseClick(Find(ID_DECRYPT_BUTTON), Qt::LeftButton);
    QVERIFY(!area->state().invisible);
    QTest::mouseClick(Find(ID_ENCRYPT_BUTTON), Qt::LeftButton);
    QVERIFY(area->state().invisible);
    QVERIFY(AccessibleText(ID_ENCRYPTED_TEXT).startsWith(RuleLine));
  }

  // Alt+E and Alt+D press the buttons from any box at once, and the focus stays.
  void altEAndAltDRunTheCommands() {
    for (const int button : {ID_ENCRYPT_BUTTON, ID_DECRYPT_BUTTON}) {
      QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(Find(button));
      QCOMPARE(shown->text(QAccessible::Name),
               button == ID_ENCRYPT_BUTTON ? QStringLiteral("Encrypt") : QStringLiteral("Decrypt"));
      QCOMPARE(shown->text(QAccessible::Accelerator),
               button == ID_ENCRYPT_BUTTON ? QStringLiteral("Alt+E") : QStringLiteral("Alt+D"));
    }
    tessarine::test::TypeText(Find(ID_PLAIN_TEXT), QStringLiteral("sealed by Alt+E"));
    Find(ID_PASSCODE)->setFocus();
    QTest::keyClick(Find(ID_PASSCODE), Qt::Key_E, Qt::AltModifier);
    QVERIFY2(AccessibleText(ID_ENCRYPTED_TEXT).startsWith(RuleLine), qPrintable(AccessibleText(ID_ENCRYPTED_TEXT)));
    QCOMPARE(QApplication::focusWidget(), Find(ID_PASSCODE));
    QCOMPARE(Read(ID_PASSCODE), std::string("HJKM"));

    Box(ID_PLAIN_TEXT)->setPlainText(QString());
    Find(ID_ENCRYPTED_TEXT)->setFocus();
    QTest::keyClick(Find(ID_ENCRYPTED_TEXT), Qt::Key_D, Qt::AltModifier);
    QCOMPARE(AccessibleText(ID_PLAIN_TEXT), QStringLiteral("sealed by Alt+E"));
    QCOMPARE(QApplication::focusWidget(), Find(ID_ENCRYPTED_TEXT));
  }

  // The text's count is a label a screen reader reads; each credential's is drawn,
  // and tells assistive technology its limit, never its length.
  void theCountsFollowTheTyping() {
    QAccessibleInterface* textCount = Interface(tessarine::PlainTextCountObjectName);
    QCOMPARE(textCount->text(QAccessible::Name), QStringLiteral("0 of 10000 bytes"));
    tessarine::test::TypeText(Find(ID_PLAIN_TEXT), QStringLiteral("ab"));
    QTest::keyClick(Find(ID_PLAIN_TEXT), Qt::Key_Return);
    tessarine::test::TypeText(Find(ID_PLAIN_TEXT), QStringLiteral("\u00E9"));
    QCOMPARE(textCount->text(QAccessible::Name), QStringLiteral("6 of 10000 bytes"));

    auto* password = window_->findChild<tessarine::CredentialCountLine*>(tessarine::PasswordCountObjectName);
    auto* passCode = window_->findChild<tessarine::CredentialCountLine*>(tessarine::PassCodeCountObjectName);
    QVERIFY(password != nullptr && passCode != nullptr);
    QCOMPARE(password->Text(), QStringLiteral("20 of 8\u201322"));
    QCOMPARE(passCode->Text(), QStringLiteral("4 of 4"));
    Find(ID_PASSWORD)->setFocus();
    QTest::keyClick(Find(ID_PASSWORD), Qt::Key_A, Qt::ControlModifier);
    tessarine::test::TypeText(Find(ID_PASSWORD), QStringLiteral("Zq7!river"));
    QCOMPARE(password->Text(), QStringLiteral("9 of 8\u201322"));
    // As the checks count: a letter of Windows-1252 one, unless a character beyond it
    // makes the whole PassCode count UTF-8 bytes.
    QTest::keyClick(Find(ID_PASSWORD), Qt::Key_Tab);
    tessarine::test::TypeText(QApplication::focusWidget(), QStringLiteral("\u00E4\u65E5"));
    QCOMPARE(passCode->Text(), QStringLiteral("5 of 4"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QCOMPARE(passCode->Text(), QStringLiteral("1 of 4"));
    QCOMPARE(Interface(tessarine::PasswordCountObjectName)->text(QAccessible::Name),
             QStringLiteral("Password length: 8 to 22 characters"));
    QCOMPARE(Interface(tessarine::PassCodeCountObjectName)->text(QAccessible::Name),
             QStringLiteral("PassCode length: exactly 4 characters"));
  }

  // Texts, commands and their messages leave the warning where it is; only a change
  // of a credential ends it, and then nothing below it moves.
  void theWarningStaysWhileTheSamplesAreInUse() {
    QAccessibleInterface* warning = Interface("sampleCredentialsWarning");
    QTest::qWait(0);
    const QRect plainPlace = Find(ID_PLAIN_TEXT)->geometry();
    QVERIFY(!warning->state().invisible);
    tessarine::test::TypeText(Find(ID_PLAIN_TEXT), QStringLiteral("a text"));
    QTest::mouseClick(Find(ID_ENCRYPT_BUTTON), Qt::LeftButton);
    QTest::mouseClick(Find(ID_DECRYPT_BUTTON), Qt::LeftButton);
    window_->Dialog().ReplaceText(ID_ENCRYPTED_TEXT, "no block");
    QTest::mouseClick(Find(ID_DECRYPT_BUTTON), Qt::LeftButton);
    QVERIFY(!Interface(tessarine::MessageAreaObjectName)->state().invisible);
    QVERIFY(!warning->state().invisible);
    QTest::keyClick(Find(ID_PLAIN_TEXT), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!warning->state().invisible);

    Find(ID_PASSWORD)->setFocus();
    QTest::keyClick(Find(ID_PASSWORD), Qt::Key_End);
    QTest::keyClick(Find(ID_PASSWORD), Qt::Key_Backspace);
    QVERIFY(warning->state().invisible);
    QTest::qWait(0);
    QCOMPARE(Find(ID_PLAIN_TEXT)->geometry(), plainPlace);
  }

  // A refused lock is said once, at start, in the message area; it outlives the
  // typing and goes with the first command.
  void aRefusedMemoryLockIsSaidAtStart() {
    QVERIFY(Interface(tessarine::MessageAreaObjectName)->state().invisible);
    Open(tessarine::SecretMemoryState::MayReachSwap);
    QAccessibleInterface* area = Interface(tessarine::MessageAreaObjectName);
    QVERIFY(!area->state().invisible);
    QCOMPARE(area->text(QAccessible::Name),
             QStringLiteral("Memory for the Password, the PassCode and the texts could not be locked (see "
                            "RLIMIT_MEMLOCK); they may be written to swap."));
    tessarine::test::TypeText(QApplication::focusWidget(), QStringLiteral("typed"));
    tessarine::test::TypeText(Find(ID_PLAIN_TEXT), QStringLiteral("typed"));
    QVERIFY(!area->state().invisible);
    window_->Dialog().ReplaceText(ID_PASSWORD, "%^& (tEa7, k1Ng) &^%");
    QTest::mouseClick(Find(ID_ENCRYPT_BUTTON), Qt::LeftButton);
    QVERIFY(area->state().invisible);
  }

  // Under a dark palette every box's border stands out from the window's ground by
  // 3:1 at least.
  void theBoxesKeepVisibleBordersUnderADarkPalette() {
    window_.reset();
    const QPalette light = QApplication::palette();
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2d, 0x2d, 0x2d));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Base, QColor(0x24, 0x24, 0x24));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3a));
    dark.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Highlight, QColor(0x3d, 0x7e, 0xd0));
    QApplication::setPalette(dark);
    Open(tessarine::SecretMemoryState::Locked);
    const QImage shot = window_->grab().toImage();
    QString faults;
    for (const int id : {ID_PASSWORD, ID_PASSCODE, ID_PLAIN_TEXT, ID_ENCRYPTED_TEXT}) {
      const QRect place = Find(id)->geometry();
      const int y = place.center().y();
      const QColor ground = shot.pixelColor(place.left() - 3, y);
      double best = 0;
      for (int x = place.left(); x < place.left() + 3; ++x) {
        best = std::max(best, Contrast(shot.pixelColor(x, y), ground));
      }
      if (best < 3.0) faults += QStringLiteral("%1: %2:1 ").arg(QLatin1String(ControlObjectName(id))).arg(best);
    }
    // The warning's text too: 4.5:1 on its own ground at least.
    auto* warning = window_->findChild<QLabel*>(QStringLiteral("sampleCredentialsWarning"));
    const double warningText =
        Contrast(warning->palette().color(QPalette::WindowText), warning->palette().color(QPalette::Window));
    QApplication::setPalette(light);
    QVERIFY2(faults.isEmpty(), qPrintable(faults));
    QVERIFY2(warningText >= 4.5, qPrintable(QString::number(warningText)));
  }

 private:
  void Open(tessarine::SecretMemoryState memory) {
    window_.reset();
    window_ = std::make_unique<MainWindow>(loop_, memory);
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  }

  QWidget* Find(int id) { return window_->findChild<QWidget*>(ControlObjectName(id)); }
  QWidget* Find(const char* objectName) { return window_->findChild<QWidget*>(QString::fromLatin1(objectName)); }
  QPlainTextEdit* Box(int id) { return qobject_cast<QPlainTextEdit*>(Find(id)); }
  QAccessibleInterface* Interface(const char* objectName) {
    return QAccessible::queryAccessibleInterface(Find(objectName));
  }

  // A large box's text as a screen reader reads it.
  QString AccessibleText(int id) {
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(Find(id))->textInterface();
    return text->text(0, text->characterCount());
  }

  // A box's bytes as the commands read them.
  std::string Read(int id) {
    std::string bytes(window_->Dialog().TextLength(id) + 1, '\0');
    bytes.resize(window_->Dialog().ReadText(id, bytes.data(), static_cast<std::uint32_t>(bytes.size())));
    return bytes;
  }

  QEventLoop loop_;
  std::unique_ptr<MainWindow> window_;
};

QTEST_MAIN(FirstUseTest)
#include "first_use_test.moc"
