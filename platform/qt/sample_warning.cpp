#include "platform/qt/sample_warning.h"

#include "app/sample_credentials.h"
#include "platform/qt/accessible_names.h"
#include "platform/qt/notice_line.h"
#include "resources/dialog_template.h"

namespace tessarine {

QLabel* MakeSampleWarning(QWidget* parent) {
  auto* line = new NoticeLine(parent, NoticeKind::Warning);
  line->setObjectName(QString::fromLatin1(SampleWarningObjectName));
  line->setText(QString::fromLatin1(SampleCredentialsWarning));
  // Its room stays when it goes, so that nothing below it moves.
  QSizePolicy policy = line->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  line->setSizePolicy(policy);
  line->setAccessibleName(line->text());
  return line;
}

}  // namespace tessarine
