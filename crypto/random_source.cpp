#include "crypto/random_source.h"

#include "crypto/sha256.h"
#include "runtime/bounded_text.h"
#include "runtime/secure_fill.h"

namespace tessarine {

namespace {

constexpr int RandomDrawsPerValue = 256;
constexpr std::uint32_t RandomDrawSize = 32;
// Two draws fill one SHA-256 block, which the hash then compresses where it stands
// instead of copying each draw into its own buffer first; the digest is the same.
constexpr int RandomDrawsPerBlock = static_cast<int>(Sha256BlockSize / RandomDrawSize);
static_assert(RandomDrawsPerValue % RandomDrawsPerBlock == 0, "the draws of a value fill whole blocks");

const RandomPlatform* activePlatform = nullptr;

const RandomPlatform& Platform() { return activePlatform != nullptr ? *activePlatform : SystemRandomPlatform(); }

}  // namespace

bool RandomSourceOpen(RandomSource& source, char* failureDestination) {
  source.handle = 0;
  const RandomPlatform& platform = Platform();
  RandomAcquireResult result = platform.acquire(&source.handle, false);
  if (result == RandomAcquireResult::BadKeyset) {
    result = platform.acquire(&source.handle, true);
  }
  if (result != RandomAcquireResult::Acquired) {
    source.handle = 0;
    BoundedCopy(failureDestination, RandomOpenFailureText, RandomFailureTextCapacity);
    return false;
  }
  return true;
}

bool DrawRandomBlock(RandomSource& source, std::uint8_t result[16], char* failureDestination) {
  const RandomPlatform& platform = Platform();
  // The draw area, digest and context all hold key material.
  std::uint8_t drawArea[Sha256BlockSize];
  std::uint8_t digest[Sha256DigestSize];
  Sha256Context context;
  Sha256Start(context);
  bool drawn = true;
  for (int draw = 0; draw < RandomDrawsPerValue; ++draw) {
    const int slot = draw % RandomDrawsPerBlock;
    if (!platform.fill(source.handle, drawArea + slot * RandomDrawSize)) {
      BoundedCopy(failureDestination, RandomDrawFailureText, RandomFailureTextCapacity);
      drawn = false;
      break;
    }
    if (slot == RandomDrawsPerBlock - 1) {
      Sha256Update(context, drawArea, Sha256BlockSize);
    }
  }
  if (drawn) {
    Sha256Finish(context, digest);
    for (int i = 0; i < 16; ++i) {
      result[i] = digest[i];
    }
  }
  SecureZero(drawArea, sizeof drawArea);
  SecureZero(digest, sizeof digest);
  SecureZero(&context, sizeof context);
  return drawn;
}

void RandomSourceClose(RandomSource& source) {
  Platform().release(source.handle);
  source.handle = 0;
}

ScopedRandomPlatform::ScopedRandomPlatform(const RandomPlatform& platform) : previous_(activePlatform) {
  activePlatform = &platform;
}

ScopedRandomPlatform::~ScopedRandomPlatform() { activePlatform = previous_; }

}  // namespace tessarine
