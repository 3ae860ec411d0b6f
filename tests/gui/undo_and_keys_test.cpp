// The Linux window forgives a mis-press and runs both commands from the keyboard:
// one Undo brings back what a command replaced, and Ctrl+Enter in a large box runs
// the command of that box.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <memory>
#include <string>

#include "platform/qt/credential_box.h"
#include "platform/qt/main_window.h"
#include "tests/gui/typing.h"

using tessarine::ControlObjectName;
using tessarine::MainWindow;

namespace {

const QString RuleLine = QStringLiteral("- - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - -");

enum class UndoBy { CtrlZ, ContextMenu };

}  // namespace

Q_DECLARE_METATYPE(UndoBy)

class UndoAndKeysTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    window_ = std::make_unique<MainWindow>(loop_);
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    password_ = Find<tessarine::CredentialBox>(ID_PASSWORD);
    passCode_ = Find<tessarine::CredentialBox>(ID_PASSCODE);
    plain_ = Find<QPlainTextEdit>(ID_PLAIN_TEXT);
    encrypted_ = Find<QPlainTextEdit>(ID_ENCRYPTED_TEXT);
    QVERIFY(password_ && passCode_ && plain_ && encrypted_);
  }
  void cleanup() { window_.reset(); }

  void aNewWindowHasNothingToUndo() {
    QVERIFY(!plain_->document()->isUndoAvailable());
    QVERIFY(!encrypted_->document()->isUndoAvailable());
  }

  void oneUndoBringsBackWhatACommandReplaced_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("passCode");
    QTest::addColumn<QString>("encryptedBefore");
    QTest::addColumn<int>("resultBox");
    QTest::addColumn<QString>("resultStart");
    QTest::addColumn<UndoBy>("undoBy");
    // The upper box holds a typed text in every case; for Decrypt with a block the
    // block is made from "sealed earlier" first. (A command's message replaces no box:
    // tests/gui/first_use_test.cpp.)
    QTest::newRow("Decrypt's text over the typed text")
        << ID_DECRYPT_BUTTON << QStringLiteral("HJKM") << QStringLiteral("block") << ID_PLAIN_TEXT
        << QStringLiteral("sealed earlier") << UndoBy::CtrlZ;
    QTest::newRow("Encrypt's armored text over an earlier one")
        << ID_ENCRYPT_BUTTON << QStringLiteral("HJKM") << QStringLiteral("block") << ID_ENCRYPTED_TEXT << RuleLine
        << UndoBy::ContextMenu;
  }

  void oneUndoBringsBackWhatACommandReplaced() {
    QFETCH(int, button);
    QFETCH(QString, passCode);
    QFETCH(QString, encryptedBefore);
    QFETCH(int, resultBox);
    QFETCH(QString, resultStart);
    QFETCH(UndoBy, undoBy);
    if (encryptedBefore == QLatin1String("block")) {
      plain_->setPlainText(QStringLiteral("sealed earlier"));
      Press(ID_ENCRYPT_BUTTON);
      encryptedBefore = encrypted_->document()->toRawText();
    }
    encrypted_->setPlainText(encryptedBefore);
    plain_->setPlainText(QString());
    // Typed as a user types: a letter of several lines, a tab and a non-ASCII one.
    tessarine::test::TypeText(plain_, QStringLiteral("Dear Ann,"));
    QTest::keyClick(plain_, Qt::Key_Return);
    tessarine::test::TypeText(plain_, QStringLiteral("\tmeet at the gate \u00E0 midi"));
    passCode_->Replace(passCode);
    QPlainTextEdit* box = resultBox == ID_PLAIN_TEXT ? plain_ : encrypted_;
    const std::string before = Bytes(resultBox);
    const QString otherBefore = (box == plain_ ? encrypted_ : plain_)->document()->toRawText();

    QSignalSpy changes(box->document(), &QTextDocument::contentsChanged);
    Press(button);
    QCOMPARE(changes.count(), 1);
    const QString result = box->document()->toRawText();
    QVERIFY2(result.startsWith(resultStart), qPrintable(result.left(80)));
    QCOMPARE((box == plain_ ? encrypted_ : plain_)->document()->toRawText(), otherBefore);
    QCOMPARE(box->textCursor().position(), 0);
    QCOMPARE(box->verticalScrollBar()->value(), box->verticalScrollBar()->minimum());

    box->setFocus();
    if (undoBy == UndoBy::CtrlZ) {
      QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    } else {
      std::unique_ptr<QMenu> menu(box->createStandardContextMenu());
      QAction* undo = menu->findChild<QAction*>(QStringLiteral("edit-undo"));
      QVERIFY(undo != nullptr);
      QVERIFY(undo->isEnabled());
      undo->trigger();
    }
    QCOMPARE(Bytes(resultBox), before);
    QVERIFY(box->document()->isRedoAvailable());
  }

  // A result longer than the box starts at its first line, whatever part of the
  // old text was in view.
  void aLongResultIsShownFromItsFirstLine() {
    QString lines;
    for (int line = 0; line < 80; ++line) lines += QStringLiteral("line %1 of a long text\n").arg(line);
    plain_->setPlainText(lines);
    encrypted_->setPlainText(lines);
    encrypted_->moveCursor(QTextCursor::End);
    QVERIFY(encrypted_->verticalScrollBar()->value() > encrypted_->verticalScrollBar()->minimum());
    Press(ID_ENCRYPT_BUTTON);
    QVERIFY(encrypted_->document()->toRawText().startsWith(RuleLine));
    QVERIFY(encrypted_->verticalScrollBar()->maximum() > encrypted_->verticalScrollBar()->minimum());
    QCOMPARE(encrypted_->verticalScrollBar()->value(), encrypted_->verticalScrollBar()->minimum());
    QCOMPARE(encrypted_->textCursor().position(), 0);
  }

  // The Text-to-Encrypt box encrypts, the Encrypted-Text box decrypts, and neither
  // gets a line break; the keypad's Enter counts the same.
  void ctrlEnterInALargeBoxRunsItsCommand_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << static_cast<int>(Qt::Key_Return);
    QTest::newRow("keypad Enter") << static_cast<int>(Qt::Key_Enter);
  }

  void ctrlEnterInALargeBoxRunsItsCommand() {
    QFETCH(int, key);
    const auto enter = static_cast<Qt::Key>(key);
    plain_->setPlainText(QStringLiteral("sealed by the keyboard"));
    plain_->setFocus();
    QTest::keyClick(plain_, enter, Qt::ControlModifier);
    const QString armored = encrypted_->document()->toRawText();
    QVERIFY2(armored.startsWith(RuleLine), qPrintable(armored.left(80)));
    QCOMPARE(plain_->document()->toRawText(), QStringLiteral("sealed by the keyboard"));

    plain_->setPlainText(QString());
    encrypted_->setFocus();
    QTest::keyClick(encrypted_, enter, Qt::ControlModifier);
    QCOMPARE(plain_->document()->toRawText(), QStringLiteral("sealed by the keyboard"));
    QCOMPARE(encrypted_->document()->toRawText(), armored);
    QCOMPARE(QApplication::focusWidget(), encrypted_);

    // Enter alone still makes a line break.
    QTest::keyClick(plain_, enter);
    QCOMPARE(plain_->document()->toRawText(), QStringLiteral("\u2029sealed by the keyboard"));
  }

  void ctrlEnterInTheSmallBoxesChangesNothing() {
    plain_->setPlainText(QStringLiteral("kept"));
    encrypted_->setPlainText(QStringLiteral("kept too"));
    for (tessarine::CredentialBox* line : {password_, passCode_}) {
      line->setFocus();
      QTest::keyClick(line, Qt::Key_Return, Qt::ControlModifier);
      QTest::keyClick(line, Qt::Key_Enter, Qt::ControlModifier);
    }
    QCOMPARE(plain_->document()->toRawText(), QStringLiteral("kept"));
    QCOMPARE(encrypted_->document()->toRawText(), QStringLiteral("kept too"));
    QCOMPARE(password_->Characters().toString(), QStringLiteral("%^& (tEa7, k1Ng) &^%"));
    QCOMPARE(passCode_->Characters().toString(), QStringLiteral("HJKM"));
    QVERIFY(!window_->Ended());
  }

 private:
  template <typename Widget>
  Widget* Find(int id) {
    return window_->findChild<Widget*>(ControlObjectName(id));
  }

  void Press(int button) { QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton); }

  // The box's text as the commands read it.
  std::string Bytes(int controlId) {
    std::string bytes(window_->Dialog().TextLength(controlId) + 1, '\0');
    bytes.resize(window_->Dialog().ReadText(controlId, bytes.data(), static_cast<std::uint32_t>(bytes.size())));
    return bytes;
  }

  QEventLoop loop_;
  std::unique_ptr<MainWindow> window_;
  tessarine::CredentialBox* password_ = nullptr;
  tessarine::CredentialBox* passCode_ = nullptr;
  QPlainTextEdit* plain_ = nullptr;
  QPlainTextEdit* encrypted_ = nullptr;
};

QTEST_MAIN(UndoAndKeysTest)
#include "undo_and_keys_test.moc"
