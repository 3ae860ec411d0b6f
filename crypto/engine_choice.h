// Which engines compute SHA-256 and AES: the portable ones, or the processor's own
// instructions (on x86-64 the SHA extensions and AES-NI) where it has them. Every
// engine gives the same results; the layers call the same names whichever runs.
//
// The choice is made once, at the first use of any engine (or by StartCore), from what
// the processor reports and from the environment variable TESSARINE_CRYPTO, read once:
// "portable" keeps the portable engines, any other value or none lets the processor
// decide. Builds without sibling engines (the page's WebAssembly) have only the
// portable ones.
#pragma once

#include <cstdint>

namespace tessarine {

inline constexpr char CryptoEngineVariable[] = "TESSARINE_CRYPTO";
inline constexpr char CryptoEnginePortableValue[] = "portable";

enum class CryptoEngine : std::uint8_t { Portable, Hardware };

// SHA-256 compression; the table-driven AES and the compact AES-256 together.
struct CryptoEngines {
  CryptoEngine sha256;
  CryptoEngine aes;
};

// The choice itself: hardware for each engine that available says this processor
// runs, unless variable (the value of TESSARINE_CRYPTO, or nullptr) is "portable".
CryptoEngines ChooseCryptoEngines(const CryptoEngines& available, const char* variable);

// The engines in use: the choice made once, or what a ScopedCryptoEngines forces.
CryptoEngines ActiveCryptoEngines();

// What this processor could run: the choice without the variable.
CryptoEngines AvailableCryptoEngines();

// The names of the engines in use ("portable", "SHA extensions", "AES-NI", ...), for
// a program to say which run. Static texts.
struct CryptoEngineNames {
  const char* sha256;
  const char* aes;
};

CryptoEngineNames ActiveCryptoEngineNames();

// Test seam: the given engines run for the guard's lifetime. A hardware engine that
// the processor lacks stays portable (see AvailableCryptoEngines).
class ScopedCryptoEngines {
 public:
  explicit ScopedCryptoEngines(CryptoEngines engines);
  ~ScopedCryptoEngines();
  ScopedCryptoEngines(const ScopedCryptoEngines&) = delete;
  ScopedCryptoEngines& operator=(const ScopedCryptoEngines&) = delete;

 private:
  CryptoEngines previous_;
};

}  // namespace tessarine
