// The window's four text boxes, held in memory, so that the program runs the
// window's own commands with their checks, limits and messages.
#pragma once

#include <cstdint>

#include "app/dialog.h"
#include "cli/secret_text.h"

namespace tessarine::cli {

class CliDialog : public DialogInterface {
 public:
  CliDialog();

  // The box of a text control (ID_PASSWORD, ID_PASSCODE, ID_PLAIN_TEXT,
  // ID_ENCRYPTED_TEXT), or nullptr for any other control.
  SecretText* Box(int controlId);

  std::uint32_t TextLength(int controlId) override;
  std::uint32_t ReadText(int controlId, char* buffer, std::uint32_t readLimit) override;
  void ReplaceText(int controlId, const char* text) override;
  // The input may be a whole mail thread, up to its 1 MiB.
  bool TakesLongPastes() override { return true; }

  // False once a replacement could not be stored for want of memory.
  bool EveryReplacementKept() const { return everyReplacementKept_; }

 private:
  static constexpr int BoxCount = 4;
  struct TextBox {
    int controlId;
    SecretText text;
  };
  TextBox boxes_[BoxCount];
  bool everyReplacementKept_ = true;
};

}  // namespace tessarine::cli
