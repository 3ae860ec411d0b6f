// The Linux window as assistive technology reads it: a dialog with its caption, every
// control of its accessible tree, in template order and then the lines the window
// adds (the warning, the message area, the counts, the keys' line, the strength line,
// Suggest and the Show toggles, the labels of the large boxes), with its role and
// name; each label tied to its box; the Password and PassCode boxes marked as
// password boxes that give nothing of their text away.
#include <QAccessible>
#include <QTest>

#include "platform/qt/credential_box.h"
#include "platform/qt/main_window.h"
#include "resources/dialog_template.h"

using tessarine::ControlObjectName;
using tessarine::MainWindow;

namespace {

struct ExpectedControl {
  const char* objectName;
  QAccessible::Role role;
  const char* name;
};

constexpr char Warning[] = "The sample Password and PassCode are in use: anyone with Tessarine can open this block.";

// The order a screen reader walks the window in.
constexpr ExpectedControl Expected[] = {
    {"ID_PASSWORD", QAccessible::EditableText, "Password"},
    {"ID_PASSCODE", QAccessible::EditableText, "PassCode"},
    {"ID_PLAIN_TEXT", QAccessible::EditableText, "Text-to-Encrypt"},
    {"ID_ENCRYPTED_TEXT", QAccessible::EditableText, "Encrypted-Text"},
    {"ID_ENCRYPT_BUTTON", QAccessible::PushButton, "Encrypt"},
    {"ID_DECRYPT_BUTTON", QAccessible::PushButton, "Decrypt"},
    {"ID_PASSWORD_LABEL", QAccessible::StaticText, "Password:"},
    {"ID_PASSCODE_LABEL", QAccessible::StaticText, "PassCode:"},
    {"sampleCredentialsWarning", QAccessible::Notification, Warning},
    // Empty until a command has something to say.
    {"messageArea", QAccessible::AlertMessage, ""},
    {"plainTextCount", QAccessible::StaticText, "0 of 10000 bytes"},
    {"passwordCount", QAccessible::StaticText, "Password length: 8 to 22 characters"},
    {"passCodeCount", QAccessible::StaticText, "PassCode length: exactly 4 characters"},
    {"keysHint", QAccessible::StaticText,
     "Ctrl+Enter in a box runs its command; Alt+E encrypts and Alt+D decrypts from anywhere."},
    {"passwordStrength", QAccessible::StaticText, "Password strength"},
    {"suggestButton", QAccessible::PushButton, "Suggest a Password and PassCode"},
    {"showPassword", QAccessible::CheckBox, "Show Password"},
    {"showPassCode", QAccessible::CheckBox, "Show PassCode"},
    {"plainTextLabel", QAccessible::StaticText, "Text-to-Encrypt"},
    {"encryptedTextLabel", QAccessible::StaticText, "Encrypted-Text"},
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
      QCOMPARE(child->object()->objectName(), QLatin1String(expected.objectName));
      QCOMPARE(child->role(), expected.role);
      QCOMPARE(child->text(QAccessible::Name), QString::fromLatin1(expected.name));
      QCOMPARE(child->parent(), windowInterface);
    }
  }

  void eachLabelLabelsItsBox_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("box");
    QTest::newRow("Password") << QString::fromLatin1(ControlObjectName(ID_PASSWORD_LABEL)) << ID_PASSWORD;
    QTest::newRow("PassCode") << QString::fromLatin1(ControlObjectName(ID_PASSCODE_LABEL)) << ID_PASSCODE;
    QTest::newRow("Text-to-Encrypt") << QStringLiteral("plainTextLabel") << ID_PLAIN_TEXT;
    QTest::newRow("Encrypted-Text") << QStringLiteral("encryptedTextLabel") << ID_ENCRYPTED_TEXT;
  }

  void eachLabelLabelsItsBox() {
    QFETCH(QString, label);
    QFETCH(int, box);
    QAccessibleInterface* labelInterface = QAccessible::queryAccessibleInterface(window_->findChild<QWidget*>(label));
    QAccessibleInterface* boxInterface = Interface(box);
    QVERIFY(labelInterface != nullptr && boxInterface != nullptr);
    const auto labelledBy = boxInterface->relations(QAccessible::Label);
    QCOMPARE(labelledBy.size(), 1);
    QCOMPARE(labelledBy.first().first, labelInterface);
    const auto labels = labelInterface->relations(QAccessible::Labelled);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first().first, boxInterface);
  }

  // A screen reader hears a password field by its name, and learns nothing of its
  // text: no text to read, no length, no caret, no value. The large boxes read as
  // text boxes do.
  void credentialBoxesGiveNoTextAway() {
    for (const int box : {ID_PASSWORD, ID_PASSCODE}) {
      QAccessibleInterface* boxInterface = Interface(box);
      QCOMPARE(boxInterface->role(), QAccessible::EditableText);
      QVERIFY(boxInterface->state().passwordEdit);
      QVERIFY(boxInterface->state().editable);
      QVERIFY(boxInterface->state().focusable);
      QVERIFY(window_->findChild<tessarine::CredentialBox*>(ControlObjectName(box))->Length() >= 4);
      QCOMPARE(boxInterface->textInterface(), nullptr);
      QCOMPARE(boxInterface->editableTextInterface(), nullptr);
      QCOMPARE(boxInterface->valueInterface(), nullptr);
      QCOMPARE(boxInterface->text(QAccessible::Value), QString());
    }
    for (const int box : {ID_PLAIN_TEXT, ID_ENCRYPTED_TEXT}) {
      QVERIFY(!Interface(box)->state().passwordEdit);
      QVERIFY(Interface(box)->textInterface() != nullptr);
    }
  }

  // The focus starts in the Password box: its description carries the warning while
  // the sample credentials are in use.
  void thePasswordBoxDescribesTheSampleWarning() {
    QCOMPARE(Interface(ID_PASSWORD)->text(QAccessible::Description), QString::fromLatin1(Warning));
    window_->findChild<tessarine::CredentialBox*>(ControlObjectName(ID_PASSCODE))->Replace(QStringLiteral("MINE"));
    QCOMPARE(Interface(ID_PASSWORD)->text(QAccessible::Description), QString());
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
