// The platform steps' pool of generator bytes: one system call fills it with the bytes
// of many 32-byte fills, and each fill then takes the next 32 of them, in order. A
// fill that finds the pool empty refills it and fails when that call fails, so every
// fill still succeeds or fails on the system's generator. The bytes are secret: each
// fill wipes those it took, and the source's release wipes the rest. The pool sits in
// the heap's locked arena, taken when the source is acquired and given back when it
// is released.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "runtime/heap_arena.h"
#include "runtime/secure_fill.h"

namespace tessarine {

inline constexpr std::size_t RandomPoolFillSize = 32;
// The 1024 fills of one seal (four values of 256 fills) in one call.
inline constexpr std::size_t RandomPoolFills = 1024;

struct RandomPool {
  std::uint8_t bytes[RandomPoolFills * RandomPoolFillSize];
  std::size_t next;  // offset of the next fill's bytes; the size of bytes when empty
};

// Empties the pool, wiping whatever it still held.
inline void RandomPoolReset(RandomPool& pool) {
  SecureZero(pool.bytes, sizeof pool.bytes);
  pool.next = sizeof pool.bytes;
}

// An empty pool from the arena, or nullptr when there is no room for one.
inline RandomPool* RandomPoolOpen() {
  auto* pool = static_cast<RandomPool*>(HeapArenaTake(sizeof(RandomPool)));
  if (pool != nullptr) {
    pool->next = sizeof pool->bytes;
  }
  return pool;
}

// Wipes what the pool still holds and gives it back to the arena.
inline void RandomPoolClose(RandomPool*& pool) {
  RandomPoolReset(*pool);
  HeapArenaGive(pool, sizeof(RandomPool));
  pool = nullptr;
}

// One fill: 32 bytes from the pool, after refill(bytes, length) has filled it anew
// when it was empty. false, with nothing written, when that refill fails.
template <typename Refill>
bool RandomPoolTake(RandomPool& pool, std::uint8_t destination[32], Refill refill) {
  if (pool.next >= sizeof pool.bytes) {
    if (!refill(pool.bytes, sizeof pool.bytes)) {
      RandomPoolReset(pool);
      return false;
    }
    pool.next = 0;
  }
  std::memcpy(destination, pool.bytes + pool.next, RandomPoolFillSize);
  SecureZero(pool.bytes + pool.next, RandomPoolFillSize);
  pool.next += RandomPoolFillSize;
  return true;
}

}  // namespace tessarine
