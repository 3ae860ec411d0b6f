// The program run as a user runs it, where no window can be made: it ends with -1
// (255 in the shell) and says why in one line, also where Qt itself would abort.
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class ProgramExitTest : public QObject {
  Q_OBJECT

 private slots:
  void noDisplayEndsWithMinusOne_data() {
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("wayland");
    QTest::newRow("nothing set") << QString() << QString() << QString();
    QTest::newRow("xcb without DISPLAY") << QStringLiteral("xcb") << QString() << QString();
    QTest::newRow("xcb with a display no server serves") << QStringLiteral("xcb") << QStringLiteral(":93") << QString();
    QTest::newRow("wayland without WAYLAND_DISPLAY") << QStringLiteral("wayland") << QString() << QString();
    QTest::newRow("wayland with no compositor") << QStringLiteral("wayland") << QString()
                                                << QStringLiteral("tessarine-none");
    QTest::newRow("a Wayland desktop gone, nor an X server") << QString() << QStringLiteral(":93")
                                                             << QStringLiteral("tessarine-none");
    QTest::newRow("wayland, then xcb, neither there") << QStringLiteral("wayland;xcb") << QStringLiteral(":93")
                                                      << QStringLiteral("tessarine-none");
    QTest::newRow("a platform that Qt does not have") << QStringLiteral("tessarine-none") << QString() << QString();
  }

  void noDisplayEndsWithMinusOne() {
    QFETCH(QString, platform);
    QFETCH(QString, display);
    QFETCH(QString, wayland);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET"}) {
      environment.remove(QString::fromLatin1(name));
    }
    // A runtime folder of its own, where no compositor listens.
    const QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    if (!wayland.isEmpty()) {
      environment.insert(QStringLiteral("WAYLAND_DISPLAY"), wayland);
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
