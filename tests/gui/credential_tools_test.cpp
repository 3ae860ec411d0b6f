// The Linux window's strength line, Suggest button and Show toggles, driven and read
// through their accessibility interfaces as a screen reader meets them.
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>

#include "platform/qt/main_window.h"
#include "tests/gui/typing.h"

using tessarine::ControlObjectName;
using tessarine::MainWindow;

namespace {

QAccessibleInterface* Interface(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

void Press(QObject* control) {
  QAccessibleInterface* accessible = Interface(control);
  QVERIFY(accessible != nullptr && accessible->actionInterface() != nullptr);
  const QStringList actions = accessible->actionInterface()->actionNames();
  QVERIFY2(actions.contains(QAccessibleActionInterface::pressAction()) ||
               actions.contains(QAccessibleActionInterface::toggleAction()),
           qPrintable(actions.join(QLatin1Char(','))));
  accessible->actionInterface()->doAction(actions.contains(QAccessibleActionInterface::toggleAction())
                                              ? QAccessibleActionInterface::toggleAction()
                                              : QAccessibleActionInterface::pressAction());
}

const QRegularExpression SuggestedPassword(QStringLiteral("^([2-9a-km-np-z]{4}-){4}[2-9a-km-np-z]{2}$"));
const QRegularExpression SuggestedPassCode(QStringLiteral("^[2-9a-km-np-z]{4}$"));

}  // namespace

class CredentialToolsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    window_ = new MainWindow(loop_);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_));
    QApplication::setActiveWindow(window_);
    password_ = window_->findChild<QLineEdit*>(ControlObjectName(ID_PASSWORD));
    passCode_ = window_->findChild<QLineEdit*>(ControlObjectName(ID_PASSCODE));
    strength_ = window_->findChild<QLabel*>(QStringLiteral("passwordStrength"));
    QVERIFY(password_ && passCode_ && strength_);
  }
  void cleanup() { delete window_; }

  void theStrengthLineChangesAsOneTypesAndNeverHoldsThePassword() {
    QAccessibleInterface* line = Interface(strength_);
    QVERIFY(line != nullptr);
    QCOMPARE(line->text(QAccessible::Name), QStringLiteral("Password strength"));
    password_->setFocus();
    password_->clear();
    QCOMPARE(line->text(QAccessible::Description), QString());
    const QString weak = QStringLiteral("password123");
    tessarine::test::TypeText(password_, weak);
    QCOMPARE(password_->text(), weak);
    QCOMPARE(line->text(QAccessible::Description),
             QStringLiteral("Weak Password: less than a second to guess on one graphics card."));
    QCOMPARE(strength_->text(), line->text(QAccessible::Description));
    QVERIFY(strength_->property("warning").toBool());

    password_->clear();
    const QString strong = QStringLiteral("wQ9mZr4tLk8pV2nX");
    QStringList seen;
    for (const QChar character : strong) {
      tessarine::test::TypeText(password_, QString(character));
      seen << line->text(QAccessible::Description);
    }
    QCOMPARE(seen.last(), QStringLiteral("Strong Password: centuries to guess on one graphics card."));
    QVERIFY(!strength_->property("warning").toBool());
    QVERIFY(seen.first().startsWith(QStringLiteral("Weak Password: ")));
    for (const QString& said : seen) {
      QVERIFY2(!said.contains(strong.left(4)), qPrintable(said));
    }
  }

  void suggestFillsBothBoxesWithANewPairAndTheSampleWarningGoes() {
    auto* warning = window_->findChild<QLabel*>(QStringLiteral("sampleCredentialsWarning"));
    QVERIFY(warning != nullptr && warning->isVisible());
    QObject* suggest = window_->findChild<QObject*>(QStringLiteral("suggestButton"));
    QVERIFY(suggest != nullptr);
    QStringList pairs;
    for (int i = 0; i < 3; ++i) {
      const QString before = password_->text();
      // A press through the interface is an animated click: it lands a moment later.
      Press(suggest);
      QTRY_VERIFY(password_->text() != before);
      QVERIFY2(SuggestedPassword.match(password_->text()).hasMatch(), qPrintable(password_->text()));
      QVERIFY2(SuggestedPassCode.match(passCode_->text()).hasMatch(), qPrintable(passCode_->text()));
      pairs << password_->text() + QLatin1Char(' ') + passCode_->text();
    }
    pairs.removeDuplicates();
    QCOMPARE(pairs.size(), 3);
    QVERIFY(!warning->isVisible());
    QCOMPARE(strength_->text(), QStringLiteral("Strong Password: centuries to guess on one graphics card."));
    // Filled in, still masked.
    QCOMPARE(password_->echoMode(), QLineEdit::Password);
    QCOMPARE(passCode_->echoMode(), QLineEdit::Password);
  }

  void showShowsOneBoxUntilItLosesTheFocus() {
    QObject* showPassword = window_->findChild<QObject*>(QStringLiteral("showPassword"));
    QObject* showPassCode = window_->findChild<QObject*>(QStringLiteral("showPassCode"));
    auto* plain = window_->findChild<QPlainTextEdit*>(ControlObjectName(ID_PLAIN_TEXT));
    QVERIFY(showPassword && showPassCode && plain);
    QCOMPARE(Interface(showPassword)->text(QAccessible::Name), QStringLiteral("Show Password"));
    QCOMPARE(Interface(showPassCode)->text(QAccessible::Name), QStringLiteral("Show PassCode"));

    plain->setFocus();
    Press(showPassword);
    QCOMPARE(password_->echoMode(), QLineEdit::Normal);
    QCOMPARE(passCode_->echoMode(), QLineEdit::Password);
    QTRY_VERIFY(password_->hasFocus());
    QVERIFY(Interface(showPassword)->state().checked);
    // Shown, nothing of it can be selected, so nothing can be copied.
    password_->selectAll();
    QVERIFY(!password_->hasSelectedText());

    plain->setFocus();
    QTRY_COMPARE(password_->echoMode(), QLineEdit::Password);
    QVERIFY(!Interface(showPassword)->state().checked);

    Press(showPassCode);
    QCOMPARE(passCode_->echoMode(), QLineEdit::Normal);
    Press(showPassCode);
    QCOMPARE(passCode_->echoMode(), QLineEdit::Password);
    // The credential boxes stay password fields for assistive technology throughout.
    QVERIFY(Interface(passCode_)->state().passwordEdit);
    QVERIFY(Interface(password_)->textInterface() == nullptr);
  }

 private:
  QEventLoop loop_;
  MainWindow* window_ = nullptr;
  QLineEdit* password_ = nullptr;
  QLineEdit* passCode_ = nullptr;
  QLabel* strength_ = nullptr;
};

QTEST_MAIN(CredentialToolsTest)
#include "credential_tools_test.moc"
