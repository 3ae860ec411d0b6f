// The Linux window on a scaled screen: at a scale factor of 2 (and at 1.5, the common
// laptop setting) every control covers the same share of the window as at 1, in the
// screen's own pixels. Qt reads the factor once, at start, so each factor is measured
// in a run of this program of its own.
#include <QApplication>
#include <QPixmap>
#include <QProcess>
#include <QTest>
#include <cmath>
#include <cstdio>
#include <map>

#include "platform/qt/main_window.h"
#include "resources/dialog_template.h"

namespace {

constexpr char MeasureVariable[] = "TESSARINE_MEASURE_WINDOW";

// The window and each control: object name, then x, y, width, height in device
// pixels, one line each, after a first line with the device pixel ratio.
int PrintDevicePixelRects() {
  QEventLoop loop;
  tessarine::MainWindow window(loop);
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return 1;
  const qreal ratio = window.devicePixelRatioF();
  std::printf("ratio %g\n", ratio);
  const QSize windowPixels = window.grab().size();
  std::printf("ID_MAIN_DIALOG 0 0 %d %d\n", windowPixels.width(), windowPixels.height());
  for (const tessarine::DialogControlTemplate& control : tessarine::DialogControls) {
    QWidget* widget = window.findChild<QWidget*>(tessarine::ControlObjectName(control.id));
    if (widget == nullptr) return 1;
    const QPoint origin = widget->mapTo(&window, QPoint(0, 0));
    const QSize pixels = widget->grab().size();
    std::printf("%s %ld %ld %d %d\n", tessarine::ControlObjectName(control.id), std::lround(origin.x() * ratio),
                std::lround(origin.y() * ratio), pixels.width(), pixels.height());
  }
  return 0;
}

struct Measured {
  double ratio = 0;
  std::map<QString, QRect> rects;
};

Measured MeasureAt(const QString& factor) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING", "QT_SCALE_FACTOR_ROUNDING_POLICY",
                           "QT_USE_PHYSICAL_DPI", "QT_FONT_DPI"}) {
    environment.remove(QString::fromLatin1(name));
  }
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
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
    if (fields.size() == 2 && fields[0] == "ratio") {
      measured.ratio = fields[1].toDouble();
    } else if (fields.size() == 5) {
      measured.rects[QString::fromLatin1(fields[0])] =
          QRect(fields[1].toInt(), fields[2].toInt(), fields[3].toInt(), fields[4].toInt());
    }
  }
  return measured;
}

bool WithinAPixel(int scaled, int original, double factor) { return std::abs(scaled - original * factor) <= 1.0; }

}  // namespace

class ScaleFactorTest : public QObject {
  Q_OBJECT

 private slots:
  void controlsScaleWithTheScreen_data() {
    QTest::addColumn<QString>("factor");
    QTest::newRow("2") << QStringLiteral("2");
    QTest::newRow("1.5") << QStringLiteral("1.5");
  }

  void controlsScaleWithTheScreen() {
    QFETCH(QString, factor);
    const Measured unscaled = MeasureAt(QStringLiteral("1"));
    const Measured scaled = MeasureAt(factor);
    QCOMPARE(unscaled.ratio, 1.0);
    QCOMPARE(scaled.ratio, factor.toDouble());
    // The window and its eight controls.
    QCOMPARE(unscaled.rects.size(), std::size_t{9});
    QCOMPARE(scaled.rects.size(), unscaled.rects.size());
    const double times = factor.toDouble();
    for (const auto& [name, original] : unscaled.rects) {
      QVERIFY2(original.width() > 0 && original.height() > 0, qPrintable(name));
      const QRect rect = scaled.rects.at(name);
      const QString shown = QStringLiteral("%1: (%2, %3, %4 x %5) at 1, (%6, %7, %8 x %9) at %10")
                                .arg(name)
                                .arg(original.x())
                                .arg(original.y())
                                .arg(original.width())
                                .arg(original.height())
                                .arg(rect.x())
                                .arg(rect.y())
                                .arg(rect.width())
                                .arg(rect.height())
                                .arg(factor);
      QVERIFY2(WithinAPixel(rect.x(), original.x(), times) && WithinAPixel(rect.y(), original.y(), times) &&
                   WithinAPixel(rect.width(), original.width(), times) &&
                   WithinAPixel(rect.height(), original.height(), times),
               qPrintable(shown));
    }
  }
};

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (qEnvironmentVariableIsSet(MeasureVariable)) return PrintDevicePixelRects();
  ScaleFactorTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "scale_factor_test.moc"
