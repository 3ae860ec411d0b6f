#include "platform/qt/window_layout.h"

#include <QBoxLayout>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <QtMath>

#include "armor/armored_text.h"
#include "platform/qt/accessible_names.h"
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

}  // namespace

void LayOutMainWindow(QWidget* window, const QtDialog& dialog, QLabel* sampleWarning) {
  // The armored block in the desktop's fixed-pitch font, set before its height is
  // counted in lines of it.
  dialog.Control(ID_ENCRYPTED_TEXT)->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  QPlainTextEdit* plain = LargeBox(dialog, ID_PLAIN_TEXT);
  QPlainTextEdit* encrypted = LargeBox(dialog, ID_ENCRYPTED_TEXT);

  auto* credentials = new QHBoxLayout;
  credentials->addWidget(dialog.Control(ID_ENCRYPT_BUTTON));
  credentials->addStretch(1);
  credentials->addWidget(dialog.Control(ID_PASSWORD_LABEL));
  credentials->addWidget(dialog.Control(ID_PASSWORD));
  credentials->addSpacing(window->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing));
  credentials->addWidget(dialog.Control(ID_PASSCODE_LABEL));
  credentials->addWidget(dialog.Control(ID_PASSCODE));

  auto* column = new QVBoxLayout(window);
  column->addLayout(credentials);
  column->addWidget(sampleWarning);
  column->addWidget(LabelAbove(window, plain, ID_PLAIN_TEXT, PlainTextLabelObjectName));
  column->addWidget(plain, PlainTextStretch);
  column->addWidget(dialog.Control(ID_DECRYPT_BUTTON), 0, Qt::AlignLeft);
  column->addWidget(LabelAbove(window, encrypted, ID_ENCRYPTED_TEXT, EncryptedTextLabelObjectName));
  column->addWidget(encrypted, EncryptedTextStretch);
  // The layout's minimum counts the warning as one line, which the narrowest window
  // wraps onto more: the window keeps room for them.
  const QMargins margins = column->contentsMargins();
  const QSize minimum = column->minimumSize();
  const int narrowest = minimum.width() - margins.left() - margins.right();
  window->setMinimumHeight(minimum.height() + sampleWarning->heightForWidth(narrowest) -
                           sampleWarning->minimumSizeHint().height());
}

QSize DefaultWindowSize(const QWidget* window, const QtDialog& dialog) {
  const auto* encrypted = qobject_cast<QPlainTextEdit*>(dialog.Control(ID_ENCRYPTED_TEXT));
  const QFontMetrics fixed(encrypted->font());
  // A body line and the caret after it, inside the document's margins, the box's
  // frame and its scroll bar, inside the window's margins.
  const QMargins margins = window->layout()->contentsMargins();
  const int lineWidth = fixed.horizontalAdvance(QString(ArmorBodyLineLength + 1, QLatin1Char('M'))) +
                        2 * qCeil(encrypted->document()->documentMargin()) + 2 * encrypted->frameWidth() +
                        encrypted->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                        encrypted->verticalScrollBar()) +
                        margins.left() + margins.right();
  QSize size = window->sizeHint().expandedTo({lineWidth, 0});
  if (const QScreen* screen = window->screen()) {
    const QSize free = screen->availableGeometry().size();
    size = size.boundedTo(free * ScreenShareNumerator / ScreenShareDenominator);
  }
  return size.expandedTo(window->minimumSizeHint());
}

}  // namespace tessarine
