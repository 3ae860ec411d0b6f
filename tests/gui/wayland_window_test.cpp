// The Linux window on a Wayland compositor (a headless weston), through Qt's Wayland
// platform rather than XWayland: it shows, and a text typed there seals and opens.
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "platform/qt/main_window.h"
#include "resources/control_ids.h"
#include "tests/gui/typing.h"

using tessarine::ControlObjectName;
using tessarine::MainWindow;

class WaylandWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // With the sample Password and PassCode that the window starts with.
  void showsAndATypedTextSealsAndOpens() {
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
    QEventLoop loop;
    MainWindow window(loop);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* plain = window.findChild<QPlainTextEdit*>(ControlObjectName(ID_PLAIN_TEXT));
    auto* encrypted = window.findChild<QPlainTextEdit*>(ControlObjectName(ID_ENCRYPTED_TEXT));
    auto* encrypt = window.findChild<QPushButton*>(ControlObjectName(ID_ENCRYPT_BUTTON));
    auto* decrypt = window.findChild<QPushButton*>(ControlObjectName(ID_DECRYPT_BUTTON));
    QVERIFY(plain != nullptr && encrypted != nullptr && encrypt != nullptr && decrypt != nullptr);

    const QString text = QStringLiteral("sealed on Wayland, gr\u00FC\u00DF dich");
    plain->setFocus();
    tessarine::test::TypeText(plain, text);
    QCOMPARE(plain->document()->toRawText(), text);
    QTest::mouseClick(encrypt, Qt::LeftButton);
    const QString armored = encrypted->document()->toRawText();
    QVERIFY2(armored.startsWith(QStringLiteral("- - - -")), qPrintable(armored.left(80)));

    plain->clear();
    QTest::mouseClick(decrypt, Qt::LeftButton);
    QCOMPARE(plain->document()->toRawText(), text);
  }
};

QTEST_MAIN(WaylandWindowTest)
#include "wayland_window_test.moc"
