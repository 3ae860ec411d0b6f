// A Password or PassCode box of the Linux window: masked, and exactly as wide as the
// longest credential its box takes, so that every mask of it shows and the box
// neither grows nor shrinks with the window.
#pragma once

#include <QLineEdit>

namespace tessarine {

class CredentialBox : public QLineEdit {
 public:
  // characters: how many masks the box shows at once.
  CredentialBox(QWidget* parent, int characters);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 private:
  int characters_;
};

}  // namespace tessarine
