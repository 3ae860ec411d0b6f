#include "platform/qt/credential_box.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include "platform/qt/notice_line.h"
#include "platform/qt/text_crossing.h"
#include "runtime/heap.h"
#include "runtime/secure_fill.h"

namespace tessarine {

namespace {

// The room a line edit keeps on either side of its text, and above and below it,
// within its frame; the box is drawn as one.
constexpr int TextMarginX = 2;
constexpr int TextMarginY = 1;
constexpr std::size_t BufferBytes = CredentialBox::Capacity * sizeof(char16_t);

bool IsHigh(char16_t unit) { return QChar::isHighSurrogate(unit); }
bool IsLow(char16_t unit) { return QChar::isLowSurrogate(unit); }

void InitFrameOption(const QWidget* box, QStyleOptionFrame& option) {
  option.initFrom(box);
  option.rect = box->contentsRect();
  option.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box);
  option.midLineWidth = 0;
  option.state |= QStyle::State_Sunken;
  option.features = QStyleOptionFrame::None;
}

// A key whose text the box types, as a line edit takes it: printable text, a format
// character or a surrogate pair, without Ctrl (AltGr, which some systems send as
// Ctrl+Alt, types).
bool IsTypedText(const QKeyEvent& key) {
  const QString text = key.text();
  if (text.isEmpty()) return false;
  const QChar first = text.at(0);
  if (first.category() == QChar::Other_Format) return true;
  const Qt::KeyboardModifiers modifiers = key.modifiers();
  if (modifiers == Qt::ControlModifier || modifiers == (Qt::ShiftModifier | Qt::ControlModifier)) return false;
  return first.isPrint() || first.category() == QChar::Other_PrivateUse ||
         (first.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
}

// A key the box takes before any shortcut of the window: its editing and moving
// keys, and plain or shifted typing; Alt+E and Alt+D go on to the buttons.
bool TakesBeforeShortcuts(const QKeyEvent& key) {
  if (key.matches(QKeySequence::SelectAll) || key.matches(QKeySequence::Paste)) return true;
  const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
  switch (key.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
      return modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier || modifiers == Qt::ControlModifier;
    default:
      break;
  }
  return (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier) && key.key() < Qt::Key_Escape &&
         IsTypedText(key);
}

}  // namespace

CredentialBox::CredentialBox(QWidget* parent, int characters) : QWidget(parent), characters_(characters) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  setAttribute(Qt::WA_KeyCompression, false);
  setCursor(Qt::IBeamCursor);
  setBackgroundRole(QPalette::Base);
  EnsureBuffer();
}

CredentialBox::~CredentialBox() {
  WipeAndFree(units_, BufferBytes);
  units_ = nullptr;
}

bool CredentialBox::EnsureBuffer() {
  if (units_ == nullptr) {
    units_ = static_cast<char16_t*>(HeapAllocateZeroed(BufferBytes));
  }
  return units_ != nullptr;
}

void CredentialBox::KeepCaretInView() {
  const qreal maskWidth = MaskWidth();
  if (maskWidth <= 0) return;
  // How many masks fit whole; the caret may stand after the last of them.
  const auto fits = static_cast<std::size_t>(TextArea().width() / maskWidth);
  const std::size_t caret = CharactersBefore(caret_);
  const std::size_t shown = CharactersBefore(length_);
  if (caret < firstShown_) firstShown_ = caret;
  if (caret > firstShown_ + fits) firstShown_ = caret - fits;
  // No room is left empty after the last mask while masks before the first are hidden.
  if (firstShown_ + fits > shown) firstShown_ = shown > fits ? shown - fits : 0;
}

void CredentialBox::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  KeepCaretInView();
}

void CredentialBox::Edited() {
  KeepCaretInView();
  update();
  if (onEdited_) onEdited_();
}

void CredentialBox::Replace(QStringView characters) {
  if (units_ != nullptr) SecureZero(units_, BufferBytes);
  length_ = caret_ = anchor_ = firstShown_ = 0;
  if (!characters.isEmpty() && EnsureBuffer()) {
    std::size_t length = static_cast<std::size_t>(characters.size());
    if (length > Capacity) length = Capacity;
    // A pair is not cut in two.
    if (length > 0 && length < static_cast<std::size_t>(characters.size()) &&
        IsHigh(characters[length - 1].unicode())) {
      --length;
    }
    for (std::size_t i = 0; i < length; ++i) units_[i] = characters[static_cast<qsizetype>(i)].unicode();
    length_ = caret_ = anchor_ = length;
  }
  Edited();
}

void CredentialBox::Clear() { Replace({}); }

void CredentialBox::SelectAll() {
  // A shown credential is there to be read, not taken.
  if (shown_) return;
  anchor_ = 0;
  caret_ = length_;
  KeepCaretInView();
  update();
}

void CredentialBox::RemoveRange(std::size_t from, std::size_t to) {
  if (from >= to || units_ == nullptr) return;
  for (std::size_t i = to; i < length_; ++i) units_[from + i - to] = units_[i];
  const std::size_t removed = to - from;
  // What moved down is zeroed behind itself.
  SecureZero(units_ + length_ - removed, removed * sizeof(char16_t));
  length_ -= removed;
  caret_ = anchor_ = from;
}

void CredentialBox::Insert(QStringView units) {
  const bool changes = HasSelection() || !units.isEmpty();
  RemoveRange(std::min(anchor_, caret_), std::max(anchor_, caret_));
  if (!units.isEmpty() && EnsureBuffer()) {
    std::size_t count = std::min(static_cast<std::size_t>(units.size()), Capacity - length_);
    if (count > 0 && count < static_cast<std::size_t>(units.size()) && IsHigh(units[count - 1].unicode())) --count;
    for (std::size_t i = length_; i > caret_; --i) units_[i - 1 + count] = units_[i - 1];
    for (std::size_t i = 0; i < count; ++i) units_[caret_ + i] = units[static_cast<qsizetype>(i)].unicode();
    length_ += count;
    caret_ = anchor_ = caret_ + count;
    if (count < static_cast<std::size_t>(units.size())) QApplication::beep();
  }
  if (changes) Edited();
}

void CredentialBox::SetShown(bool shown) {
  if (shown_ == shown) return;
  shown_ = shown;
  anchor_ = caret_;
  update();
}

void CredentialBox::MoveCaret(std::size_t position, bool extend) {
  caret_ = position > length_ ? length_ : position;
  if (!extend || shown_) anchor_ = caret_;
  KeepCaretInView();
  update();
}

void CredentialBox::Paste() {
  QString pasted = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
  // A credential is one line: what follows a line break stays out.
  qsizetype end = 0;
  while (end < pasted.size() && pasted[end] != u'\n' && pasted[end] != u'\r' && pasted[end] != QChar(0x2029)) ++end;
  Insert(QStringView(pasted).left(end));
  WipeString(pasted);
}

bool CredentialBox::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (TakesBeforeShortcuts(*key)) {
      key->accept();
      return true;
    }
  }
  return QWidget::event(event);
}

void CredentialBox::keyPressEvent(QKeyEvent* event) {
  const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
  const std::size_t start = std::min(anchor_, caret_);
  const std::size_t end = std::max(anchor_, caret_);
  const auto previous = [this](std::size_t at) {
    if (at == 0) return at;
    return at >= 2 && IsLow(units_[at - 1]) && IsHigh(units_[at - 2]) ? at - 2 : at - 1;
  };
  const auto next = [this](std::size_t at) {
    if (at >= length_) return length_;
    return at + 1 < length_ && IsHigh(units_[at]) && IsLow(units_[at + 1]) ? at + 2 : at + 1;
  };
  if (event->matches(QKeySequence::SelectAll)) {
    SelectAll();
  } else if (event->matches(QKeySequence::Paste)) {
    Paste();
  } else if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut) ||
             event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
    // Nothing leaves the box, and it keeps no history.
  } else if (event->key() == Qt::Key_Home) {
    MoveCaret(0, shift);
  } else if (event->key() == Qt::Key_End) {
    MoveCaret(length_, shift);
  } else if (event->key() == Qt::Key_Left) {
    // Word moves would tell where the words of a credential end: a password box has
    // none, and Ctrl goes to the start.
    if (event->modifiers().testFlag(Qt::ControlModifier)) {
      MoveCaret(0, shift);
    } else {
      MoveCaret(HasSelection() && !shift ? start : previous(caret_), shift);
    }
  } else if (event->key() == Qt::Key_Right) {
    if (event->modifiers().testFlag(Qt::ControlModifier)) {
      MoveCaret(length_, shift);
    } else {
      MoveCaret(HasSelection() && !shift ? end : next(caret_), shift);
    }
  } else if (event->key() == Qt::Key_Backspace) {
    if (!HasSelection()) {
      anchor_ = event->modifiers().testFlag(Qt::ControlModifier) ? 0 : previous(caret_);
    }
    Insert({});
  } else if (event->key() == Qt::Key_Delete) {
    if (!HasSelection()) {
      anchor_ = event->modifiers().testFlag(Qt::ControlModifier) ? length_ : next(caret_);
    }
    Insert({});
  } else if (IsTypedText(*event)) {
    Insert(event->text());
  } else {
    // Enter, Esc, Tab and every shortcut go on to the window.
    event->ignore();
    return;
  }
  event->accept();
}

void CredentialBox::inputMethodEvent(QInputMethodEvent* event) {
  // An input method composes in its own window: only what it commits comes here.
  if (!event->commitString().isEmpty()) Insert(event->commitString());
  event->accept();
}

QVariant CredentialBox::inputMethodQuery(Qt::InputMethodQuery query) const {
  switch (query) {
    case Qt::ImEnabled:
      return true;
    case Qt::ImHints:
      return static_cast<int>(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoAutoUppercase |
                              Qt::ImhNoPredictiveText);
    case Qt::ImCursorRectangle: {
      const QRect area = TextArea();
      return QRect(MaskX(caret_), area.top(), 1, area.height());
    }
    case Qt::ImFont:
      return font();
    default:
      // Not the text around the caret, nor any other part of it.
      return {};
  }
}

void CredentialBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  setFocus(Qt::MouseFocusReason);
  // The boundary between masks nearest the click.
  std::size_t best = 0;
  int bestDistance = INT_MAX;
  for (std::size_t position = 0; position <= length_; ++position) {
    if (position > 0 && position < length_ && IsLow(units_[position]) && IsHigh(units_[position - 1])) continue;
    const int distance = std::abs(MaskX(position) - event->position().toPoint().x());
    if (distance < bestDistance) {
      bestDistance = distance;
      best = position;
    }
  }
  MoveCaret(best, event->modifiers().testFlag(Qt::ShiftModifier));
}

void CredentialBox::focusInEvent(QFocusEvent* event) {
  if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason ||
      event->reason() == Qt::ShortcutFocusReason) {
    SelectAll();
  }
  update();
  QWidget::focusInEvent(event);
}

void CredentialBox::focusOutEvent(QFocusEvent* event) {
  if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason) {
    anchor_ = caret_;
  }
  // Shown for as long as it has the focus, not a moment after.
  SetShown(false);
  update();
  QWidget::focusOutEvent(event);
}

qreal CredentialBox::MaskWidth() const {
  const QChar mask(style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, this));
  return QFontMetricsF(font()).horizontalAdvance(mask);
}

QRect CredentialBox::TextArea() const {
  QStyleOptionFrame option;
  InitFrameOption(this, option);
  return style()
      ->subElementRect(QStyle::SE_LineEditContents, &option, this)
      .adjusted(TextMarginX, TextMarginY, -TextMarginX, -TextMarginY);
}

std::size_t CredentialBox::CharactersBefore(std::size_t position) const {
  // One mask per character: a surrogate pair is one.
  std::size_t characters = 0;
  for (std::size_t i = 0; i < position && i < length_; ++i) {
    if (!(IsLow(units_[i]) && i > 0 && IsHigh(units_[i - 1]))) ++characters;
  }
  return characters;
}

int CredentialBox::MaskX(std::size_t position) const {
  return TextArea().left() +
         qRound((static_cast<qreal>(CharactersBefore(position)) - static_cast<qreal>(firstShown_)) * MaskWidth());
}

QSize CredentialBox::sizeHint() const {
  ensurePolished();
  const QFontMetrics metrics(font());
  const QChar mask(style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, this));
  const QMargins margins = contentsMargins();
  // The masks, the caret after the last one, and the margins a line edit keeps.
  const int textWidth = metrics.horizontalAdvance(QString(characters_, mask)) +
                        style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this) + 2 * TextMarginX +
                        margins.left() + margins.right();
  const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
  const int textHeight =
      qMax(metrics.height(), qMax(14, iconSize - 2)) + 2 * TextMarginY + margins.top() + margins.bottom();
  QStyleOptionFrame option;
  InitFrameOption(this, option);
  return style()->sizeFromContents(QStyle::CT_LineEdit, &option, {textWidth, textHeight}, this);
}

void CredentialBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QStyleOptionFrame option;
  InitFrameOption(this, option);
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
  if (IsDarkPalette(palette())) {
    painter.setPen(hasFocus() ? palette().color(QPalette::Highlight) : BoxBorderColour(palette()));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }

  const QRect area = TextArea();
  const QChar mask(style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, this));
  const std::size_t start = std::min(anchor_, caret_);
  const std::size_t end = std::max(anchor_, caret_);
  painter.setClipRect(area);
  if (start != end) {
    const int left = MaskX(start);
    painter.fillRect(QRect(left, area.top(), MaskX(end) - left, area.height()), palette().brush(QPalette::Highlight));
  }
  for (std::size_t i = 0; i < length_; ++i) {
    if (IsLow(units_[i]) && i > 0 && IsHigh(units_[i - 1])) continue;
    const bool selected = i >= start && i < end;
    painter.setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
    const QRect place(MaskX(i), area.top(), MaskX(i + 1) - MaskX(i), area.height());
    if (shown_) {
      DrawCharacter(painter, i, place);
    } else {
      painter.drawText(place, Qt::AlignCenter, QString(mask));
    }
  }
  if (hasFocus()) {
    const int width = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    painter.fillRect(QRect(MaskX(caret_), area.top(), width, area.height()), palette().color(QPalette::Text));
  }
}

void CredentialBox::DrawCharacter(QPainter& painter, std::size_t position, const QRect& place) const {
  const std::size_t units = position + 1 < length_ && IsHigh(units_[position]) && IsLow(units_[position + 1]) ? 2 : 1;
  // A view of the box's own units, not a copy: the text engine reads them for the
  // call and keeps nothing of them.
  const QString character =
      QString::fromRawData(reinterpret_cast<const QChar*>(units_ + position), static_cast<qsizetype>(units));
  // The fixed-pitch font tells I, l and 1 apart, as the armored block's does; a
  // character wider than its mask's place is drawn smaller, so that the characters
  // stand where their masks stood and every one of them shows.
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  if (font.pointSizeF() > 0 && this->font().pointSizeF() > 0) font.setPointSizeF(this->font().pointSizeF());
  qreal advance = QFontMetricsF(font).horizontalAdvance(character);
  if (advance > place.width() && advance > 0) {
    const qreal scale = place.width() / advance;
    if (font.pointSizeF() > 0) {
      font.setPointSizeF(font.pointSizeF() * scale);
    } else {
      font.setPixelSize(qMax(1, static_cast<int>(font.pixelSize() * scale)));
    }
    advance = QFontMetricsF(font).horizontalAdvance(character);
  }
  const QFontMetricsF metrics(font);
  painter.setFont(font);
  const qreal baseline = place.top() + (place.height() - metrics.height()) / 2 + metrics.ascent();
  painter.drawText(QPointF(place.left() + (place.width() - advance) / 2, baseline), character);
}

}  // namespace tessarine
