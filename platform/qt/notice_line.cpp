#include "platform/qt/notice_line.h"

#include <QEvent>
#include <QIcon>
#include <QPainter>
#include <QStyle>

namespace tessarine {

namespace {

// Ground, border and text of each kind, on a light and on a dark window; each text
// colour keeps at least 7:1 against its ground, each border 3:1 against the window.
struct NoticeColours {
  QColor ground;
  QColor border;
  QColor text;
};

NoticeColours ColoursOf(NoticeKind kind, bool dark) {
  if (kind == NoticeKind::Warning) {
    return dark ? NoticeColours{QColor(0x3d, 0x31, 0x00), QColor(0xe0, 0xb0, 0x20), QColor(0xff, 0xe8, 0xa3)}
                : NoticeColours{QColor(0xff, 0xf4, 0xce), QColor(0x9d, 0x6e, 0x00), QColor(0x4a, 0x36, 0x00)};
  }
  return dark ? NoticeColours{QColor(0x44, 0x1c, 0x1c), QColor(0xff, 0x8a, 0x80), QColor(0xff, 0xdc, 0xd9)}
              : NoticeColours{QColor(0xfd, 0xe7, 0xe9), QColor(0xb3, 0x26, 0x1e), QColor(0x6e, 0x12, 0x0c)};
}

constexpr int BorderWidth = 1;
constexpr int Padding = 4;

}  // namespace

bool IsDarkPalette(const QPalette& palette) { return palette.color(QPalette::Window).lightness() < 128; }

QColor BoxBorderColour(const QPalette& palette) {
  const QColor text = palette.color(QPalette::WindowText);
  const QColor ground = palette.color(QPalette::Window);
  const auto mix = [](int a, int b) { return (a * 11 + b * 9) / 20; };
  return {mix(text.red(), ground.red()), mix(text.green(), ground.green()), mix(text.blue(), ground.blue())};
}

NoticeLine::NoticeLine(QWidget* parent, NoticeKind kind) : QLabel(parent), kind_(kind) {
  setTextFormat(Qt::PlainText);
  setWordWrap(true);
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  const int icon = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
  // Room for the border and the icon, which paintEvent draws in it.
  setContentsMargins(BorderWidth + Padding + icon + Padding, BorderWidth + Padding, BorderWidth + Padding,
                     BorderWidth + Padding);
  setMinimumHeight(icon + 2 * (BorderWidth + Padding));
  FollowPalette();
}

void NoticeLine::FollowPalette() {
  // Setting the palette sends a palette change of its own.
  if (followingPalette_) return;
  followingPalette_ = true;
  const NoticeColours colours = ColoursOf(kind_, IsDarkPalette(parentWidget() ? parentWidget()->palette() : palette()));
  QPalette own = palette();
  own.setColor(QPalette::WindowText, colours.text);
  own.setColor(QPalette::Window, colours.ground);
  own.setColor(QPalette::Mid, colours.border);
  setPalette(own);
  followingPalette_ = false;
}

void NoticeLine::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) {
    FollowPalette();
  }
}

void NoticeLine::paintEvent(QPaintEvent* event) {
  {
    QPainter painter(this);
    const QRect frame = rect().adjusted(0, 0, -BorderWidth, -BorderWidth);
    painter.setPen(QPen(palette().color(QPalette::Mid), BorderWidth));
    painter.setBrush(palette().color(QPalette::Window));
    painter.drawRect(frame);
    const int size = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    const QIcon icon = style()->standardIcon(
        kind_ == NoticeKind::Warning ? QStyle::SP_MessageBoxWarning : QStyle::SP_MessageBoxCritical, nullptr, this);
    icon.paint(&painter, QRect(BorderWidth + Padding, (height() - size) / 2, size, size));
  }
  QLabel::paintEvent(event);
}

}  // namespace tessarine
