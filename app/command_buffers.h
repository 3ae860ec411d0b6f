// The working buffers of one command: allocated zero-filled in order after the
// checks, released with WipeAndFree in the same order, the block table last.
#pragma once

#include <cstddef>
#include <cstdint>

#include "app/dialog.h"
#include "envelope/block_table.h"

namespace tessarine {

inline constexpr std::size_t CommandBufferCount = 5;

// The credential buffers and read limits that both commands use; the read limit
// counts the NUL, so 39 reads at most 38 characters.
inline constexpr std::size_t PasswordBufferSize = 40;
inline constexpr std::size_t PassCodeBufferSize = 16;
inline constexpr std::uint32_t PasswordReadLimit = 39;
inline constexpr std::uint32_t PassCodeReadLimit = 15;

struct CommandBuffers {
  char* buffer[CommandBufferCount];
  std::size_t size[CommandBufferCount];
  BlockTable table;
};

// Allocates the buffers of the given sizes in order, then the block table. When an
// allocation fails, releases everything already allocated, shows the out-of-memory
// message in the result box and returns false.
bool AcquireCommandBuffers(CommandBuffers& buffers, const std::size_t (&sizes)[CommandBufferCount],
                           DialogInterface& dialog, int resultBox);

// WipeAndFree of every buffer in allocation order, then the block table.
void ReleaseCommandBuffers(CommandBuffers& buffers);

}  // namespace tessarine
