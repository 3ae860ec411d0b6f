#include "platform/qt/message_area.h"

#include <QStringList>

#include "platform/qt/text_crossing.h"

namespace tessarine {

QString MessageAreaText(const char* message) {
  QString decoded = DecodeDialogText(message);
  // An empty line ends a paragraph; the other line breaks only wrapped it for a box.
  QStringList paragraphs;
  QStringList paragraph;
  for (const QStringView line : QStringView(decoded).split(u'\n')) {
    const QStringView trimmed = line.trimmed();
    if (!trimmed.isEmpty()) {
      paragraph << trimmed.toString();
    } else if (!paragraph.isEmpty()) {
      paragraphs << paragraph.join(u' ');
      paragraph.clear();
    }
  }
  if (!paragraph.isEmpty()) paragraphs << paragraph.join(u' ');
  // Decrypt's messages come out of its text buffer: the copy goes as any text's does.
  WipeString(decoded);
  return paragraphs.join(u'\n');
}

MessageArea::MessageArea(QWidget* parent) : NoticeLine(parent, NoticeKind::Error) {
  setObjectName(QString::fromLatin1(MessageAreaObjectName));
  hide();
}

void MessageArea::ShowText(const QString& text) {
  setText(text);
  setAccessibleName(text);
  // Hidden first, so that a second message after the first is announced again.
  hide();
  show();
}

void MessageArea::ShowCommandMessage(const char* message) {
  ShowText(MessageAreaText(message));
  endsWithEdit_ = true;
}

void MessageArea::ShowNotice(const QString& notice) {
  ShowText(notice);
  endsWithEdit_ = false;
}

void MessageArea::ClearForCommand() {
  hide();
  clear();
  setAccessibleName(QString());
}

void MessageArea::ClearAfterEdit() {
  if (endsWithEdit_ && !isHidden()) {
    ClearForCommand();
  }
}

}  // namespace tessarine
