// Both commands under valgrind memcheck with every secret marked undefined, on every
// road that handles one: an Encrypt of a 1000-byte text, its Decrypt, a Decrypt with a
// wrong PassCode, a Password beyond ASCII opened at the first and at the second try
// (one block sealed with its UTF-8 bytes, one with its Windows-1252 bytes, whichever
// reading the command tries first), and a wrong such Password tried twice.
//
// Marked undefined: the bytes of the Password and PassCode boxes, and the random
// values of every seal. Memcheck carries the mark to everything computed from them:
// the Password key, the PassCode key and the rows it encrypts, the KeyBlock and the
// BodyKey, the MACs. It reports each branch ("Conditional jump or move depends on
// uninitialised value(s)") and each memory address ("Use of uninitialised value of
// size 8") computed from a marked byte. The script tests/reliability/constant-time-
// engines reads the report: any of them in product code fails the check, except the
// sites that it names, each with its reason.
//
// A secret stops being one at three places only, where the program makes it public
// on purpose; the calls there are wrapped at link time (-Wl,--wrap) and their results
// marked defined:
// - ConstantTimeDiffer: its 0-or-1 verdict on the BodyMac is the one decision that
//   the opening layer takes, and the user sees it;
// - BuildArmoredText: the joined rows it encodes are the sealed message, which the
//   command shows;
// - AesCbcDecrypt, once the verdict was a match: the text it decrypts then has been
//   verified and goes to the window. Every AesSetKey starts a new opening or sealing
//   and takes the verdict back, so no key decrypted before a verdict is unmarked.
//
// Prints the engines in use; exits 0 when every road ended as expected.
#include <cstdint>
#include <cstdio>
#include <string>

#include <valgrind/memcheck.h>

#include "app/commands.h"
#include "armor/radix64_alphabet.h"
#include "crypto/aes.h"
#include "crypto/engine_choice.h"
#include "crypto/random_source.h"
#include "resources/dialog_template.h"
#include "tests/reliability/sealed_under.h"
#include "tests/support/memory_dialog.h"

namespace {

bool verified = false;
bool marking = false;

}  // namespace

extern "C" {

std::uint32_t __real__ZN9tessarine18ConstantTimeDifferEPKhS1_m(const std::uint8_t*, const std::uint8_t*, std::size_t);
void __real__ZN9tessarine16BuildArmoredTextEPKhjPcji(const std::uint8_t*, std::uint32_t, char*, std::uint32_t,
                                                      std::int32_t);
void __real__ZN9tessarine13AesCbcDecryptERKNS_10AesContextEPhPKhS3_m(const tessarine::AesContext&, std::uint8_t*,
                                                                       const std::uint8_t*, std::uint8_t*,
                                                                       std::size_t);
int __real__ZN9tessarine9AesSetKeyERNS_10AesContextEPKhi(tessarine::AesContext&, const std::uint8_t*, std::int32_t);
bool __real__ZN9tessarine15DrawRandomBlockERNS_12RandomSourceEPhPc(tessarine::RandomSource&, std::uint8_t*, char*);

std::uint32_t __wrap__ZN9tessarine18ConstantTimeDifferEPKhS1_m(const std::uint8_t* a, const std::uint8_t* b,
                                                                std::size_t length) {
  std::uint32_t differ = __real__ZN9tessarine18ConstantTimeDifferEPKhS1_m(a, b, length);
  VALGRIND_MAKE_MEM_DEFINED(&differ, sizeof differ);
  verified = differ == 0;
  return differ;
}

void __wrap__ZN9tessarine16BuildArmoredTextEPKhjPcji(const std::uint8_t* bytes, std::uint32_t length, char* output,
                                                      std::uint32_t capacity, std::int32_t lineLength) {
  VALGRIND_MAKE_MEM_DEFINED(bytes, length);
  __real__ZN9tessarine16BuildArmoredTextEPKhjPcji(bytes, length, output, capacity, lineLength);
}

void __wrap__ZN9tessarine13AesCbcDecryptERKNS_10AesContextEPhPKhS3_m(const tessarine::AesContext& context,
                                                                       std::uint8_t* chain, const std::uint8_t* input,
                                                                       std::uint8_t* output, std::size_t blocks) {
  __real__ZN9tessarine13AesCbcDecryptERKNS_10AesContextEPhPKhS3_m(context, chain, input, output, blocks);
  if (verified) {
    VALGRIND_MAKE_MEM_DEFINED(output, blocks * 16);
  }
}

int __wrap__ZN9tessarine9AesSetKeyERNS_10AesContextEPKhi(tessarine::AesContext& context, const std::uint8_t* key,
                                                         std::int32_t keyBits) {
  verified = false;
  return __real__ZN9tessarine9AesSetKeyERNS_10AesContextEPKhi(context, key, keyBits);
}

bool __wrap__ZN9tessarine15DrawRandomBlockERNS_12RandomSourceEPhPc(tessarine::RandomSource& source,
                                                                   std::uint8_t* result, char* failure) {
  const bool drawn = __real__ZN9tessarine15DrawRandomBlockERNS_12RandomSourceEPhPc(source, result, failure);
  if (marking) {
    VALGRIND_MAKE_MEM_UNDEFINED(result, 16);
  }
  return drawn;
}

}  // extern "C"

namespace {

using namespace tessarine;

constexpr std::size_t TextLength = 1000;
const char PassCode[] = "c0de";
const char AsciiPassword[] = "a Password of 20 chr";
// "Pässwörd €" as typed, and as a Windows of an 8-bit code page seals it.
const char Utf8Password[] = "P\xC3\xA4ssw\xC3\xB6rd \xE2\x82\xAC";
const char Windows1252Password[] = "P\xE4ssw\xF6rd \x80";

int failures = 0;

const char* Name(CryptoEngine engine) { return engine == CryptoEngine::Hardware ? "hardware" : "portable"; }

void Expect(bool holds, const char* road) {
  bool seen = holds;
  VALGRIND_MAKE_MEM_DEFINED(&seen, sizeof seen);
  if (!seen) {
    std::printf("road ended unexpectedly: %s\n", road);
    ++failures;
  }
}

// The credentials as secrets: their bytes keep their values but count as unknown.
void MarkCredentialsSecret(test::MemoryDialog& dialog) {
  for (int box : {ID_PASSWORD, ID_PASSCODE}) {
    const std::string& text = dialog.Text(box);
    VALGRIND_MAKE_MEM_UNDEFINED(text.data(), text.size());
  }
}

// What left the command for the window: the result, whatever memcheck thinks of it.
std::string Shown(test::MemoryDialog& dialog, int box) {
  std::string text = dialog.Text(box);
  VALGRIND_MAKE_MEM_DEFINED(text.data(), text.size());
  return text;
}

CommandResult Run(CommandResult (*command)(DialogInterface&), test::MemoryDialog& dialog) {
  MarkCredentialsSecret(dialog);
  marking = true;
  CommandResult result = command(dialog);
  marking = false;
  VALGRIND_MAKE_MEM_DEFINED(&result, sizeof result);
  return result;
}

CommandResult Open(const std::string& armored, const char* password, const char* passCode, std::string& text) {
  test::MemoryDialog dialog;
  dialog.Type(ID_PASSWORD, password);
  dialog.Type(ID_PASSCODE, passCode);
  dialog.Type(ID_ENCRYPTED_TEXT, armored);
  const CommandResult result = Run(RunDecryptCommand, dialog);
  text = Shown(dialog, ID_PLAIN_TEXT);
  return result;
}

}  // namespace

int main() {
  InstallRadix64Alphabet();
  const CryptoEngines engines = ActiveCryptoEngines();
  std::printf("engines: SHA-256 %s, AES %s\n", Name(engines.sha256), Name(engines.aes));

  std::string text(TextLength, ' ');
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('!' + (i * 7) % 90);

  test::MemoryDialog sealing;
  sealing.Type(ID_PASSWORD, AsciiPassword);
  sealing.Type(ID_PASSCODE, PassCode);
  sealing.Type(ID_PLAIN_TEXT, text);
  Expect(Run(RunEncryptCommand, sealing) == CommandResult::Done, "encrypt");
  const std::string armored = Shown(sealing, ID_ENCRYPTED_TEXT);

  std::string opened;
  Expect(Open(armored, AsciiPassword, PassCode, opened) == CommandResult::Done && opened == text, "decrypt");
  Expect(Open(armored, AsciiPassword, "c0dE", opened) == CommandResult::Altered, "decrypt, wrong PassCode");

  // One of the two blocks opens at the first reading of the typed Password, the other
  // only at the second.
  const std::string note = "Meet at the north gate.";
  for (const char* sealedWith : {Utf8Password, Windows1252Password}) {
    const std::string block = test::SealedUnder(note, sealedWith, PassCode);
    Expect(Open(block, Utf8Password, PassCode, opened) == CommandResult::Done && opened == note,
           "decrypt a Password beyond ASCII, at either reading");
    Expect(Open(block, "P\xC3\xA4ssw\xC3\xB6rd \xC2\xA3", PassCode, opened) == CommandResult::Altered,
           "decrypt with a wrong Password beyond ASCII, tried twice");
  }

  std::printf("%d road(s) ended unexpectedly\n", failures);
  return failures == 0 ? 0 : 1;
}
