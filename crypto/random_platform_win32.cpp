// The random source's platform steps on Windows: a CryptoAPI provider of the full
// RSA type, acquired for random generation only (no key container is opened). The
// bytes of many fills come from one CryptGenRandom call (random_pool.h).
#include <windows.h>
// After windows.h, whose types it uses.
#include <wincrypt.h>

#include "crypto/random_pool.h"
#include "crypto/random_source.h"

namespace tessarine {

namespace {

// One open source at a time; its pool exists from the acquisition to the release.
RandomPool* pool = nullptr;

RandomAcquireResult Win32Acquire(std::uintptr_t* handle, bool newKeyset) {
  HCRYPTPROV provider = 0;
  const DWORD flags = newKeyset ? (CRYPT_VERIFYCONTEXT | CRYPT_NEWKEYSET) : CRYPT_VERIFYCONTEXT;
  if (CryptAcquireContextA(&provider, nullptr, nullptr, PROV_RSA_FULL, flags)) {
    pool = RandomPoolOpen();
    if (pool == nullptr) {
      CryptReleaseContext(provider, 0);
      return RandomAcquireResult::Failed;
    }
    *handle = static_cast<std::uintptr_t>(provider);
    return RandomAcquireResult::Acquired;
  }
  return GetLastError() == static_cast<DWORD>(NTE_BAD_KEYSET) ? RandomAcquireResult::BadKeyset
                                                              : RandomAcquireResult::Failed;
}

bool Win32Fill(std::uintptr_t handle, std::uint8_t bytes[32]) {
  return RandomPoolTake(*pool, bytes, [handle](std::uint8_t* poolBytes, std::size_t length) {
    return CryptGenRandom(static_cast<HCRYPTPROV>(handle), static_cast<DWORD>(length), poolBytes) != 0;
  });
}

void Win32Release(std::uintptr_t handle) {
  RandomPoolClose(pool);
  CryptReleaseContext(static_cast<HCRYPTPROV>(handle), 0);
}

const RandomPlatform win32Platform = {Win32Acquire, Win32Fill, Win32Release};

}  // namespace

const RandomPlatform& SystemRandomPlatform() { return win32Platform; }

}  // namespace tessarine
