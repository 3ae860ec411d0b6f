// Runs one Encrypt ("encrypt"), or one Encrypt and then the Decrypt being measured
// ("decrypt"), of a 10000-byte text on the in-memory dialog with the system's own
// random source, so that callgrind can count the instructions of exactly one
// command. "both" also checks that the text comes back. Exit code 0 on success.
//
// "time [ROUNDS]" times whole commands in this one process, the heap's arena and the
// random source as the programs have them: after one untimed round trip (the arena's
// set-up), ROUNDS rounds (default 40) of an Encrypt and a Decrypt of 10000 bytes on
// each path, the portable engines and the processor's, in turns whose order changes
// every round. Prints the engines of each path and the median of each command on it
// in microseconds, one "median PATH COMMAND US" line each, for scripts/bench.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/commands.h"
#include "armor/radix64_alphabet.h"
#include "crypto/engine_choice.h"
#include "resources/dialog_template.h"
#include "tests/support/memory_dialog.h"

namespace {

constexpr std::size_t DriverTextLength = 10000;
constexpr int DefaultRounds = 40;

std::string DriverText() {
  std::string text(DriverTextLength, ' ');
  for (std::size_t i = 0; i < text.size(); ++i) {
    text[i] = static_cast<char>('!' + (i * 7) % 90);
  }
  return text;
}

const char* Name(tessarine::CryptoEngine engine) {
  return engine == tessarine::CryptoEngine::Hardware ? "hardware" : "portable";
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// One Encrypt and one Decrypt, their times in microseconds added to the lists; false
// when the text did not come back.
bool TimeRoundTrip(tessarine::test::MemoryDialog& dialog, const std::string& text, std::vector<double>& encrypt,
                   std::vector<double>& decrypt) {
  using Clock = std::chrono::steady_clock;
  dialog.Type(ID_PLAIN_TEXT, text);
  const auto start = Clock::now();
  const bool sealed = tessarine::RunEncryptCommand(dialog) == tessarine::CommandResult::Done;
  const auto between = Clock::now();
  dialog.Type(ID_PLAIN_TEXT, "");
  const bool opened = tessarine::RunDecryptCommand(dialog) == tessarine::CommandResult::Done;
  const auto end = Clock::now();
  encrypt.push_back(std::chrono::duration<double, std::micro>(between - start).count());
  decrypt.push_back(std::chrono::duration<double, std::micro>(end - between).count());
  return sealed && opened && dialog.Text(ID_PLAIN_TEXT) == text;
}

int TimeCommands(int rounds) {
  using tessarine::CryptoEngine;
  const tessarine::CryptoEngines paths[2] = {{CryptoEngine::Portable, CryptoEngine::Portable},
                                             {CryptoEngine::Hardware, CryptoEngine::Hardware}};
  std::vector<double> encrypt[2];
  std::vector<double> decrypt[2];
  tessarine::test::MemoryDialog dialog;
  const std::string text = DriverText();
  if (!TimeRoundTrip(dialog, text, encrypt[0], decrypt[0])) {
    std::fprintf(stderr, "the round trip failed\n");
    return 1;
  }
  encrypt[0].clear();
  decrypt[0].clear();
  for (int round = 0; round < rounds; ++round) {
    for (int turn = 0; turn < 2; ++turn) {
      const int path = (round + turn) % 2;
      tessarine::ScopedCryptoEngines engines(paths[path]);
      if (!TimeRoundTrip(dialog, text, encrypt[path], decrypt[path])) {
        std::fprintf(stderr, "the round trip failed\n");
        return 1;
      }
    }
  }
  const char* pathNames[2] = {"portable", "hardware"};
  for (int path = 0; path < 2; ++path) {
    tessarine::ScopedCryptoEngines engines(paths[path]);
    const tessarine::CryptoEngines active = tessarine::ActiveCryptoEngines();
    std::printf("engines %s: SHA-256 %s, AES %s\n", pathNames[path], Name(active.sha256), Name(active.aes));
  }
  for (int path = 0; path < 2; ++path) {
    std::printf("median %s encrypt %.1f\n", pathNames[path], Median(encrypt[path]));
    std::printf("median %s decrypt %.1f\n", pathNames[path], Median(decrypt[path]));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const char* mode = argc > 1 ? argv[1] : "";
  if (std::strcmp(mode, "time") == 0) {
    tessarine::InstallRadix64Alphabet();
    const int rounds = argc > 2 ? std::atoi(argv[2]) : DefaultRounds;
    return TimeCommands(rounds > 0 ? rounds : DefaultRounds);
  }
  const bool decrypt = std::strcmp(mode, "decrypt") == 0;
  const bool both = std::strcmp(mode, "both") == 0;
  if (!decrypt && !both && std::strcmp(mode, "encrypt") != 0) {
    std::fprintf(stderr, "usage: %s encrypt|decrypt|both|time [ROUNDS]\n", argv[0]);
    return 2;
  }
  tessarine::InstallRadix64Alphabet();
  tessarine::test::MemoryDialog dialog;
  const std::string text = DriverText();
  dialog.Type(ID_PLAIN_TEXT, text);
  if (tessarine::RunEncryptCommand(dialog) != tessarine::CommandResult::Done) {
    std::fprintf(stderr, "Encrypt failed\n");
    return 1;
  }
  if (!decrypt && !both) {
    return 0;
  }
  dialog.Type(ID_PLAIN_TEXT, "");
  if (tessarine::RunDecryptCommand(dialog) != tessarine::CommandResult::Done || dialog.Text(ID_PLAIN_TEXT) != text) {
    std::fprintf(stderr, "Decrypt did not restore the text\n");
    return 1;
  }
  return 0;
}
