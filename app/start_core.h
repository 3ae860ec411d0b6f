// What every program of Tessarine does first, before its window, its terminal or its
// page: the Windows program, the Linux window, tessarine-cli, the page's module, and
// the test, fuzz and benchmark programs that run the commands.
#pragma once

namespace tessarine {

// In this order: the process hardening of the platform (runtime/process_hardening.h),
// before any library is loaded or any text or credential reaches memory; the choice
// of the crypto engines, made once here rather than inside the first command. The
// radix-64 alphabet and the AES tables are constant data and need nothing here.
// Cannot fail: what the platform refuses of the hardening is left as it was.
void StartCore();

// The engines that compute SHA-256 and AES in this process ("portable", "SHA
// extensions", "AES-NI", ...), static texts, for a program to say which run; chosen by
// the first call of StartCore or of any engine.
struct CoreEngineNames {
  const char* sha256;
  const char* aes;
};

CoreEngineNames RunningEngineNames();

}  // namespace tessarine
