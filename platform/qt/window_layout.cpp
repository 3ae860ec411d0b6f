#include "platform/qt/window_layout.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <QtMath>

#include "app/commands.h"
#include "platform/qt/accessible_names.h"
#include "platform/qt/notice_line.h"
#include "resources/dialog_template.h"

namespace tessarine {

namespace {

// The large boxes share the height that resizing gives as the template shares it
// (140 and 224 dialog units): the armored block is longer than its text.
constexpr int PlainTextStretch = 5;
constexpr int EncryptedTextStretch = 8;
// However small the window, each large box shows this many lines.
constexpr int LargeBoxMinimumLines = 3;
// Four fifths of the screen's free area, at most.
constexpr int ScreenShareNumerator = 4;
constexpr int ScreenShareDenominator = 5;

int BoxHeightForLines(const QPlainTextEdit* box, int lines) {
  const QFontMetrics metrics(box->font());
  const int documentMargin = qCeil(box->document()->documentMargin());
  return lines * metrics.lineSpacing() + 2 * documentMargin + 2 * box->frameWidth();
}

QPlainTextEdit* LargeBox(const QtDialog& dialog, int controlId) {
  auto* box = qobject_cast<QPlainTextEdit*>(dialog.Control(controlId));
  box->setMinimumHeight(BoxHeightForLines(box, LargeBoxMinimumLines));
  return box;
}

QLabel* LabelAbove(QWidget* window, QWidget* box, int controlId, const char* objectName) {
  auto* label = new QLabel(QString::fromLatin1(NameOfBox(controlId)), window);
  label->setObjectName(QString::fromLatin1(objectName));
  label->setTextFormat(Qt::PlainText);
  label->setBuddy(box);
  return label;
}

// A credential box and its toggle, side by side at the left of the box's column.
QHBoxLayout* BoxWithToggle(QWidget* box, QWidget* toggle) {
  auto* row = new QHBoxLayout;
  // The grid's spacing differs across and down, so a layout in it has none of its own.
  row->setSpacing(box->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing));
  row->addWidget(box);
  row->addWidget(toggle);
  row->addStretch(1);
  return row;
}

}  // namespace

void LayOutMainWindow(QWidget* window, const QtDialog& dialog, const WindowLines& lines) {
  // The armored block in the desktop's fixed-pitch font, set before its height is
  // counted in lines of it.
  dialog.Control(ID_ENCRYPTED_TEXT)->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  QPlainTextEdit* plain = LargeBox(dialog, ID_PLAIN_TEXT);
  QPlainTextEdit* encrypted = LargeBox(dialog, ID_ENCRYPTED_TEXT);

  // The top row is a grid: each credential's label and box (with its Show toggle) in
  // row 0, what belongs to a box in the rows under it, in the box's column: the
  // counts, then the strength line and the Suggest button.
  auto* credentials = new QGridLayout;
  credentials->setVerticalSpacing(0);
  credentials->addWidget(dialog.Control(ID_ENCRYPT_BUTTON), 0, 0);
  credentials->setColumnStretch(1, 1);
  credentials->addWidget(dialog.Control(ID_PASSWORD_LABEL), 0, 2);
  credentials->addLayout(BoxWithToggle(dialog.Control(ID_PASSWORD), lines.showPassword), 0, 3);
  credentials->setColumnMinimumWidth(4, window->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing));
  credentials->addWidget(dialog.Control(ID_PASSCODE_LABEL), 0, 5);
  credentials->addLayout(BoxWithToggle(dialog.Control(ID_PASSCODE), lines.showPassCode), 0, 6);
  credentials->addWidget(lines.passwordCount, 1, 3, Qt::AlignLeft);
  credentials->addWidget(lines.passCodeCount, 1, 6, Qt::AlignLeft);
  credentials->addWidget(lines.passwordStrength, 2, 3);
  credentials->addWidget(lines.suggest, 2, 6, Qt::AlignLeft | Qt::AlignTop);

  auto* plainTextHead = new QHBoxLayout;
  plainTextHead->addWidget(LabelAbove(window, plain, ID_PLAIN_TEXT, PlainTextLabelObjectName));
  plainTextHead->addStretch(1);
  plainTextHead->addWidget(lines.plainTextCount);

  auto* column = new QVBoxLayout(window);
  column->addLayout(credentials);
  column->addWidget(lines.sampleWarning);
  column->addWidget(lines.messageArea);
  column->addLayout(plainTextHead);
  column->addWidget(plain, PlainTextStretch);
  column->addWidget(dialog.Control(ID_DECRYPT_BUTTON), 0, Qt::AlignLeft);
  column->addWidget(LabelAbove(window, encrypted, ID_ENCRYPTED_TEXT, EncryptedTextLabelObjectName));
  column->addWidget(encrypted, EncryptedTextStretch);
  column->addWidget(lines.keysHint);
  // The layout's minimum counts each wrapped line as one line, which the narrowest
  // window wraps onto more, and leaves out the message area while it is hidden: the
  // window keeps room for them, and for a message of three lines.
  const QMargins margins = column->contentsMargins();
  const QSize minimum = column->minimumSize();
  const int narrowest = minimum.width() - margins.left() - margins.right();
  int extra = 0;
  for (QLabel* wrapped : {lines.sampleWarning, lines.keysHint}) {
    extra += wrapped->heightForWidth(narrowest) - wrapped->minimumSizeHint().height();
  }
  const QString shown = lines.messageArea->text();
  lines.messageArea->setText(QStringLiteral("1\n2\n3"));
  extra += lines.messageArea->heightForWidth(narrowest) + column->spacing();
  lines.messageArea->setText(shown);
  window->setMinimumHeight(minimum.height() + extra);
}

void FollowPaletteInBoxBorders(const QtDialog& dialog, const QPalette& palette) {
  // The credential boxes draw their own border.
  QString sheet;
  if (IsDarkPalette(palette)) {
    sheet = QStringLiteral("QPlainTextEdit { border: 1px solid %1; border-radius: 2px; }"
                           "QPlainTextEdit:focus { border-color: palette(highlight); }")
                .arg(BoxBorderColour(palette).name());
  }
  for (const int box : {ID_PLAIN_TEXT, ID_ENCRYPTED_TEXT}) {
    QWidget* control = dialog.Control(box);
    if (control->styleSheet() != sheet) control->setStyleSheet(sheet);
  }
}

QSize DefaultWindowSize(const QWidget* window, const QtDialog& dialog, const WindowLines& lines) {
  const auto* encrypted = qobject_cast<QPlainTextEdit*>(dialog.Control(ID_ENCRYPTED_TEXT));
  const QFontMetrics fixed(encrypted->font());
  // A body line and the caret after it, inside the document's margins, the box's
  // frame and its scroll bar, inside the window's margins.
  const QMargins margins = window->layout()->contentsMargins();
  const int lineWidth = fixed.horizontalAdvance(QString(EncryptedTextLineLength + 1, QLatin1Char('M'))) +
                        2 * qCeil(encrypted->document()->documentMargin()) + 2 * encrypted->frameWidth() +
                        encrypted->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                        encrypted->verticalScrollBar()) +
                        margins.left() + margins.right();
  int width = lineWidth;
  for (const QLabel* wrapped : {lines.sampleWarning, lines.keysHint}) {
    const QMargins around = wrapped->contentsMargins();
    // A pixel more than the text measures: the label's own rounding would wrap it.
    width = qMax(width, wrapped->fontMetrics().horizontalAdvance(wrapped->text()) + around.left() + around.right() +
                            margins.left() + margins.right() + 1);
  }
  QSize size = window->sizeHint().expandedTo({width, 0});
  if (const QScreen* screen = window->screen()) {
    const QSize free = screen->availableGeometry().size();
    size = size.boundedTo(free * ScreenShareNumerator / ScreenShareDenominator);
  }
  return size.expandedTo(window->minimumSizeHint());
}

}  // namespace tessarine
