#include "platform/qt/sample_warning.h"

#include <cstdint>

#include "app/input_checks.h"
#include "app/sample_credentials.h"
#include "platform/qt/accessible_names.h"
#include "platform/qt/notice_line.h"
#include "resources/dialog_template.h"
#include "runtime/secure_fill.h"

namespace tessarine {

bool HoldsSampleCredentials(DialogInterface& dialog) {
  // The sample credentials pass the input checks: a box longer than the checks allow
  // holds something else, and is not read at all.
  if (dialog.TextLength(ID_PASSWORD) > PasswordMaximum || dialog.TextLength(ID_PASSCODE) > PassCodeLength) {
    return false;
  }
  char password[PasswordMaximum + 1];
  char passCode[PassCodeLength + 1];
  const std::uint32_t passwordLength = dialog.ReadText(ID_PASSWORD, password, sizeof password);
  const std::uint32_t passCodeLength = dialog.ReadText(ID_PASSCODE, passCode, sizeof passCode);
  const bool sample = UsesSampleCredentials(password, passwordLength, passCode, passCodeLength);
  SecureZero(password, sizeof password);
  SecureZero(passCode, sizeof passCode);
  return sample;
}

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
