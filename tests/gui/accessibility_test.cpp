// The Linux window as assistive technology reads it: a dialog with its caption, every
// control of its accessible tree, in template order, with its role and name; the labels tied to
// their boxes; the Password and PassCode boxes marked as password boxes that give
// nothing of their text away.
#include <QAccessible>
#include <QLineEdit>
#include <QTest>

#include "platform/qt/main_window.h"
#include "resources/dialog_template.h"

using tessarine::ControlObjectName;
using tessarine::MainWindow;

namespace {

struct ExpectedControl {
  int id;
  QAccessible::Role role;
  const char* name;
};

// Template order, which is the order a screen reader walks the window in.
constexpr ExpectedControl Expected[] = {
    {ID_PASSWORD, QAccessible::EditableText, "Password"},
    {ID_PASSCODE, QAccessible::EditableText, "PassCode"},
    {ID_PLAIN_TEXT, QAccessible::EditableText, "Text-to-Encrypt"},
    {ID_ENCRYPTED_TEXT, QAccessible::EditableText, "Encrypted-Text"},
    {ID_ENCRYPT_BUTTON, QAccessible::PushButton, "Encrypt"},
    {ID_DECRYPT_BUTTON, QAccessible::PushButton, "Decrypt"},
    {ID_PASSWORD_LABEL, QAccessible::StaticText, "Password:"},
    {ID_PASSCODE_LABEL, QAccessible::StaticText, "PassCode:"},
};

}  // namespace

class AccessibilityTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    window_ = new MainWindow(loop_);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_));
  }
  void cleanup() { delete window_; }

  void everyControlHasItsRoleAndName() {
    QAccessibleInterface* windowInterface = QAccessible::queryAccessibleInterface(window_);
    QVERIFY(windowInterface != nullptr);
    QCOMPARE(windowInterface->role(), QAccessible::Dialog);
    QCOMPARE(windowInterface->text(QAccessible::Name), QStringLiteral("Tessarine 00"));
    QCOMPARE(windowInterface->childCount(), int(std::size(Expected)));
    for (int index = 0; index < windowInterface->childCount(); ++index) {
      const ExpectedControl& expected = Expected[index];
      QAccessibleInterface* child = windowInterface->child(index);
      QVERIFY(child != nullptr);
      QCOMPARE(child->object()->objectName(), QLatin1String(ControlObjectName(expected.id)));
      QCOMPARE(child->role(), expected.role);
      QCOMPARE(child->text(QAccessible::Name), QString::fromLatin1(expected.name));
      QCOMPARE(child->parent(), windowInterface);
    }
  }

  void eachLabelLabelsItsBox_data() {
    QTest::addColumn<int>("label");
    QTest::addColumn<int>("box");
    QTest::newRow("Password") << ID_PASSWORD_LABEL << ID_PASSWORD;
    QTest::newRow("PassCode") << ID_PASSCODE_LABEL << ID_PASSCODE;
  }

  void eachLabelLabelsItsBox() {
    QFETCH(int, label);
    QFETCH(int, box);
    QAccessibleInterface* labelInterface = Interface(label);
    QAccessibleInterface* boxInterface = Interface(box);
    QVERIFY(labelInterface != nullptr && boxInterface != nullptr);
    const auto labelledBy = boxInterface->relations(QAccessible::Label);
    QCOMPARE(labelledBy.size(), 1);
    QCOMPARE(labelledBy.first().first, labelInterface);
    const auto labels = labelInterface->relations(QAccessible::Labelled);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first().first, boxInterface);
  }

  void theLargeBoxesHaveNoLabel() {
    for (const int box : {ID_PLAIN_TEXT, ID_ENCRYPTED_TEXT}) {
      QVERIFY(Interface(box)->relations(QAccessible::Label).isEmpty());
    }
  }

  // A screen reader reads the mask, never the Password or the PassCode.
  void passwordBoxesAreMarkedAndMasked() {
    for (const int box : {ID_PASSWORD, ID_PASSCODE}) {
      QAccessibleInterface* boxInterface = Interface(box);
      QVERIFY(boxInterface->state().passwordEdit);
      const QString text = window_->findChild<QLineEdit*>(ControlObjectName(box))->text();
      QVERIFY(!text.isEmpty());
      QVERIFY(!boxInterface->text(QAccessible::Value).contains(text));
      QAccessibleTextInterface* textInterface = boxInterface->textInterface();
      QVERIFY(textInterface != nullptr);
      QVERIFY(!textInterface->text(0, textInterface->characterCount()).contains(text.left(4)));
    }
    for (const int box : {ID_PLAIN_TEXT, ID_ENCRYPTED_TEXT}) {
      QVERIFY(!Interface(box)->state().passwordEdit);
    }
  }

 private:
  QAccessibleInterface* Interface(int id) {
    return QAccessible::queryAccessibleInterface(window_->findChild<QWidget*>(ControlObjectName(id)));
  }

  QEventLoop loop_;
  MainWindow* window_ = nullptr;
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
