// Both commands under valgrind memcheck with secrets marked undefined, on every road
// that handles one: an Encrypt of a 1000-byte text, its Decrypt, a Decrypt with a
// wrong PassCode, a Password beyond ASCII opened at the first and at the second try
// (one block sealed with its UTF-8 bytes, one with its Windows-1252 bytes, whichever
// reading the command tries first), and a wrong such Password tried twice.
//
// One kind of secret is marked per run (the argument), so that what a report depends
// on is known by the run it comes from, whatever the routine that made it:
// - credentials: the bytes of the Password and PassCode boxes, as the command reads
//   them. Memcheck carries the mark to everything computed from them.
// - keys: every digest that SHA-256 hands back (each of the Password key's 8192
//   steps, the PassCode key, both halves of every HMAC, so the MACs), and each random
//   value as the random source hands it over; so the keys made from them, the rows
//   they encrypt, the KeyBlock, the BodyKey and every text they decrypt. The
//   credentials themselves are not marked in this run: a routine that may measure a
//   credential is held to the rule when a key reaches it.
// - text: the bytes of the Text-to-Encrypt box, through the cipher, the HMAC and both
//   layers of the seal.
// Memcheck reports each branch ("Conditional jump or move depends on uninitialised
// value(s)") and each memory address ("Use of uninitialised value of size 8")
// computed from a marked byte. The script tests/reliability/constant-time-engines
// reads the reports of each run: any of them in product code fails the check, except
// the routines that it names for that kind of secret, each with its reason.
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
#include <cstring>
#include <string>

#include <valgrind/memcheck.h>

#include "app/commands.h"
#include "crypto/aes.h"
#include "crypto/engine_choice.h"
#include "crypto/random_source.h"
#include "crypto/sha256.h"
#include "resources/control_ids.h"
#include "tests/reliability/sealed_under.h"
#include "tests/support/memory_dialog.h"

namespace {

bool verified = false;
// While a command runs, the kind of secret this run marks.
enum class Marked { Credentials, Keys, Text };
Marked marked = Marked::Credentials;
bool running = false;

bool Marking(Marked kind) { return running && marked == kind; }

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
void __real__ZN9tessarine12Sha256FinishERNS_13Sha256ContextEPh(tessarine::Sha256Context&, std::uint8_t*);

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
  if (Marking(Marked::Keys)) {
    VALGRIND_MAKE_MEM_UNDEFINED(result, 16);
  }
  return drawn;
}

// Every digest is key material: a step of the Password key, the PassCode key, an
// HMAC half or the MAC.
void __wrap__ZN9tessarine12Sha256FinishERNS_13Sha256ContextEPh(tessarine::Sha256Context& context,
                                                                std::uint8_t* digest) {
  __real__ZN9tessarine12Sha256FinishERNS_13Sha256ContextEPh(context, digest);
  if (Marking(Marked::Keys)) {
    VALGRIND_MAKE_MEM_UNDEFINED(digest, 32);
  }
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

// The boxes' bytes as secrets: they keep their values but count as unknown.
void MarkBoxesSecret(test::MemoryDialog& dialog) {
  if (marked == Marked::Credentials) {
    for (int box : {ID_PASSWORD, ID_PASSCODE}) {
      const std::string& text = dialog.Text(box);
      VALGRIND_MAKE_MEM_UNDEFINED(text.data(), text.size());
    }
  }
  if (marked == Marked::Text) {
    const std::string& text = dialog.Text(ID_PLAIN_TEXT);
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
  MarkBoxesSecret(dialog);
  running = true;
  CommandResult result = command(dialog);
  running = false;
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

int main(int argc, char** argv) {
  const char* kind = argc > 1 ? argv[1] : "";
  if (std::strcmp(kind, "credentials") == 0) {
    marked = Marked::Credentials;
  } else if (std::strcmp(kind, "keys") == 0) {
    marked = Marked::Keys;
  } else if (std::strcmp(kind, "text") == 0) {
    marked = Marked::Text;
  } else {
    std::printf("usage: %s credentials|keys|text\n", argv[0]);
    return 2;
  }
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
