// The Linux window on the screens it meets. It opens within a 1366 x 768 laptop
// screen under a panel at a scale of 1, and within a 1920 x 1080 screen at a scale of
// 2 (and 1.5, the common laptop setting), title bar and panel included; its minimum
// is the same at every scale, fits each screen, and shows every control whole; and
// it draws in the screen's own pixels, sharp rather than stretched. Qt reads the
// factor once, at start, so each screen is measured in a run of this program of its
// own, on the offscreen platform with a screen of that size.
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <cstdio>

#include "platform/qt/main_window.h"
#include "tests/gui/layout_checks.h"

namespace {

constexpr char MeasureVariable[] = "TESSARINE_MEASURE_WINDOW";
// What a desktop takes beside the window, in pixels at a scale of 1: a title bar and
// a panel that the screen's free area does not leave out.
constexpr int TitleBarHeight = 40;
constexpr int PanelHeight = 48;

void PrintFaults(const char* when, const QWidget& window) {
  const QString faults = tessarine::test::LayoutFaults(window);
  std::printf("%s %s\n", when, faults.isEmpty() ? "whole" : qPrintable(QString(faults).replace(u'\n', u';')));
}

// The window at its default size and at its smallest, one fact a line.
int PrintMeasures() {
  QEventLoop loop;
  tessarine::MainWindow window(loop);
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return 1;
  const qreal ratio = window.devicePixelRatioF();
  const QSize logical = window.size();
  const QSize pixels = window.grab().size();
  std::printf("ratio %g\n", ratio);
  std::printf("logical %d %d\n", logical.width(), logical.height());
  std::printf("pixels %d %d\n", pixels.width(), pixels.height());
  std::printf("minimum %d %d\n", window.minimumSize().width(), window.minimumSize().height());
  PrintFaults("default", window);
  window.resize(1, 1);
  if (!QTest::qWaitFor([&] { return window.size() == window.minimumSize(); })) return 1;
  PrintFaults("smallest", window);
  return 0;
}

struct Measured {
  double ratio = 0;
  QSize logical;
  QSize pixels;
  QSize minimum;
  QString atDefault;
  QString atSmallest;
};

Measured MeasureOn(const QSize& screen, const QString& factor) {
  QTemporaryDir folder;
  const QString configuration = folder.filePath(QStringLiteral("screen.json"));
  QFile file(configuration);
  if (!file.open(QIODevice::WriteOnly)) return {};
  file.write(QStringLiteral(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": %1, "height": %2, )"
                            R"("logicalDpi": 96, "logicalBaseDpi": 96}]})")
                 .arg(screen.width())
                 .arg(screen.height())
                 .toUtf8());
  file.close();
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING", "QT_SCALE_FACTOR_ROUNDING_POLICY",
                           "QT_USE_PHYSICAL_DPI", "QT_FONT_DPI"}) {
    environment.remove(QString::fromLatin1(name));
  }
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + configuration);
  environment.insert(QStringLiteral("QT_SCALE_FACTOR"), factor);
  environment.insert(QString::fromLatin1(MeasureVariable), QStringLiteral("1"));
  QProcess program;
  program.setProcessEnvironment(environment);
  program.start(QCoreApplication::applicationFilePath(), {});
  Measured measured;
  if (!program.waitForFinished(60000) || program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0) {
    return measured;
  }
  for (const QByteArray& line : program.readAllStandardOutput().split('\n')) {
    const QList<QByteArray> fields = line.split(' ');
    const QString rest = QString::fromUtf8(line.mid(line.indexOf(' ') + 1));
    if (fields[0] == "ratio" && fields.size() == 2) {
      measured.ratio = fields[1].toDouble();
    } else if (fields.size() == 3 && (fields[0] == "logical" || fields[0] == "pixels" || fields[0] == "minimum")) {
      const QSize size(fields[1].toInt(), fields[2].toInt());
      (fields[0] == "logical" ? measured.logical : fields[0] == "pixels" ? measured.pixels : measured.minimum) = size;
    } else if (fields[0] == "default") {
      measured.atDefault = rest;
    } else if (fields[0] == "smallest") {
      measured.atSmallest = rest;
    }
  }
  return measured;
}

QString Shown(const QSize& size) { return QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()); }

}  // namespace

class WindowSizeTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    reference_ = MeasureOn({1366, 768}, QStringLiteral("1"));
    QCOMPARE(reference_.ratio, 1.0);
  }

  void fitsTheScreen_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QString>("factor");
    QTest::newRow("1366 x 768 laptop at 1") << QSize(1366, 768) << QStringLiteral("1");
    QTest::newRow("1920 x 1080 at 2") << QSize(1920, 1080) << QStringLiteral("2");
    QTest::newRow("1920 x 1080 at 1.5") << QSize(1920, 1080) << QStringLiteral("1.5");
  }

  void fitsTheScreen() {
    QFETCH(QSize, screen);
    QFETCH(QString, factor);
    const double times = factor.toDouble();
    const Measured measured = MeasureOn(screen, factor);
    QCOMPARE(measured.ratio, times);
    // Drawn in the screen's pixels, not stretched from fewer.
    QVERIFY2(std::abs(measured.pixels.width() - measured.logical.width() * times) <= 1 &&
                 std::abs(measured.pixels.height() - measured.logical.height() * times) <= 1,
             qPrintable(Shown(measured.pixels) + QStringLiteral(" pixels for ") + Shown(measured.logical)));
    // With its title bar, under a panel.
    const int besideWindow = static_cast<int>(std::lround((TitleBarHeight + PanelHeight) * times));
    QVERIFY2(measured.pixels.width() <= screen.width() && measured.pixels.height() + besideWindow <= screen.height(),
             qPrintable(Shown(measured.pixels)));
    if (screen == QSize(1366, 768)) {
      QVERIFY2(measured.pixels.height() + TitleBarHeight <= 700, qPrintable(Shown(measured.pixels)));
    }
    QCOMPARE(measured.atDefault, QStringLiteral("whole"));

    // The same minimum in the window's own units at every scale, within what font
    // hinting changes, and one that fits the screen too.
    const QSize minimum = measured.minimum;
    QVERIFY2(std::abs(minimum.width() - reference_.minimum.width()) <= reference_.minimum.width() / 12 &&
                 std::abs(minimum.height() - reference_.minimum.height()) <= reference_.minimum.height() / 12,
             qPrintable(Shown(minimum) + QStringLiteral(" at ") + factor + QStringLiteral(", ") +
                        Shown(reference_.minimum) + QStringLiteral(" at 1")));
    QVERIFY(minimum.width() <= measured.logical.width() && minimum.height() <= measured.logical.height());
    QVERIFY(minimum.width() * times <= screen.width() && minimum.height() * times + besideWindow <= screen.height());
    QCOMPARE(measured.atSmallest, QStringLiteral("whole"));
  }

 private:
  Measured reference_;
};

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (qEnvironmentVariableIsSet(MeasureVariable)) return PrintMeasures();
  WindowSizeTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "window_size_test.moc"
