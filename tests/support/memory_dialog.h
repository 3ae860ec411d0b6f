// An in-memory dialog: each box is a byte string, and every change of every box is
// counted, as the commands would see a real window.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "app/dialog.h"
#include "app/main_dialog.h"

namespace tessarine::test {

class MemoryDialog : public DialogInterface {
 public:
  // Starts with the template's initial texts (sample Password and PassCode).
  MemoryDialog();

  std::uint32_t TextLength(int controlId) override;
  std::uint32_t ReadText(int controlId, char* buffer, std::uint32_t readLimit) override;
  void ReplaceText(int controlId, const char* text) override;

  // Sets a box as a user would, without counting it as a change by a command.
  void Type(int controlId, const std::string& text) { boxes_[controlId] = text; }
  const std::string& Text(int controlId) { return boxes_[controlId]; }
  int Changes(int controlId) const;
  int TotalChanges() const;
  // How often a command has read the box's text.
  int Reads(int controlId) const;
  void ResetChanges() { changes_.clear(); }

 private:
  std::map<int, std::string> boxes_;
  std::map<int, int> changes_;
  std::map<int, int> reads_;
};

// Ends no dialog: keeps each result it is asked to end one with.
class RecordingCloser : public DialogCloser {
 public:
  void EndDialog(int result) override { results.push_back(result); }
  std::vector<int> results;
};

}  // namespace tessarine::test
