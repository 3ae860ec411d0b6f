// The Linux window's help with the credentials, beside the template's controls: a
// line under the Password box with the core's estimate of how soon a guesser would
// find it, a Suggest button that fills both boxes with the core's suggested pair, and
// a Show toggle per box that shows its characters once, to read them out, and masks
// them again as soon as the box loses the focus. The core decides everything shown;
// nothing here blocks sealing. The window lays the controls out
// (platform/qt/window_layout.h) and tells of every edit of the Password box
// (UpdateStrength).
#pragma once

#include <QLabel>
#include <QObject>
#include <QPushButton>
#include <QWidget>

#include "platform/qt/credential_box.h"
#include "platform/qt/qt_dialog.h"

namespace tessarine {

inline constexpr char PasswordStrengthObjectName[] = "passwordStrength";
inline constexpr char PasswordStrengthName[] = "Password strength";
inline constexpr char SuggestButtonObjectName[] = "suggestButton";
inline constexpr char ShowPasswordObjectName[] = "showPassword";
inline constexpr char ShowPassCodeObjectName[] = "showPassCode";

class CredentialTools : public QObject {
 public:
  // Makes the line, the button and the toggles as children of window, for the
  // credential boxes that dialog holds.
  CredentialTools(QWidget* window, QtDialog& dialog);

  QLabel* StrengthLine() const { return strength_; }
  QPushButton* SuggestButton() const { return suggest_; }
  // The toggle of the box with that identifier (ID_PASSWORD or ID_PASSCODE).
  QPushButton* ShowToggle(int controlId) const;

  // The line for the Password box as it stands: empty for an empty box. Changes the
  // line only when its words or its warning change.
  void UpdateStrength();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPushButton* MakeShowToggle(QWidget* window, int slot, int controlId, const char* objectName, const char* name);
  void Suggest();

  QtDialog& dialog_;
  QLabel* strength_ = nullptr;
  QPushButton* suggest_ = nullptr;
  CredentialBox* boxes_[2] = {};
  QPushButton* toggles_[2] = {};
};

}  // namespace tessarine
