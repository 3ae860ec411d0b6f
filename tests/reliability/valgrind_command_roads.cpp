// Both commands on every road they have, for valgrind memcheck: a sealed text opened
// again, a wrong PassCode, an altered block, a paste without armor, the longest text
// and paste, the second try with Windows-1252 credentials, rejected input, a failing
// random source and a refused allocation.
// Exits 0 when every road ended as expected; memcheck adds its own verdict on invalid
// accesses and leaks.
#include <cstdio>
#include <cstdint>
#include <string>

#include "app/commands.h"
#include "armor/radix64_alphabet.h"
#include "crypto/random_source.h"
#include "resources/dialog_template.h"
#include "runtime/heap.h"
#include "tests/support/memory_dialog.h"

namespace {

using namespace tessarine;

using Dialog = test::MemoryDialog;

int failures = 0;

void Expect(bool holds, const char* road) {
  if (!holds) {
    std::fprintf(stderr, "road ended unexpectedly: %s\n", road);
    ++failures;
  }
}

std::string Encrypt(const std::string& text, CommandResult expected, const char* road) {
  Dialog dialog;
  dialog.Type(ID_PLAIN_TEXT, text);
  Expect(RunEncryptCommand(dialog) == expected, road);
  return dialog.Text(ID_ENCRYPTED_TEXT);
}

std::string Decrypt(const std::string& pasted, const std::string& passCode, CommandResult expected,
                    const char* road) {
  Dialog dialog;
  dialog.Type(ID_ENCRYPTED_TEXT, pasted);
  dialog.Type(ID_PASSCODE, passCode);
  Expect(RunDecryptCommand(dialog) == expected, road);
  return dialog.Text(ID_PLAIN_TEXT);
}

RandomAcquireResult FailingAcquire(std::uintptr_t*, bool) { return RandomAcquireResult::Failed; }
bool NoFill(std::uintptr_t, std::uint8_t*) { return false; }
void NoRelease(std::uintptr_t) {}

class RefuseOneAllocation : public HeapObserver {
 public:
  explicit RefuseOneAllocation(std::size_t index) : index_(index) {}
  bool AllowAllocation(std::size_t) override { return ++seen_ != index_; }
  void OnRelease(const void*, std::size_t, bool) override {}

 private:
  std::size_t index_;
  std::size_t seen_ = 0;
};

}  // namespace

int main() {
  InstallRadix64Alphabet();
  const std::string text = "Meet at the north gate.\r\nBring the map.";
  const std::string armored = Encrypt(text, CommandResult::Done, "encrypt a short text");
  Expect(Decrypt(armored, TESSARINE_SAMPLE_PASSCODE, CommandResult::Done, "decrypt it") == text, "the text back");
  Decrypt(armored, "ZZZZ", CommandResult::Altered, "decrypt with a wrong PassCode");
  std::string altered = armored;
  altered[80] = altered[80] == 'A' ? 'B' : 'A';
  Decrypt(altered, TESSARINE_SAMPLE_PASSCODE, CommandResult::Altered, "decrypt an altered block");
  Decrypt("Just a note.", TESSARINE_SAMPLE_PASSCODE, CommandResult::TooShort, "decrypt a paste without armor");
  Expect(Decrypt("Here it is:\r\n> " + armored, TESSARINE_SAMPLE_PASSCODE, CommandResult::Done,
                 "decrypt a block found after a greeting") == text,
         "the text back through the block finder");
  Decrypt(armored.substr(0, 120), TESSARINE_SAMPLE_PASSCODE, CommandResult::TooShort,
          "decrypt a block cut after its first characters");

  const std::string longest(10000, 'x');
  const std::string longArmored = Encrypt(longest, CommandResult::Done, "encrypt the longest text");
  Expect(Decrypt(longArmored, TESSARINE_SAMPLE_PASSCODE, CommandResult::Done, "decrypt the longest text") == longest,
         "the longest text back");
  Decrypt(std::string(30000, 'Q'), TESSARINE_SAMPLE_PASSCODE, CommandResult::Altered, "decrypt the longest paste");

  {
    // Sealed with the Windows-1252 bytes of "Pässwörd €", opened with its UTF-8 ones
    // at the second try, and a wrong Password beyond ASCII tried twice.
    Dialog sealing;
    sealing.Type(ID_PASSWORD, "P\xE4ssw\xF6rd \x80");
    sealing.Type(ID_PLAIN_TEXT, text);
    Expect(RunEncryptCommand(sealing) == CommandResult::Done, "encrypt with a Windows-1252 Password");
    const struct {
      const char* typed;
      CommandResult result;
      const char* road;
    } tries[] = {
        {"P\u00E4ssw\u00F6rd \u20AC", CommandResult::Done, "decrypt at the second try"},
        {"P\u00E4ssw\u00F6rd \u00A3", CommandResult::Altered, "decrypt with a wrong Password, tried twice"},
    };
    for (const auto& attempt : tries) {
      Dialog opening;
      opening.Type(ID_PASSWORD, attempt.typed);
      opening.Type(ID_ENCRYPTED_TEXT, sealing.Text(ID_ENCRYPTED_TEXT));
      Expect(RunDecryptCommand(opening) == attempt.result, attempt.road);
    }
  }

  Encrypt("", CommandResult::InputRejected, "encrypt an empty text");
  Decrypt(armored, "ABC", CommandResult::InputRejected, "decrypt with a short PassCode");
  {
    const RandomPlatform failing = {FailingAcquire, NoFill, NoRelease};
    ScopedRandomPlatform random(failing);
    Encrypt(text, CommandResult::RandomSourceFailed, "encrypt without a random source");
  }
  for (const std::size_t refused : {std::size_t{3}, std::size_t{6}, std::size_t{500}}) {
    RefuseOneAllocation observer(refused);
    ScopedHeapObserver guard(observer);
    Encrypt(text, CommandResult::OutOfMemory, "encrypt with a refused allocation");
    RefuseOneAllocation again(refused);
    ScopedHeapObserver guardAgain(again);
    Decrypt(armored, TESSARINE_SAMPLE_PASSCODE, CommandResult::OutOfMemory, "decrypt with a refused allocation");
  }
  std::printf("%d road(s) ended unexpectedly\n", failures);
  return failures == 0 ? 0 : 1;
}
