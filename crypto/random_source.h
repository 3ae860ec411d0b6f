// The random source of sealing: every 16-byte value is the first half of one
// SHA-256 digest over 256 draws of 32 bytes from the platform's generator.
#pragma once

#include <cstdint>

namespace tessarine {

inline constexpr char RandomOpenFailureText[] = "\r\n\r\n\tNo Handle from CryptAcsquireContext.";
inline constexpr char RandomDrawFailureText[] = "\r\n\r\n\tUnable to generate Random Digits.";

// Capacity with which a failure text is copied into the caller's failure destination.
inline constexpr std::uint32_t RandomFailureTextCapacity = 510;

struct RandomSource {
  std::uintptr_t handle;  // the platform's provider handle, valid while open
};

// Acquires the provider; when the platform reports a bad key set, tries once more
// with a new one. On failure copies RandomOpenFailureText into failureDestination
// and holds no handle.
bool RandomSourceOpen(RandomSource& source, char* failureDestination);

// Fills result with a fresh value. On failure copies RandomDrawFailureText into
// failureDestination and leaves result undefined; the source stays open. The draw
// area, digest and hash context are wiped before it returns.
bool DrawRandomBlock(RandomSource& source, std::uint8_t result[16], char* failureDestination);

// Releases the handle.
void RandomSourceClose(RandomSource& source);

// The three platform steps. One implementation per platform, chosen by the build.
enum class RandomAcquireResult { Acquired, BadKeyset, Failed };

struct RandomPlatform {
  // newKeyset is false on the first try and true on the retry after BadKeyset.
  RandomAcquireResult (*acquire)(std::uintptr_t* handle, bool newKeyset);
  // true when all 32 bytes hold cryptographically random data.
  bool (*fill)(std::uintptr_t handle, std::uint8_t bytes[32]);
  void (*release)(std::uintptr_t handle);
};

// The platform's own steps.
const RandomPlatform& SystemRandomPlatform();

// Test seam: the source uses these steps for the guard's lifetime.
class ScopedRandomPlatform {
 public:
  explicit ScopedRandomPlatform(const RandomPlatform& platform);
  ~ScopedRandomPlatform();
  ScopedRandomPlatform(const ScopedRandomPlatform&) = delete;
  ScopedRandomPlatform& operator=(const ScopedRandomPlatform&) = delete;

 private:
  const RandomPlatform* previous_;
};

}  // namespace tessarine
