// The Linux window's help with the credentials, beside the template's controls: a
// line under the Password box with the core's estimate of how soon a guesser would
// find it, a Suggest button that fills both boxes with the core's suggested pair, and
// a Show toggle per box that shows its text once, to read it out, and masks it again
// as soon as the box loses the focus. The core decides everything shown; nothing here
// blocks sealing.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QWidget>

#include "platform/qt/qt_dialog.h"

namespace tessarine {

inline constexpr char PasswordStrengthObjectName[] = "passwordStrength";
inline constexpr char PasswordStrengthName[] = "Password strength";
inline constexpr char SuggestButtonObjectName[] = "suggestButton";
inline constexpr char ShowPasswordObjectName[] = "showPassword";
inline constexpr char ShowPassCodeObjectName[] = "showPassCode";

class CredentialTools : public QObject {
 public:
  // Makes the line, the button and the toggles, and puts them into window's layout
  // right under the row of the credential boxes (before belowRow).
  CredentialTools(QWidget* window, QtDialog& dialog, QWidget* belowRow);

  // The line for the Password box as it stands: empty for an empty box.
  void UpdateStrength();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPushButton* MakeShowToggle(QWidget* window, int controlId, const char* objectName, const char* name);
  void Suggest();

  QtDialog& dialog_;
  QLabel* strength_ = nullptr;
  QLineEdit* boxes_[2] = {};
  QPushButton* toggles_[2] = {};
};

}  // namespace tessarine
