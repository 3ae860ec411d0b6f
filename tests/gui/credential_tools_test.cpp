// The Linux window's strength line, Suggest button and Show toggles, driven and read
// through their accessibility interfaces as a screen reader meets them; a shown box
// drawn as its characters, in the masks' places.
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>

#include "platform/qt/credential_box.h"
#include "platform/qt/main_window.h"
#include "tests/gui/layout_checks.h"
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

QString Held(const tessarine::CredentialBox* box) { return box->Characters().toString(); }

// The box as it is drawn, without the focus (so without a caret).
QImage Drawn(tessarine::CredentialBox* box) { return box->grab().toImage(); }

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
    password_ = window_->findChild<tessarine::CredentialBox*>(ControlObjectName(ID_PASSWORD));
    passCode_ = window_->findChild<tessarine::CredentialBox*>(ControlObjectName(ID_PASSCODE));
    strength_ = window_->findChild<QLabel*>(QStringLiteral("passwordStrength"));
    QVERIFY(password_ && passCode_ && strength_);
  }
  void cleanup() { delete window_; }

  void theStrengthLineChangesAsOneTypesAndNeverHoldsThePassword() {
    QAccessibleInterface* line = Interface(strength_);
    QVERIFY(line != nullptr);
    QCOMPARE(line->text(QAccessible::Name), QStringLiteral("Password strength"));
    password_->setFocus();
    // Emptied by its keys: the line goes with the last character.
    QTest::keyClick(password_, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(password_, Qt::Key_Backspace);
    QCOMPARE(Held(password_), QString());
    QCOMPARE(line->text(QAccessible::Description), QString());
    QCOMPARE(strength_->text(), QString());
    const QString weak = QStringLiteral("password123");
    tessarine::test::TypeText(password_, weak);
    QCOMPARE(Held(password_), weak);
    QCOMPARE(line->text(QAccessible::Description),
             QStringLiteral("Weak Password: less than a second to guess on one graphics card."));
    QCOMPARE(strength_->text(), line->text(QAccessible::Description));
    QVERIFY(strength_->property("warning").toBool());

    password_->Clear();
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
      const QString before = Held(password_);
      // A press through the interface is an animated click: it lands a moment later.
      Press(suggest);
      QTRY_VERIFY(Held(password_) != before);
      QVERIFY2(SuggestedPassword.match(Held(password_)).hasMatch(), qPrintable(Held(password_)));
      QVERIFY2(SuggestedPassCode.match(Held(passCode_)).hasMatch(), qPrintable(Held(passCode_)));
      pairs << Held(password_) + QLatin1Char(' ') + Held(passCode_);
    }
    pairs.removeDuplicates();
    QCOMPARE(pairs.size(), 3);
    QVERIFY(!warning->isVisible());
    QCOMPARE(strength_->text(), QStringLiteral("Strong Password: centuries to guess on one graphics card."));
    // Filled in, still masked, every mask of the suggestion in view.
    QVERIFY(!password_->IsShown() && !passCode_->IsShown());
    for (tessarine::CredentialBox* box : {password_, passCode_}) {
      box->setFocus();
      QVERIFY2(tessarine::test::ShowsEveryMask(box), qPrintable(box->objectName()));
    }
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
    QVERIFY(password_->IsShown());
    QVERIFY(!passCode_->IsShown());
    QTRY_VERIFY(password_->hasFocus());
    QVERIFY(Interface(showPassword)->state().checked);
    // Shown, nothing of it can be selected, so nothing can be copied.
    QTest::keyClick(password_, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(!password_->HasSelection());
    QTest::keyClick(password_, Qt::Key_Home, Qt::ShiftModifier);
    QVERIFY(!password_->HasSelection());
    password_->SelectAll();
    QVERIFY(!password_->HasSelection());

    plain->setFocus();
    QTRY_VERIFY(!password_->IsShown());
    QVERIFY(!Interface(showPassword)->state().checked);
    // Masked again, it selects as before.
    password_->SelectAll();
    QVERIFY(password_->HasSelection());

    Press(showPassCode);
    QVERIFY(passCode_->IsShown());
    Press(showPassCode);
    QVERIFY(!passCode_->IsShown());
    // The credential boxes stay password fields for assistive technology throughout.
    Press(showPassCode);
    QVERIFY(passCode_->IsShown());
    QVERIFY(Interface(passCode_)->state().passwordEdit);
    QVERIFY(Interface(passCode_)->textInterface() == nullptr);
    QVERIFY(Interface(password_)->textInterface() == nullptr);
  }

  // Masked, two credentials of one length look alike; shown, they differ, and each
  // character stands in its mask's place.
  void aShownBoxDrawsItsCharactersWhereTheMasksWere() {
    QWidget* plain = window_->findChild<QWidget*>(ControlObjectName(ID_PLAIN_TEXT));
    plain->setFocus();
    QTRY_VERIFY(!passCode_->hasFocus());
    const auto drawnWith = [this](const QString& characters, bool shown) {
      passCode_->Replace(characters);
      passCode_->SetShown(shown);
      const QImage image = Drawn(passCode_);
      passCode_->SetShown(false);
      return image;
    };
    QCOMPARE(drawnWith(QStringLiteral("MMMM"), false), drawnWith(QStringLiteral("iiii"), false));
    const QImage wide = drawnWith(QStringLiteral("MMMM"), true);
    QVERIFY(wide != drawnWith(QStringLiteral("iiii"), true));
    QVERIFY(wide != drawnWith(QStringLiteral("MMMM"), false));
    // A fourth character is drawn in the fourth mask's place, inside the box, and
    // nowhere else: a character wider than its mask does not spill over.
    const QImage narrower = drawnWith(QStringLiteral("MMM"), true);
    const int from = passCode_->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
    passCode_->Replace(QStringLiteral("MMMM"));
    const int to = passCode_->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
    QVERIFY(from < to && to < passCode_->width());
    int differing = 0;
    for (int y = 0; y < wide.height(); ++y) {
      for (int x = 0; x < wide.width(); ++x) {
        if (wide.pixel(x, y) == narrower.pixel(x, y)) continue;
        ++differing;
        QVERIFY2(x >= from && x < to, qPrintable(QStringLiteral("%1 outside %2 to %3").arg(x).arg(from).arg(to)));
      }
    }
    QVERIFY(differing > 0);
    // Nor is anything but the text drawn differently: an empty box is an empty box.
    QCOMPARE(drawnWith(QString(), true), drawnWith(QString(), false));
  }

 private:
  QEventLoop loop_;
  MainWindow* window_ = nullptr;
  tessarine::CredentialBox* password_ = nullptr;
  tessarine::CredentialBox* passCode_ = nullptr;
  QLabel* strength_ = nullptr;
};

QTEST_MAIN(CredentialToolsTest)
#include "credential_tools_test.moc"
