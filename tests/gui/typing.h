// Typing as a user types: QTest::keyClicks takes ASCII alone, so the other
// characters arrive as key events that carry their text.
#pragma once

#include <QString>
#include <QTest>
#include <QWidget>

namespace tessarine::test {

inline void TypeText(QWidget* widget, const QString& text) {
  for (const QChar character : text) {
    if (character.unicode() < 0x80) {
      QTest::keyClick(widget, character.toLatin1());
    } else {
      QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character), Qt::NoModifier);
    }
  }
}

}  // namespace tessarine::test
