// The program run as a user runs it, where no window can be made: it ends with -1
// (255 in the shell) and says why in one line.
#include <QProcess>
#include <QTest>

class ProgramExitTest : public QObject {
  Q_OBJECT

 private slots:
  void noDisplayEndsWithMinusOne_data() {
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("display");
    QTest::newRow("nothing set") << QString() << QString();
    QTest::newRow("xcb without DISPLAY") << QStringLiteral("xcb") << QString();
    QTest::newRow("xcb with a display no server serves") << QStringLiteral("xcb") << QStringLiteral(":93");
  }

  void noDisplayEndsWithMinusOne() {
    QFETCH(QString, platform);
    QFETCH(QString, display);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
      environment.remove(QString::fromLatin1(name));
    }
    if (!platform.isEmpty()) {
      environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    }
    if (!display.isEmpty()) {
      environment.insert(QStringLiteral("DISPLAY"), display);
    }
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TESSARINE_PROGRAM), {});
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 255);
    const QByteArray message = program.readAllStandardError();
    QVERIFY2(message.startsWith("tessarine: cannot open the window: "), message.constData());
    QCOMPARE(message.count('\n'), 1);
    QVERIFY(message.endsWith('\n'));
    QVERIFY(program.readAllStandardOutput().isEmpty());
  }
};

QTEST_MAIN(ProgramExitTest)
#include "program_exit_test.moc"
