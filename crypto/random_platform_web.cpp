// The random source's platform steps in a browser (or Node): crypto.getRandomValues,
// reached through an import that the page's script provides. The generator needs no
// handle; acquisition only asks whether the page has one at all. The bytes of many
// fills come from one call (random_pool.h): each crossing into the page's script
// costs more than the 32 bytes it brings.
#include <cstdint>

#include "crypto/random_pool.h"
#include "crypto/random_source.h"

namespace {

// What the import reports.
enum WebRandomStatus : std::int32_t {
  WebRandomFilled = 0,   // every requested byte holds random data
  WebRandomMissing = 1,  // the global object has no crypto.getRandomValues
  WebRandomFailed = 2,   // the generator threw
};

}  // namespace

extern "C" __attribute__((import_module("tessarine"), import_name("get_random_values"))) std::int32_t
TessarineGetRandomValues(std::uint8_t* bytes, std::uint32_t length);

namespace tessarine {

namespace {

// The module runs on the page's one thread; the pool of the one open source exists
// from the acquisition to the release.
RandomPool* pool = nullptr;

RandomAcquireResult WebAcquire(std::uintptr_t* handle, bool) {
  // A request for no bytes tells whether the generator exists without drawing any.
  std::uint8_t probe = 0;
  if (TessarineGetRandomValues(&probe, 0) == WebRandomMissing) {
    return RandomAcquireResult::Failed;
  }
  pool = RandomPoolOpen();
  if (pool == nullptr) {
    return RandomAcquireResult::Failed;
  }
  *handle = 1;
  return RandomAcquireResult::Acquired;
}

// One getRandomValues call fills at most 65536 bytes.
static_assert(sizeof(RandomPool::bytes) <= 65536);

bool GetRandomBytes(std::uint8_t* bytes, std::size_t length) {
  return TessarineGetRandomValues(bytes, static_cast<std::uint32_t>(length)) == WebRandomFilled;
}

bool WebFill(std::uintptr_t, std::uint8_t bytes[32]) { return RandomPoolTake(*pool, bytes, GetRandomBytes); }

void WebRelease(std::uintptr_t) { RandomPoolClose(pool); }

const RandomPlatform webPlatform = {WebAcquire, WebFill, WebRelease};

}  // namespace

const RandomPlatform& SystemRandomPlatform() { return webPlatform; }

}  // namespace tessarine
