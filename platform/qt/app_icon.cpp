#include "platform/qt/app_icon.h"

namespace tessarine {

QIcon MakeAppIcon() {
  QIcon icon;
  icon.addFile(QStringLiteral(":/tessarine/icon/tessarine-16.png"));
  icon.addFile(QStringLiteral(":/tessarine/icon/tessarine-32.png"));
  return icon;
}

}  // namespace tessarine
