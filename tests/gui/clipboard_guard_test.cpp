// What the window copies, as another X client sees it: a copy of the upper box's text
// carries the secret hint that clipboard managers honour, is gone 30 seconds after
// the copy, is left alone when another program has copied meanwhile, and ends with
// the window; a copy of the armored block stays, as any copy does. The other client
// is xclip. Runs under Xvfb with Qt's xcb platform (tests/gui/with-xvfb).
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "platform/qt/clipboard_guard.h"
#include "platform/qt/credential_box.h"
#include "platform/qt/main_window.h"
#include "tests/gui/typing.h"

using tessarine::ClipboardGuard;
using tessarine::ControlObjectName;
using tessarine::MainWindow;

namespace {

struct Read {
  bool ok;
  QByteArray bytes;
};

// xclip reads the clipboard while this process keeps answering the X server.
Read ReadClipboard(const char* target, const char* selection = "clipboard") {
  QProcess xclip;
  xclip.start(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"),
                                        QString::fromLatin1(selection), QStringLiteral("-t"),
                                        QString::fromLatin1(target)});
  QElapsedTimer timer;
  timer.start();
  while (xclip.state() != QProcess::NotRunning && timer.elapsed() < 10000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    xclip.waitForFinished(5);
  }
  if (xclip.state() != QProcess::NotRunning) {
    xclip.kill();
    xclip.waitForFinished();
    return {false, {}};
  }
  return {xclip.exitStatus() == QProcess::NormalExit && xclip.exitCode() == 0, xclip.readAllStandardOutput()};
}

void PumpFor(int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < milliseconds) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QTest::qWait(20);
  }
}

}  // namespace

class ClipboardGuardTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    if (QProcess::execute(QStringLiteral("xclip"), {QStringLiteral("-version")}) != 0) {
      QFAIL("xclip is needed to read the clipboard as another program");
    }
  }

  void init() {
    window_ = std::make_unique<MainWindow>(loop_);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    plain_ = window_->findChild<QPlainTextEdit*>(ControlObjectName(ID_PLAIN_TEXT));
    encrypted_ = window_->findChild<QPlainTextEdit*>(ControlObjectName(ID_ENCRYPTED_TEXT));
    password_ = window_->findChild<tessarine::CredentialBox*>(ControlObjectName(ID_PASSWORD));
    QVERIFY(plain_ != nullptr && encrypted_ != nullptr && password_ != nullptr);
  }

  void cleanup() {
    window_.reset();
    QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
    QGuiApplication::clipboard()->clear(QClipboard::Selection);
  }

  void aCopyCarriesTheSecretHintAndIsGoneAfterThirtySeconds() {
    ClipboardGuard guard;
    CopyFromTheTextBox("Meet at the north gate.");
    QElapsedTimer sinceCopy;
    sinceCopy.start();

    const Read targets = ReadClipboard("TARGETS");
    QVERIFY(targets.ok);
    QVERIFY2(targets.bytes.contains("x-kde-passwordManagerHint"), targets.bytes.constData());
    const Read hint = ReadClipboard("x-kde-passwordManagerHint");
    QVERIFY(hint.ok);
    QCOMPARE(hint.bytes, QByteArray("secret"));
    const Read text = ReadClipboard("UTF8_STRING");
    QVERIFY(text.ok);
    QCOMPARE(text.bytes, QByteArray("Meet at the north gate."));

    PumpFor(static_cast<int>(25000 - sinceCopy.elapsed()));
    QVERIFY2(ReadClipboard("UTF8_STRING").ok, "still there 25 s after the copy");
    PumpFor(static_cast<int>(31000 - sinceCopy.elapsed()));
    QVERIFY2(!ReadClipboard("UTF8_STRING").ok, "gone 31 s after the copy");
  }

  void anotherProgramsCopyIsLeftAlone() {
    ClipboardGuard guard(1500);
    CopyFromTheTextBox("ours");
    QProcess other;
    other.start(QStringLiteral("xclip"), {QStringLiteral("-i"), QStringLiteral("-selection"),
                                          QStringLiteral("clipboard"), QStringLiteral("-quiet")});
    QVERIFY(other.waitForStarted());
    other.write("someone else's");
    other.closeWriteChannel();
    PumpFor(3000);
    const Read text = ReadClipboard("UTF8_STRING");
    other.kill();
    other.waitForFinished();
    QVERIFY(text.ok);
    QCOMPARE(text.bytes, QByteArray("someone else's"));
  }

  void closingTheWindowEndsTheCopy() {
    auto guard = std::make_unique<ClipboardGuard>();
    CopyFromTheTextBox("until the window closes");
    QVERIFY(ReadClipboard("UTF8_STRING").ok);
    guard.reset();
    QVERIFY(!ReadClipboard("UTF8_STRING").ok);
  }

  void theMouseSelectionIsGuardedToo() {
    if (!QGuiApplication::clipboard()->supportsSelection()) QSKIP("no selection on this platform");
    ClipboardGuard guard(1500);
    CopyFromTheTextBox("selected words");
    const Read hint = ReadClipboard("x-kde-passwordManagerHint", "primary");
    QVERIFY(hint.ok);
    QCOMPARE(hint.bytes, QByteArray("secret"));
    PumpFor(2500);
    QVERIFY(!ReadClipboard("UTF8_STRING", "primary").ok);
  }

  // The block is copied to be sent: the clear of a text copied just before leaves it,
  // on the clipboard and in the selection, and so does closing the window.
  void aCopyOfTheBlockStays() {
    auto guard = std::make_unique<ClipboardGuard>(1500);
    CopyFromTheTextBox("sealed next");
    QTest::mouseClick(window_->findChild<QPushButton*>(ControlObjectName(ID_ENCRYPT_BUTTON)), Qt::LeftButton);
    const QByteArray block = encrypted_->toPlainText().toUtf8();
    QVERIFY(block.startsWith("- - - -"));
    encrypted_->setFocus();
    QTest::keyClick(encrypted_, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(encrypted_, Qt::Key_C, Qt::ControlModifier);
    PumpFor(200);
    for (const char* selection : {"clipboard", "primary"}) {
      const Read targets = ReadClipboard("TARGETS", selection);
      QVERIFY(targets.ok);
      QVERIFY2(!targets.bytes.contains("x-kde-passwordManagerHint"), targets.bytes.constData());
    }
    PumpFor(2500);
    for (const char* selection : {"clipboard", "primary"}) {
      const Read text = ReadClipboard("UTF8_STRING", selection);
      QVERIFY2(text.ok, selection);
      QCOMPARE(text.bytes, block);
    }
    guard.reset();
    const Read afterClosing = ReadClipboard("UTF8_STRING");
    QVERIFY(afterClosing.ok);
    QCOMPARE(afterClosing.bytes, block);
  }

  void thePasswordBoxCopiesNothing() {
    ClipboardGuard guard;
    password_->setFocus();
    password_->SelectAll();
    QTest::keyClick(password_, Qt::Key_C, Qt::ControlModifier);
    PumpFor(200);
    QVERIFY(!ReadClipboard("UTF8_STRING").ok);
  }

 private:
  void CopyFromTheTextBox(const QString& text) {
    plain_->setFocus();
    plain_->selectAll();
    tessarine::test::TypeText(plain_, text);
    QTest::keyClick(plain_, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(plain_, Qt::Key_C, Qt::ControlModifier);
    PumpFor(200);
  }

  QEventLoop loop_;
  std::unique_ptr<MainWindow> window_;
  QPlainTextEdit* plain_ = nullptr;
  QPlainTextEdit* encrypted_ = nullptr;
  tessarine::CredentialBox* password_ = nullptr;
};

QTEST_MAIN(ClipboardGuardTest)
#include "clipboard_guard_test.moc"
