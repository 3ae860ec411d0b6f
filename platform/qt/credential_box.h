// A Password or PassCode box of the Linux window, a widget of Tessarine's own that
// owns its characters: they live in one buffer of the locked arena (runtime/heap.h),
// never in a QString, an undo history or a copy of the toolkit's; the buffer is
// zeroed behind every deletion, wiped when the box is cleared and given back wiped
// when the box goes. It shows one mask per character, takes typing, input-method
// text, a paste and deletion, selects its whole text when the focus arrives by Tab,
// and keeps no history: there is nothing to undo and nothing to copy. It is exactly
// as wide as the longest credential its box takes, so that every mask of one shows
// and the box neither grows nor shrinks with the window. Shown (SetShown), it draws
// its characters in place of the masks, to be read out, in the same places; nothing
// of it can then be selected, and it is masked again as it loses the focus.
#pragma once

#include <QPainter>
#include <QStringView>
#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace tessarine {

class CredentialBox : public QWidget {
 public:
  // characters: how many masks the box shows at once.
  CredentialBox(QWidget* parent, int characters);
  ~CredentialBox() override;
  CredentialBox(const CredentialBox&) = delete;
  CredentialBox& operator=(const CredentialBox&) = delete;

  // The characters as they stand (UTF-16), a view into the box's own buffer: valid
  // until the next edit.
  QStringView Characters() const { return {units_, static_cast<qsizetype>(length_)}; }
  // How many UTF-16 units the box holds.
  std::size_t Length() const { return length_; }

  // Replaces the whole content, as a command or the window's start does; the
  // selection and the history of a keystroke go with it.
  void Replace(QStringView characters);
  // Wipes the content.
  void Clear();
  void SelectAll();
  bool HasSelection() const { return anchor_ != caret_; }

  // Draws the characters themselves while shown; the selection goes, and none can
  // be made until the box is masked again, which losing the focus does.
  void SetShown(bool shown);
  bool IsShown() const { return shown_; }

  // Called after every change of the content.
  void SetOnEdited(std::function<void()> onEdited) { onEdited_ = std::move(onEdited); }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

  // The most UTF-16 units a box takes: beyond every length the checks allow, so that
  // an over-long credential is still counted and refused, not cut to fit.
  static constexpr std::size_t Capacity = 256;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  bool EnsureBuffer();
  // Replaces the selection with the units (none to delete it).
  void Insert(QStringView units);
  void RemoveRange(std::size_t from, std::size_t to);
  void MoveCaret(std::size_t position, bool extend);
  void Paste();
  void Edited();
  // Scrolls the masks so that the caret's place shows.
  void KeepCaretInView();
  qreal MaskWidth() const;
  QRect TextArea() const;
  // The characters (masks) before that position.
  std::size_t CharactersBefore(std::size_t position) const;
  // Where the mask of that position starts, in widget coordinates.
  int MaskX(std::size_t position) const;
  // The character at that position, drawn in its mask's place while shown.
  void DrawCharacter(QPainter& painter, std::size_t position, const QRect& place) const;

  char16_t* units_ = nullptr;  // Capacity units from the arena, or none yet
  std::size_t length_ = 0;
  std::size_t caret_ = 0;
  std::size_t anchor_ = 0;
  std::size_t firstShown_ = 0;  // the first position in view, when not all fit
  int characters_;
  bool shown_ = false;
  std::function<void()> onEdited_;
};

}  // namespace tessarine
