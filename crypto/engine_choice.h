// Which engines compute SHA-256 and AES: the portable ones, or the processor's own
// instructions (SHA extensions, AES-NI) where it has them. Every engine gives the same
// results; the layers call the same names whichever runs.
//
// The choice is made once, at the first use of any engine, from cpuid and from the
// environment variable TESSARINE_CRYPTO, read once: "portable" keeps the portable
// engines, any other value or none lets the processor decide. Builds for other
// processors (the page's WebAssembly) have only the portable engines.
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

// What the hardware engines need of the processor; all false where none are built.
struct ProcessorFeatures {
  bool ssse3;
  bool sse41;
  bool aesNi;
  bool shaNi;
};

ProcessorFeatures ProbeProcessor();

// The choice itself: hardware for each engine whose instructions the processor has,
// unless variable (the value of TESSARINE_CRYPTO, or nullptr) is "portable".
CryptoEngines ChooseCryptoEngines(const ProcessorFeatures& features, const char* variable);

// The engines in use: the choice made once, or what a ScopedCryptoEngines forces.
CryptoEngines ActiveCryptoEngines();

// What this processor could run: the choice without the variable.
CryptoEngines AvailableCryptoEngines();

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
