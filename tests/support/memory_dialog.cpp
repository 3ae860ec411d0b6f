/*
 * Keeps each box's text in a map by control id and counts reads and replacements in separate maps.
 * An id not seen before acts as an empty box.
 */
#include "tests/support/memory_dialog.h"

#include "resources/dialog_template.h"

namespace tessarine::test {

MemoryDialog::MemoryDialog() {
  for (const auto& control : DialogControls) {
    boxes_[control.id] = control.text;
  }
}

std::uint32_t MemoryDialog::TextLength(int controlId) {
  return static_cast<std::uint32_t>(boxes_[controlId].size());
}

std::uint32_t MemoryDialog::ReadText(int controlId, char* buffer, std::uint32_t readLimit) {
  ++reads_[controlId];
  // The read has already been counted, but a limit of 0 leaves no room even for the terminator, so
  // buffer is not touched.
  if (readLimit == 0) {
    return 0;
  }
  const std::string& text = boxes_[controlId];
  std::uint32_t count = 0;
  // readLimit includes the terminator: a limit of 5 on "abcdefg" copies "abcd" and returns 4.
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
