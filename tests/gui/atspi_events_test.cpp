// Nothing of a credential reaches the accessibility bus. A listener, registered as a
// screen reader registers for every object, focus and window event, hears the window
// while the Password and PassCode boxes are typed into, typed over, edited and
// replaced: no event carries a character of what they held or of the sample
// credentials, and neither box sends a text-changed or caret event, while the
// large boxes' events arrive with their text and the warning line is announced as it
// goes and comes, so the listener is shown to hear what the window sends; no
// keystroke in a credential box is followed by an event of its own; and the strength
// line is heard once for each change of its words, never for a keystroke that keeps
// them. Runs in
// the window's own process on a desktop with a screen reader on
// (tests/gui/with-atspi).
#include <QAccessible>
#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include "platform/qt/credential_box.h"
#include "platform/qt/main_window.h"
#include "tests/gui/typing.h"

using tessarine::ControlObjectName;
using tessarine::MainWindow;

namespace {

// Characters that nothing else the window shows contains.
const QString TypedPassword = QStringLiteral("\u00DE\u00F0\u00C6\u00B6\u00A7\u00B5\u00A4\u00A5");
const QString ReplacedPassword = QStringLiteral("\u00BC\u00BD\u00BE\u00BF\u00D7\u00F7\u00AE\u00A9");
const QString TypedPassCode = QStringLiteral("\u00B2\u00B3\u00B9\u00AA");
const QStringList SampleCredentials = {QStringLiteral("%^& (tEa7, k1Ng) &^%"), QStringLiteral("HJKM")};

struct Event {
  QString path;
  QString member;  // TextChanged, StateChanged, ...
  QString kind;    // its first argument: "insert", "showing", ...
  QString text;    // every string it carries, joined
};

void CollectStrings(const QVariant& value, QStringList& strings);

void CollectStrings(const QDBusArgument& argument, QStringList& strings) {
  switch (argument.currentType()) {
    case QDBusArgument::BasicType:
    case QDBusArgument::VariantType:
      CollectStrings(argument.asVariant(), strings);
      break;
    case QDBusArgument::ArrayType:
      argument.beginArray();
      while (!argument.atEnd()) CollectStrings(argument, strings);
      argument.endArray();
      break;
    case QDBusArgument::StructureType:
      argument.beginStructure();
      while (!argument.atEnd()) CollectStrings(argument, strings);
      argument.endStructure();
      break;
    case QDBusArgument::MapType:
      argument.beginMap();
      while (!argument.atEnd()) {
        argument.beginMapEntry();
        CollectStrings(argument, strings);
        CollectStrings(argument, strings);
        argument.endMapEntry();
      }
      argument.endMap();
      break;
    case QDBusArgument::MapEntryType:
    case QDBusArgument::UnknownType:
      break;
  }
}

void CollectStrings(const QVariant& value, QStringList& strings) {
  if (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>()) {
    CollectStrings(value.value<QDBusVariant>().variant(), strings);
  } else if (value.userType() == qMetaTypeId<QDBusArgument>()) {
    CollectStrings(value.value<QDBusArgument>(), strings);
  } else if (value.userType() == QMetaType::QString) {
    strings << value.toString();
  } else if (value.userType() == QMetaType::QStringList) {
    strings << value.toStringList();
  } else if (value.userType() == qMetaTypeId<QDBusObjectPath>()) {
    strings << value.value<QDBusObjectPath>().path();
  }
}

}  // namespace

// A screen reader's ears: every signal of the event interfaces, from any sender.
class Listener : public QObject {
  Q_OBJECT

 public:
  explicit Listener(const QString& address)
      : bus_(QDBusConnection::connectToBus(address, QStringLiteral("tessarine-listener"))) {}

  bool Listen() {
    if (!bus_.isConnected()) return false;
    const QStringList members = {QStringLiteral("TextChanged"),     QStringLiteral("TextCaretMoved"),
                                 QStringLiteral("TextSelectionChanged"), QStringLiteral("PropertyChange"),
                                 QStringLiteral("StateChanged"),    QStringLiteral("ChildrenChanged"),
                                 QStringLiteral("ValueChanged"),    QStringLiteral("SelectionChanged"),
                                 QStringLiteral("TextAttributesChanged"), QStringLiteral("ActiveDescendantChanged"),
                                 QStringLiteral("AttributesChanged"), QStringLiteral("BoundsChanged"),
                                 QStringLiteral("VisibleDataChanged")};
    for (const QString& member : members) {
      bus_.connect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Object"), member, this,
                   SLOT(Heard(QDBusMessage)));
    }
    for (const QString& member : {QStringLiteral("Activate"), QStringLiteral("Deactivate"), QStringLiteral("Create")}) {
      bus_.connect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Window"), member, this,
                   SLOT(Heard(QDBusMessage)));
    }
    bus_.connect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Focus"), QStringLiteral("Focus"), this,
                 SLOT(Heard(QDBusMessage)));
    for (const QString& event : {QStringLiteral("object:"), QStringLiteral("window:"), QStringLiteral("focus:")}) {
      QDBusMessage registration = QDBusMessage::createMethodCall(
          QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry"),
          QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("RegisterEvent"));
      registration << event << QStringList() << QString();
      if (bus_.call(registration).type() != QDBusMessage::ReplyMessage) return false;
    }
    return true;
  }

  const QList<Event>& Events() const { return events_; }
  void Forget() { events_.clear(); }

 private slots:
  void Heard(const QDBusMessage& message) {
    QStringList strings;
    for (const QVariant& argument : message.arguments()) CollectStrings(argument, strings);
    events_.append({message.path(), message.member(), strings.value(0), strings.join(u'|')});
  }

 private:
  QDBusConnection bus_;
  QList<Event> events_;
};

namespace {

QString PathOf(QWidget* widget) {
  return QStringLiteral("/org/a11y/atspi/accessible/") +
         QString::number(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(widget)));
}

void PumpFor(int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < milliseconds) QTest::qWait(20);
}

bool Heard(const Listener& listener, const QString& path, const QString& member, const QString& text) {
  for (const Event& event : listener.Events()) {
    if (event.path == path && event.member == member && event.text.contains(text)) return true;
  }
  return false;
}

}  // namespace

class AtspiEventsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY2(qEnvironmentVariableIsSet("TESSARINE_A11Y_ADDRESS"), "run under tests/gui/with-atspi");
    window_ = std::make_unique<MainWindow>(loop_);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    // No window manager runs on the virtual display to activate the window.
    QApplication::setActiveWindow(window_.get());
    password_ = window_->findChild<tessarine::CredentialBox*>(ControlObjectName(ID_PASSWORD));
    passCode_ = window_->findChild<tessarine::CredentialBox*>(ControlObjectName(ID_PASSCODE));
    plain_ = window_->findChild<QPlainTextEdit*>(ControlObjectName(ID_PLAIN_TEXT));
    encrypted_ = window_->findChild<QPlainTextEdit*>(ControlObjectName(ID_ENCRYPTED_TEXT));
    warning_ = window_->findChild<QLabel*>(QStringLiteral("sampleCredentialsWarning"));
    QVERIFY(password_ && passCode_ && plain_ && encrypted_ && warning_);
    QVERIFY(QAccessible::isActive());
    listener_ = std::make_unique<Listener>(qEnvironmentVariable("TESSARINE_A11Y_ADDRESS"));
    QVERIFY(listener_->Listen());
    // The window's bridge learns of the listener from the registry: until then it
    // sends nothing. Typing into the upper box shows when it does.
    plain_->setFocus();
    QElapsedTimer waited;
    waited.start();
    while (!Heard(*listener_, PathOf(plain_), QStringLiteral("TextChanged"), QStringLiteral("x")) &&
           waited.elapsed() < 20000) {
      QTest::keyClick(plain_, Qt::Key_X);
      PumpFor(100);
    }
    QVERIFY2(Heard(*listener_, PathOf(plain_), QStringLiteral("TextChanged"), QStringLiteral("x")),
             "the listener never heard the window");
    listener_->Forget();
  }

  void noEventCarriesACredential() {
    // Keys go by way of the registry, which lets a screen reader take them first, and
    // come back later: each step waits for what it does. Typed over (the sample goes),
    // edited, selected, moved through, replaced.
    password_->setFocus();
    QTest::keyClick(password_, Qt::Key_A, Qt::ControlModifier);
    tessarine::test::TypeText(password_, TypedPassword);
    QTRY_COMPARE(password_->Characters().toString(), TypedPassword);
    QTest::keyClick(password_, Qt::Key_Backspace);
    QTest::keyClick(password_, Qt::Key_Home);
    QTest::keyClick(password_, Qt::Key_Right);
    QTest::keyClick(password_, Qt::Key_Delete);
    QTRY_COMPARE(password_->Characters().toString(), TypedPassword.chopped(1).remove(1, 1));
    QTest::keyClick(password_, Qt::Key_End, Qt::ShiftModifier);
    tessarine::test::TypeText(password_, TypedPassword.right(3));
    QTRY_COMPARE(password_->Characters().toString(), TypedPassword.left(1) + TypedPassword.right(3));
    password_->Replace(ReplacedPassword);
    passCode_->setFocus();
    QTest::keyClick(passCode_, Qt::Key_A, Qt::ControlModifier);
    tessarine::test::TypeText(passCode_, TypedPassCode);
    QTest::keyClick(passCode_, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(passCode_, Qt::Key_Delete);
    QTRY_COMPARE(passCode_->Characters().toString(), TypedPassCode.chopped(1));
    // The large box, meanwhile, is heard with its text.
    encrypted_->setFocus();
    tessarine::test::TypeText(encrypted_, QStringLiteral("Ww"));
    QTRY_COMPARE(encrypted_->toPlainText(), QStringLiteral("Ww"));
    QVERIFY(warning_->isHidden());
    // Back to the samples: the warning returns.
    password_->Replace(SampleCredentials[0]);
    passCode_->Replace(SampleCredentials[1]);
    PumpFor(1500);

    for (const QString& typed : {QStringLiteral("W"), QStringLiteral("w")}) {
      QVERIFY2(Heard(*listener_, PathOf(encrypted_), QStringLiteral("TextChanged"), typed),
               "the Encrypted-Text box's typing was not heard");
    }
    QVERIFY2(Heard(*listener_, PathOf(warning_), QStringLiteral("StateChanged"), QStringLiteral("showing")),
             "the warning line was not announced");
    QVERIFY(!warning_->isHidden());
    const QString credentialCharacters = TypedPassword + ReplacedPassword + TypedPassCode;
    const QStringList credentialPaths = {PathOf(password_), PathOf(passCode_)};
    int fromCredentialBoxes = 0;
    for (const Event& event : listener_->Events()) {
      const QString shown = QStringLiteral("%1 %2 %3").arg(event.path, event.member, event.text);
      for (const QChar character : credentialCharacters) {
        QVERIFY2(!event.text.contains(character), qPrintable(shown));
      }
      for (const QString& sample : {QStringLiteral("tEa7"), QStringLiteral("k1Ng"), QStringLiteral("HJKM")}) {
        QVERIFY2(!event.text.contains(sample), qPrintable(shown));
      }
      if (credentialPaths.contains(event.path)) {
        ++fromCredentialBoxes;
        // A selection event says that the selection moved, and nothing more.
        QVERIFY2(event.member != QStringLiteral("TextChanged") && event.member != QStringLiteral("TextCaretMoved"),
                 qPrintable(shown));
      }
    }
    // The boxes are still there for a screen reader: their focus changes are heard.
    QVERIFY(fromCredentialBoxes > 0);
  }

  // Fourteen characters typed over the sample Password and deleted again: the sample
  // state changes once (at the first key), and that is all the bus hears of the
  // credential boxes and their count lines: at most one event for that change, none
  // for a keystroke.
  void aKeystrokeSendsNoEvent() {
    password_->Replace(SampleCredentials[0]);
    passCode_->Replace(SampleCredentials[1]);
    password_->setFocus();
    QTest::keyClick(password_, Qt::Key_A, Qt::ControlModifier);
    PumpFor(1000);
    QVERIFY(!warning_->isHidden());
    listener_->Forget();
    const QString typed = QStringLiteral("abcdefghijklmn");
    tessarine::test::TypeText(password_, typed);
    QTRY_COMPARE(password_->Characters().toString(), typed);
    for (int i = 0; i < typed.size(); ++i) QTest::keyClick(password_, Qt::Key_Backspace);
    QTRY_COMPARE(password_->Characters().toString(), QString());
    PumpFor(1500);
    QVERIFY(warning_->isHidden());
    const int sampleChanges = 1;

    QStringList quiet = {PathOf(password_), PathOf(passCode_)};
    for (const QString& line : {QStringLiteral("passwordCount"), QStringLiteral("passCodeCount")}) {
      QWidget* count = window_->findChild<QWidget*>(line);
      QVERIFY(count != nullptr);
      quiet << PathOf(count);
    }
    QStringList heard;
    int fromQuiet = 0;
    for (const Event& event : listener_->Events()) {
      heard << QStringLiteral("%1 %2 %3").arg(event.path, event.member, event.kind);
      if (quiet.contains(event.path)) ++fromQuiet;
    }
    // The listener heard the change: the warning went.
    QVERIFY2(Heard(*listener_, PathOf(warning_), QStringLiteral("StateChanged"), QStringLiteral("showing")),
             qPrintable(heard.join(u'\n')));
    QVERIFY2(fromQuiet <= sampleChanges, qPrintable(heard.join(u'\n')));
    // Nor does anything else of the window follow the keys.
    QVERIFY2(listener_->Events().size() < typed.size(), qPrintable(heard.join(u'\n')));
  }

  // The strength line follows the typing, as it must, and costs one description
  // change per change of its words: a keystroke that keeps them sends nothing, and
  // the boxes and count lines stay as quiet as ever.
  void theStrengthLineSendsOneEventPerChangeOfItsWords() {
    auto* strength = window_->findChild<QLabel*>(QStringLiteral("passwordStrength"));
    QVERIFY(strength != nullptr);
    password_->Clear();
    passCode_->Replace(QStringLiteral("wxyz"));
    password_->setFocus();
    PumpFor(1000);
    QCOMPARE(strength->text(), QString());
    listener_->Forget();
    const QString typed = QStringLiteral("wQ9mZr4tLk8pV2nX");
    QStringList lines;
    int changes = 0;
    for (int i = 0; i < typed.size(); ++i) {
      tessarine::test::TypeText(password_, typed.mid(i, 1));
      QTRY_COMPARE(password_->Characters().toString(), typed.left(i + 1));
      if (lines.isEmpty() || lines.last() != strength->text()) ++changes;
      lines << strength->text();
    }
    PumpFor(1500);
    QVERIFY2(changes > 1, qPrintable(lines.join(u'\n')));

    QStringList heard;
    int fromStrength = 0;
    int fromBoxesAndCounts = 0;
    QStringList quiet = {PathOf(password_), PathOf(passCode_)};
    for (const QString& line : {QStringLiteral("passwordCount"), QStringLiteral("passCodeCount")}) {
      quiet << PathOf(window_->findChild<QWidget*>(line));
    }
    for (const Event& event : listener_->Events()) {
      heard << QStringLiteral("%1 %2 %3").arg(event.path, event.member, event.text);
      if (event.path == PathOf(strength)) {
        ++fromStrength;
        QCOMPARE(event.member, QStringLiteral("PropertyChange"));
        QCOMPARE(event.kind, QStringLiteral("accessible-description"));
      }
      if (quiet.contains(event.path)) ++fromBoxesAndCounts;
    }
    qInfo("%d keystrokes, %d changes of the strength line's words, %d events from it", int(typed.size()), changes,
          fromStrength);
    QVERIFY2(fromStrength == changes, qPrintable(heard.join(u'\n')));
    QVERIFY2(fromBoxesAndCounts == 0, qPrintable(heard.join(u'\n')));
  }

  void cleanupTestCase() {
    listener_.reset();
    window_.reset();
  }

 private:
  QEventLoop loop_;
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<Listener> listener_;
  tessarine::CredentialBox* password_ = nullptr;
  tessarine::CredentialBox* passCode_ = nullptr;
  QPlainTextEdit* plain_ = nullptr;
  QPlainTextEdit* encrypted_ = nullptr;
  QLabel* warning_ = nullptr;
};

QTEST_MAIN(AtspiEventsTest)
#include "atspi_events_test.moc"
