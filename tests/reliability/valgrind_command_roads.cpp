// Both commands on every road they have, for valgrind memcheck: a sealed text opened
// again, a wrong PassCode, an altered block, a paste without armor, the longest text
// and paste, a Password beyond ASCII at the first and at the second reading,
// credentials typed decomposed in either reading, rejected input, a failing random
// source and a refused allocation. The roads run twice: with the heap's arena, as the
// programs run them, and with no arena at all, every block then coming from the
// process heap, where memcheck sees each one's bounds and whether it is freed.
// Exits 0 when every road ended as expected; memcheck adds its own verdict on invalid
// accesses and leaks.
#include <cstdio>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "app/commands.h"
#include "crypto/random_source.h"
#include "resources/control_ids.h"
#include "runtime/heap.h"
#include "runtime/heap_arena.h"
#include "tests/reliability/sealed_under.h"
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

void* NoRegion(std::size_t) { return nullptr; }

const SecretPagesPlatform noRegionPages = {SystemSecretPages().pageSize, NoRegion, SystemSecretPages().lock,
                                           SystemSecretPages().unmap};

void RunEveryRoad() {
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
    // "Pässwörd €" sealed under its UTF-8 and under its Windows-1252 bytes, opened
    // with it typed: one block at the first reading, the other at the second, which
    // ever the command tries first; and a wrong Password beyond ASCII tried twice.
    const char typed[] = "P\xC3\xA4ssw\xC3\xB6rd \xE2\x82\xAC";
    for (const char* sealedWith : {typed, "P\xE4ssw\xF6rd \x80"}) {
      const std::string block = test::SealedUnder(text, sealedWith, TESSARINE_SAMPLE_PASSCODE);
      for (const auto& attempt : {std::pair<const char*, CommandResult>{typed, CommandResult::Done},
                                  {"P\xC3\xA4ssw\xC3\xB6rd \xC2\xA3", CommandResult::Altered}}) {
        Dialog opening;
        opening.Type(ID_PASSWORD, attempt.first);
        opening.Type(ID_ENCRYPTED_TEXT, block);
        Expect(RunDecryptCommand(opening) == attempt.second, "decrypt a Password beyond ASCII, at either reading");
        Expect(attempt.second != CommandResult::Done || opening.Text(ID_PLAIN_TEXT) == text, "the text back");
      }
    }
  }
  {
    // Credentials typed decomposed, through the platform's NFC, against the earlier
    // build's blocks (tests/vectors/format/earlier-sealers): its 8-bit Windows block
    // opens in the first reading; its UTF-8 block, whose PassCode "é12" is too short
    // in Windows-1252, in the other alone; a wrong Password is tried in both.
    const auto earlier = [](const char* name) {
      std::ifstream file(std::string(TESSARINE_VECTORS_DIR) + "/format/earlier-sealers/" + name, std::ios::binary);
      return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    };
    const struct {
      const char* file;
      const char* password;
      const char* passCode;
      CommandResult result;
      const char* road;
    } tries[] = {
        {"windows-1252-credentials.txt", "Ko\u0308lner-Dom-Gru\u0308\u00DFe-abc", "a\u0308o\u0308u\u0308\u00DF",
         CommandResult::Done, "decrypt in the first reading, typed decomposed"},
        {"utf8-credentials.txt", "Pa\u0308sswo\u0308rd \u20AC\u2026", "e\u030112", CommandResult::Done,
         "decrypt in the other reading alone"},
        {"windows-1252-credentials.txt", "K\u00F6lner-Dom-Gr\u00FC\u00DFe-abd", "\u00E4\u00F6\u00FC\u00DF",
         CommandResult::Altered, "decrypt with a wrong Password, tried in both readings"},
    };
    for (const auto& attempt : tries) {
      Dialog opening;
      opening.Type(ID_PASSWORD, attempt.password);
      opening.Type(ID_PASSCODE, attempt.passCode);
      opening.Type(ID_ENCRYPTED_TEXT, earlier(attempt.file));
      Expect(RunDecryptCommand(opening) == attempt.result, attempt.road);
    }
  }
  {
    // A text beyond ASCII over the limit is read to count its characters.
    std::string kanji;
    for (int i = 0; i < 4000; ++i) kanji += "\u65E5";
    Encrypt(kanji, CommandResult::InputRejected, "encrypt a text of 12000 bytes in 4000 characters");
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
}

}  // namespace

int main() {
  RunEveryRoad();
  {
    ScopedHeapArena processHeapOnly(HeapArenaSize, noRegionPages);
    RunEveryRoad();
  }
  std::printf("%d road(s) ended unexpectedly\n", failures);
  return failures == 0 ? 0 : 1;
}
