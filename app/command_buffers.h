// The working buffers of one command: allocated zero-filled in order after the
// checks, released with WipeAndFree in the same order, the block table last.
#pragma once

#include <cstddef>
#include <cstdint>

#include "app/commands.h"
#include "app/dialog.h"
#include "app/input_checks.h"
#include "envelope/block_table.h"

namespace tessarine {

inline constexpr std::size_t CommandBufferCount = 5;

// The credential buffers and read limits that both commands use; the read limit
// counts the NUL, so 39 reads at most 38 characters.
inline constexpr std::size_t PasswordBufferSize = 40;
inline constexpr std::size_t PassCodeBufferSize = 16;
inline constexpr std::uint32_t PasswordReadLimit = 39;
inline constexpr std::uint32_t PassCodeReadLimit = 15;

// Buffers 0 and 1 are the command's own text buffers; the other three are the same
// in both commands.
enum CommandBufferIndex { FirstTextBuffer, SecondTextBuffer, PasswordBuffer, PassCodeBuffer, KeyStringBuffer };

struct CommandBuffers {
  char* buffer[CommandBufferCount];
  std::size_t size[CommandBufferCount];
  BlockTable table;
};

// The start both commands share: the input checks; the two text buffers of the
// given sizes, the password, PassCode and key-string buffers and the block table;
// then the Password and the PassCode read into their buffers. Done means the command
// goes on; InputRejected and OutOfMemory leave their message in the result box and
// nothing allocated.
CommandResult StartCommand(DialogInterface& dialog, DialogCommand command, const std::size_t (&textBufferSizes)[2],
                           CommandBuffers& buffers);

// WipeAndFree of every buffer in allocation order, then the block table.
void ReleaseCommandBuffers(CommandBuffers& buffers);

}  // namespace tessarine
