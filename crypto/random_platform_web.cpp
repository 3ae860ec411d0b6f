// The random source's platform steps in a browser (or Node): crypto.getRandomValues,
// reached through an import that the page's script provides. The generator needs no
// handle; acquisition only asks whether the page has one at all.
#include <cstdint>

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

constexpr std::uint32_t RandomDrawLength = 32;

RandomAcquireResult WebAcquire(std::uintptr_t* handle, bool) {
  // A request for no bytes tells whether the generator exists without drawing any.
  std::uint8_t probe = 0;
  if (TessarineGetRandomValues(&probe, 0) == WebRandomMissing) {
    return RandomAcquireResult::Failed;
  }
  *handle = 1;
  return RandomAcquireResult::Acquired;
}

bool WebFill(std::uintptr_t, std::uint8_t bytes[32]) {
  return TessarineGetRandomValues(bytes, RandomDrawLength) == WebRandomFilled;
}

void WebRelease(std::uintptr_t) {}

const RandomPlatform webPlatform = {WebAcquire, WebFill, WebRelease};

}  // namespace

const RandomPlatform& SystemRandomPlatform() { return webPlatform; }

}  // namespace tessarine
