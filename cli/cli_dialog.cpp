#include "cli/cli_dialog.h"

#include <cstring>
#include <limits>

#include "resources/control_ids.h"

namespace tessarine::cli {

CliDialog::CliDialog()
    : boxes_{{ID_PASSWORD, {}}, {ID_PASSCODE, {}}, {ID_PLAIN_TEXT, {}}, {ID_ENCRYPTED_TEXT, {}}} {}

SecretText* CliDialog::Box(int controlId) {
  for (TextBox& box : boxes_) {
    if (box.controlId == controlId) {
      return &box.text;
    }
  }
  return nullptr;
}

std::uint32_t CliDialog::TextLength(int controlId) {
  const SecretText* box = Box(controlId);
  if (box == nullptr) {
    return 0;
  }
  constexpr std::uint32_t largest = std::numeric_limits<std::uint32_t>::max();
  return box->Size() < largest ? static_cast<std::uint32_t>(box->Size()) : largest;
}

std::uint32_t CliDialog::ReadText(int controlId, char* buffer, std::uint32_t readLimit) {
  if (readLimit == 0) {
    return 0;
  }
  const SecretText* box = Box(controlId);
  const std::uint32_t length = TextLength(controlId);
  const std::uint32_t count = length < readLimit - 1 ? length : readLimit - 1;
  if (count != 0) {
    std::memcpy(buffer, box->Data(), count);
  }
  buffer[count] = '\0';
  return count;
}

void CliDialog::ReplaceText(int controlId, const char* text) {
  SecretText* box = Box(controlId);
  if (box != nullptr && !box->Assign(text, std::strlen(text))) {
    everyReplacementKept_ = false;
  }
}

}  // namespace tessarine::cli
