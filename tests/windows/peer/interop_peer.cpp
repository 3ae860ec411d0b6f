// The Linux side of the interop check: seals or opens one text with the core's own
// commands on an in-memory dialog that starts with the template's texts.
//   tessarine_interop_peer seal|open INPUT OUTPUT
// seal: INPUT is the text, OUTPUT receives the armored text; open: the other way.
// Exits 0 when the command ended with its result, 1 otherwise; prints no text.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "app/commands.h"
#include "app/dialog.h"
#include "armor/radix64_alphabet.h"
#include "resources/dialog_template.h"

namespace {

class InMemoryDialog final : public tessarine::DialogInterface {
 public:
  InMemoryDialog() {
    for (const auto& control : tessarine::DialogControls) boxes_[control.id] = control.text;
  }

  std::uint32_t TextLength(int controlId) override { return static_cast<std::uint32_t>(boxes_[controlId].size()); }

  std::uint32_t ReadText(int controlId, char* buffer, std::uint32_t readLimit) override {
    if (readLimit == 0) return 0;
    const std::string& text = boxes_[controlId];
    const std::size_t count = std::min<std::size_t>(text.size(), readLimit - 1);
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return static_cast<std::uint32_t>(count);
  }

  void ReplaceText(int controlId, const char* text) override { boxes_[controlId] = text; }

  std::string& Box(int controlId) { return boxes_[controlId]; }

 private:
  std::map<int, std::string> boxes_;
};

bool ReadFile(const char* path, std::string* contents) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  contents->assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return true;
}

bool WriteFile(const char* path, const std::string& contents) {
  std::ofstream file(path, std::ios::binary);
  file << contents;
  return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || (std::strcmp(argv[1], "seal") != 0 && std::strcmp(argv[1], "open") != 0)) {
    std::fprintf(stderr, "usage: %s seal|open INPUT OUTPUT\n", argv[0]);
    return 2;
  }
  const bool seal = std::strcmp(argv[1], "seal") == 0;
  InMemoryDialog dialog;
  const int inputBox = seal ? ID_PLAIN_TEXT : ID_ENCRYPTED_TEXT;
  const int resultBox = seal ? ID_ENCRYPTED_TEXT : ID_PLAIN_TEXT;
  if (!ReadFile(argv[2], &dialog.Box(inputBox))) {
    std::fprintf(stderr, "cannot read %s\n", argv[2]);
    return 2;
  }
  tessarine::InstallRadix64Alphabet();
  const tessarine::CommandResult result =
      seal ? tessarine::RunEncryptCommand(dialog) : tessarine::RunDecryptCommand(dialog);
  if (result != tessarine::CommandResult::Done) {
    std::fprintf(stderr, "%s ended with result %d\n", argv[1], static_cast<int>(result));
    return 1;
  }
  return WriteFile(argv[3], dialog.Box(resultBox)) ? 0 : 2;
}
