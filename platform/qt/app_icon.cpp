#include "platform/qt/app_icon.h"

#include <QColor>
#include <QPainter>
#include <QPixmap>

namespace tessarine {

namespace {

constexpr int IconSizes[] = {16, 32};
constexpr int TilesPerSide = 2;

// Colours of the standard 16-colour palette: navy, teal, maroon, olive.
constexpr QRgb TileColours[TilesPerSide * TilesPerSide] = {0xFF000080, 0xFF008080, 0xFF800000, 0xFF808000};
constexpr QRgb GroutColour = 0xFFC0C0C0;

QPixmap DrawMosaic(int size) {
  QPixmap image(size, size);
  image.fill(QColor::fromRgba(GroutColour));
  QPainter painter(&image);
  const int tile = size / TilesPerSide;
  const int grout = size / 16;
  for (int row = 0; row < TilesPerSide; ++row) {
    for (int column = 0; column < TilesPerSide; ++column) {
      painter.fillRect(column * tile + grout, row * tile + grout, tile - 2 * grout, tile - 2 * grout,
                       QColor::fromRgba(TileColours[row * TilesPerSide + column]));
    }
  }
  return image;
}

}  // namespace

QIcon MakeAppIcon() {
  QIcon icon;
  for (const int size : IconSizes) {
    icon.addPixmap(DrawMosaic(size));
  }
  return icon;
}

}  // namespace tessarine
