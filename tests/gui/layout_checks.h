// What a laid-out window owes its user, checked on the real widgets: every control
// whole and apart from the others, and every mask of a Password or PassCode box in
// view.
#pragma once

#include <QTest>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QWidget>

#include "platform/qt/credential_box.h"

namespace tessarine::test {

// "" when every visible control of window lies inside it, overlaps no other and has
// at least its minimum size; otherwise what is wrong, one fault a line.
inline QString LayoutFaults(const QWidget& window) {
  QStringList faults;
  QList<const QWidget*> controls;
  for (const QObject* child : window.children()) {
    const auto* control = qobject_cast<const QWidget*>(child);
    if (control == nullptr || !control->isVisible()) continue;
    const QRect place = control->geometry();
    const QString name = control->objectName();
    if (!window.rect().contains(place)) {
      faults << QStringLiteral("%1 (%2, %3, %4 x %5) is not inside the window (%6 x %7)")
                    .arg(name)
                    .arg(place.x())
                    .arg(place.y())
                    .arg(place.width())
                    .arg(place.height())
                    .arg(window.width())
                    .arg(window.height());
    }
    // An explicit minimum stands in for the hint, as layouts take it.
    const QSize hint = control->minimumSizeHint();
    const QSize least(control->minimumWidth() > 0 ? control->minimumWidth() : hint.width(),
                      control->minimumHeight() > 0 ? control->minimumHeight() : hint.height());
    if (place.width() < least.width() || place.height() < least.height()) {
      faults << QStringLiteral("%1 is %2 x %3, less than its %4 x %5")
                    .arg(name)
                    .arg(place.width())
                    .arg(place.height())
                    .arg(least.width())
                    .arg(least.height());
    }
    for (const QWidget* other : controls) {
      if (place.intersects(other->geometry())) {
        faults << QStringLiteral("%1 overlaps %2").arg(name, other->objectName());
      }
    }
    controls << control;
  }
  return faults.join(u'\n');
}

// True when every character of box shows at once: the caret moves from the first
// mask to past the last by the width of all of them, so the text is not scrolled.
inline bool ShowsEveryMask(tessarine::CredentialBox* box) {
  const QChar mask(box->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, box));
  const int textWidth =
      QFontMetrics(box->font()).horizontalAdvance(QString(static_cast<qsizetype>(box->Length()), mask));
  QTest::keyClick(box, Qt::Key_Home);
  const QRect first = box->inputMethodQuery(Qt::ImCursorRectangle).toRect();
  QTest::keyClick(box, Qt::Key_End);
  const QRect last = box->inputMethodQuery(Qt::ImCursorRectangle).toRect();
  return last.x() - first.x() >= textWidth - 1 && box->rect().contains(first.center()) &&
         box->rect().contains(last.center());
}

}  // namespace tessarine::test
