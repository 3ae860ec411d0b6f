// The dialog interface on the Qt window's controls. Texts are converted here and
// nowhere else: to the dialog's bytes on the way out, to the toolkit's text on the
// way in (see text_crossing.h).
#pragma once

#include <QWidget>
#include <cstdint>
#include <map>

#include "app/dialog.h"

namespace tessarine {

class MessageArea;

class QtDialog : public DialogInterface {
 public:
  // The control answers to controlId from now on (a CredentialBox, QPlainTextEdit,
  // QAbstractButton or QLabel; it stays owned by its parent).
  void AddControl(int controlId, QWidget* control);
  // Null when there is no control with that identifier, as GetDlgItem gives.
  QWidget* Control(int controlId) const;

  std::uint32_t TextLength(int controlId) override;
  std::uint32_t ReadText(int controlId, char* buffer, std::uint32_t readLimit) override;
  void ReplaceText(int controlId, const char* text) override;
  // In the message area, once there is one; the result box keeps its text.
  void ShowMessage(int resultBoxId, const char* message) override;
  // A whole mail thread may be pasted: Decrypt measures the block it finds in it.
  bool TakesLongPastes() override { return true; }

  // The area that shows the commands' messages from now on (owned by its parent).
  void SetMessageArea(MessageArea* area) { messageArea_ = area; }

 private:
  std::map<int, QWidget*> controls_;
  MessageArea* messageArea_ = nullptr;
};

}  // namespace tessarine
