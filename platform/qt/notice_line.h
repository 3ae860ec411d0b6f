// A line of the Linux window that stands out from the labels: the sample warning and
// the message area. It draws the desktop style's warning or error icon before its
// text, inside a border on a tinted ground, so that it is told apart by more than its
// colour; the tint follows the palette, light or dark, and keeps the text legible.
#pragma once

#include <QLabel>

namespace tessarine {

enum class NoticeKind { Warning, Error };

class NoticeLine : public QLabel {
 public:
  NoticeLine(QWidget* parent, NoticeKind kind);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void FollowPalette();

  NoticeKind kind_;
  bool followingPalette_ = false;
};

// True when the palette's window colour is a dark one: text is light on it.
bool IsDarkPalette(const QPalette& palette);

// The border the window draws round its boxes under a dark palette, where the
// style's frames nearly vanish: a mix of the palette's text and window colours,
// 3:1 against the window at least.
QColor BoxBorderColour(const QPalette& palette);

}  // namespace tessarine
