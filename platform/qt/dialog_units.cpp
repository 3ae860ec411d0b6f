#include "platform/qt/dialog_units.h"

#include <QFontMetrics>
#include <QStringList>
#include <cstdint>

namespace tessarine {

namespace {

constexpr int PointsPerInch = 72;
constexpr char AverageWidthSample[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int AverageWidthDivisor = 26;  // twice the average over the 52 letters
constexpr int HorizontalUnitsPerBase = 4;
constexpr int VerticalUnitsPerBase = 8;
constexpr char MetricCompatibleFamily[] = "Liberation Mono";

}  // namespace

int MulDiv(int number, int numerator, int denominator) {
  const std::int64_t product = static_cast<std::int64_t>(number) * numerator;
  const std::int64_t half = denominator / 2;
  const std::int64_t rounded = (product < 0) == (denominator < 0) ? product + half : product - half;
  return static_cast<int>(rounded / denominator);
}

QFont MakeDialogFont(const DialogTemplate& dialog, int logicalDpiY) {
  QFont font;
  font.setFamilies({QString::fromLatin1(dialog.fontName), QString::fromLatin1(MetricCompatibleFamily)});
  font.setStyleHint(QFont::TypeWriter);
  font.setPixelSize(MulDiv(dialog.fontPoints, logicalDpiY, PointsPerInch));
  font.setWeight(QFont::Normal);
  font.setItalic(false);
  return font;
}

DialogBaseUnits MeasureDialogBaseUnits(const QFont& font) {
  const QFontMetrics metrics(font);
  const int sampleWidth = metrics.horizontalAdvance(QString::fromLatin1(AverageWidthSample));
  return {(sampleWidth / AverageWidthDivisor + 1) / 2, metrics.ascent() + metrics.descent()};
}

QRect DialogRectToPixels(const DialogBaseUnits& units, int x, int y, int width, int height) {
  return {MulDiv(x, units.x, HorizontalUnitsPerBase), MulDiv(y, units.y, VerticalUnitsPerBase),
          MulDiv(width, units.x, HorizontalUnitsPerBase), MulDiv(height, units.y, VerticalUnitsPerBase)};
}

}  // namespace tessarine
