// The page's memory is the browser's: there is no swap or dump to keep it from, and
// WebAssembly has no page protection, so the region is plain memory without guards.
#include <cstdlib>

#include "runtime/memory_lock.h"

namespace tessarine {

namespace {

constexpr std::size_t WebPageSize = 65536;  // the WebAssembly page

std::size_t WebPageSizeOf() { return WebPageSize; }

void* WebMap(std::size_t length) { return std::calloc(1, length); }

PageLockResult WebLock(void*, std::size_t) { return PageLockResult::Unsupported; }

void WebUnmap(void* start, std::size_t) { std::free(start); }

const SecretPagesPlatform webPages = {WebPageSizeOf, WebMap, WebLock, WebUnmap};

}  // namespace

const SecretPagesPlatform& SystemSecretPages() { return webPages; }

}  // namespace tessarine
