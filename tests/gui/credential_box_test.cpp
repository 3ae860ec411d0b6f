// The window's own Password and PassCode box as a user edits it: typing, moving,
// selecting, deleting and pasting give the characters a line edit would, a
// character beyond the Basic Multilingual Plane moves and goes whole, nothing is
// undone or copied, and the box takes no more than its capacity.
#include "platform/qt/credential_box.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

using tessarine::CredentialBox;

namespace {

// One step of an edit: a key with its modifiers, or text typed (key 0).
struct Step {
  int key;
  Qt::KeyboardModifiers modifiers;
  const char16_t* text;
};

Step Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { return {key, modifiers, nullptr}; }
Step Typed(const char16_t* text) { return {0, Qt::NoModifier, text}; }

}  // namespace

Q_DECLARE_METATYPE(QList<Step>)

class CredentialBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void editsGiveWhatALineEditWouldGive_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<QString>("result");
    QTest::newRow("typing after the text")
        << QStringLiteral("ab") << QList<Step>{Typed(u"c\u00E9")} << QStringLiteral("abc\u00E9");
    QTest::newRow("Ctrl+A, then typing replaces")
        << QStringLiteral("sample") << QList<Step>{Key(Qt::Key_A, Qt::ControlModifier), Typed(u"x")}
        << QStringLiteral("x");
    QTest::newRow("Backspace and Delete")
        << QStringLiteral("abcd") << QList<Step>{Key(Qt::Key_Backspace), Key(Qt::Key_Home), Key(Qt::Key_Delete)}
        << QStringLiteral("bc");
    QTest::newRow("Left, Right and typing in the middle")
        << QStringLiteral("abcd") << QList<Step>{Key(Qt::Key_Left), Key(Qt::Key_Left), Key(Qt::Key_Right), Typed(u"-")}
        << QStringLiteral("abc-d");
    QTest::newRow("Shift+Left selects, Delete deletes the selection")
        << QStringLiteral("abcd")
        << QList<Step>{Key(Qt::Key_Left, Qt::ShiftModifier), Key(Qt::Key_Left, Qt::ShiftModifier), Key(Qt::Key_Delete)}
        << QStringLiteral("ab");
    QTest::newRow("Left ends a selection at its start")
        << QStringLiteral("abcd")
        << QList<Step>{Key(Qt::Key_Home, Qt::ShiftModifier), Key(Qt::Key_End), Key(Qt::Key_Left, Qt::ShiftModifier),
                       Key(Qt::Key_Left), Typed(u"_")}
        << QStringLiteral("abc_d");
    QTest::newRow("Ctrl+Backspace deletes to the start")
        << QStringLiteral("two words") << QList<Step>{Key(Qt::Key_Left), Key(Qt::Key_Backspace, Qt::ControlModifier)}
        << QStringLiteral("s");
    QTest::newRow("Ctrl+Delete deletes to the end")
        << QStringLiteral("two words")
        << QList<Step>{Key(Qt::Key_Home), Key(Qt::Key_Right), Key(Qt::Key_Delete, Qt::ControlModifier)}
        << QStringLiteral("t");
    QTest::newRow("a pair moves and goes whole")
        << QStringLiteral("a\U0001F600b")
        << QList<Step>{Key(Qt::Key_Left), Key(Qt::Key_Left), Key(Qt::Key_Right), Key(Qt::Key_Backspace)}
        << QStringLiteral("ab");
    QTest::newRow("Ctrl+Z undoes nothing")
        << QStringLiteral("kept") << QList<Step>{Typed(u"+"), Key(Qt::Key_Z, Qt::ControlModifier)}
        << QStringLiteral("kept+");
    QTest::newRow("Ctrl+letters type nothing")
        << QStringLiteral("k") << QList<Step>{Key(Qt::Key_B, Qt::ControlModifier)} << QStringLiteral("k");
  }

  void editsGiveWhatALineEditWouldGive() {
    QFETCH(QString, start);
    QFETCH(QList<Step>, steps);
    QFETCH(QString, result);
    CredentialBox box(nullptr, 22);
    int edits = 0;
    box.SetOnEdited([&edits] { ++edits; });
    box.Replace(start);
    for (const Step& step : steps) {
      if (step.text != nullptr) {
        for (const QChar character : QString::fromUtf16(step.text)) {
          QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, QString(character), Qt::NoModifier);
        }
      } else {
        QTest::keyClick(&box, static_cast<Qt::Key>(step.key), step.modifiers);
      }
    }
    QCOMPARE(box.Characters().toString(), result);
    QVERIFY(edits >= 1);
  }

  // A paste takes the clipboard's first line; a copy or a cut gives nothing away.
  void pastesTheFirstLineAndCopiesNothing() {
    CredentialBox box(nullptr, 22);
    box.Replace(u"ab");
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted\nsecond line"));
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box.Characters().toString(), QStringLiteral("abpasted"));
    QTest::keyClick(&box, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(box.Characters().toString(), QStringLiteral("abpastedpasted"));
    QGuiApplication::clipboard()->setText(QStringLiteral("left alone"));
    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(&box, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("left alone"));
    QCOMPARE(box.Characters().toString(), QStringLiteral("abpastedpasted"));
  }

  // Beyond its capacity the box takes nothing more, and cuts no pair in two.
  void takesNoMoreThanItsCapacity() {
    CredentialBox box(nullptr, 22);
    box.Replace(QString(CredentialBox::Capacity + 10, QLatin1Char('p')));
    QCOMPARE(box.Length(), CredentialBox::Capacity);
    box.Replace(QString(CredentialBox::Capacity - 1, QLatin1Char('p')));
    QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, QStringLiteral("\U0001F600"), Qt::NoModifier);
    QCOMPARE(box.Length(), CredentialBox::Capacity - 1);
    QTest::keyClick(&box, Qt::Key_Q);
    QCOMPARE(box.Length(), CredentialBox::Capacity);
  }

  // Tab brings the focus with the whole text selected, as into a line edit.
  void theFocusByTabSelectsAll() {
    QWidget window;
    auto* before = new CredentialBox(&window, 4);
    auto* box = new CredentialBox(&window, 4);
    box->Replace(u"HJKM");
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    before->setFocus();
    QVERIFY(!box->HasSelection());
    QTest::keyClick(before, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), box);
    QVERIFY(box->HasSelection());
    QTest::keyClick(box, Qt::Key_W);
    QCOMPARE(box->Characters().toString(), QStringLiteral("w"));
  }
};

QTEST_MAIN(CredentialBoxTest)
#include "credential_box_test.moc"
