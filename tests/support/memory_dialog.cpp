#include "tests/support/memory_dialog.h"

#include "resources/control_ids.h"

namespace tessarine::test {

// The texts of the template's controls; the large boxes start empty.
MemoryDialog::MemoryDialog() {
  boxes_[ID_PASSWORD] = TESSARINE_SAMPLE_PASSWORD;
  boxes_[ID_PASSCODE] = TESSARINE_SAMPLE_PASSCODE;
  boxes_[ID_PLAIN_TEXT] = "";
  boxes_[ID_ENCRYPTED_TEXT] = "";
  boxes_[ID_ENCRYPT_BUTTON] = TESSARINE_ENCRYPT_BUTTON_TEXT;
  boxes_[ID_DECRYPT_BUTTON] = TESSARINE_DECRYPT_BUTTON_TEXT;
  boxes_[ID_PASSWORD_LABEL] = TESSARINE_PASSWORD_LABEL_TEXT;
  boxes_[ID_PASSCODE_LABEL] = TESSARINE_PASSCODE_LABEL_TEXT;
}

std::uint32_t MemoryDialog::TextLength(int controlId) {
  return static_cast<std::uint32_t>(boxes_[controlId].size());
}

std::uint32_t MemoryDialog::ReadText(int controlId, char* buffer, std::uint32_t readLimit) {
  ++reads_[controlId];
  if (readLimit == 0) {
    return 0;
  }
  const std::string& text = boxes_[controlId];
  std::uint32_t count = 0;
  while (count + 1 < readLimit && count < text.size()) {
    buffer[count] = text[count];
    ++count;
  }
  buffer[count] = '\0';
  return count;
}

void MemoryDialog::ReplaceText(int controlId, const char* text) {
  boxes_[controlId] = text;
  ++changes_[controlId];
}

int MemoryDialog::Changes(int controlId) const {
  const auto found = changes_.find(controlId);
  return found == changes_.end() ? 0 : found->second;
}

int MemoryDialog::Reads(int controlId) const {
  const auto found = reads_.find(controlId);
  return found == reads_.end() ? 0 : found->second;
}

int MemoryDialog::TotalChanges() const {
  int total = 0;
  for (const auto& [id, count] : changes_) total += count;
  return total;
}

}  // namespace tessarine::test
