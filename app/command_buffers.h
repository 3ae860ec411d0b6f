// The working buffers of one command: allocated zero-filled in order after the
// checks (the command's two text buffers, then the password, PassCode and
// key-string buffers), released with WipeAndFree in the same order, the block table
// last.
#pragma once

#include <cstddef>
#include <cstdint>

#include "app/commands.h"
#include "app/dialog.h"
#include "app/input_checks.h"
#include "envelope/block_table.h"
#include "runtime/text_encoding.h"

namespace tessarine {

inline constexpr std::size_t EncryptTextBufferSize = 10016;
inline constexpr std::size_t EncryptOutputBufferSize = 30048;
inline constexpr std::size_t DecryptBodyBufferSize = 30048;
inline constexpr std::size_t DecryptPasteBufferSize = 30048;

// The credential buffers that both commands use. Each holds a reading of its
// credential (at most 22 bytes once the checks have passed) and a NUL.
inline constexpr std::size_t PasswordBufferSize = 40;
inline constexpr std::size_t PassCodeBufferSize = 16;

// A buffer of the command heap and the size it was allocated with.
struct CommandBuffer {
  char* bytes;
  std::size_t size;
};

// The buffers after the command's own two, the same in both commands.
struct CredentialBuffers {
  CommandBuffer password;
  CommandBuffer passCode;
  CommandBuffer keyString;
};

struct EncryptBuffers {
  CommandBuffer text;    // the typed text; then, zeroed, nothing
  CommandBuffer output;  // the armored text, with the joined rows behind it
  CredentialBuffers credentials;
  BlockTable table;
};

struct DecryptBuffers {
  CommandBuffer body;   // the radix-64 body; then the opened text or a message
  CommandBuffer paste;  // the pasted text; then, zeroed, the decoded bytes
  CredentialBuffers credentials;
  BlockTable table;
  CheckedReadings readings;  // which readings of the credentials passed the checks
};

// The start of each command: the input checks; its buffers and the block table; then
// the Password and the PassCode read into their buffers, in the first reading that
// passed the checks. Done means the command goes on; InputRejected and OutOfMemory
// leave their message in the result box and nothing allocated.
CommandResult StartEncryptCommand(DialogInterface& dialog, EncryptBuffers& buffers);
CommandResult StartDecryptCommand(DialogInterface& dialog, DecryptBuffers& buffers);

// Replaces the credentials in their buffers by their given reading, read again from
// their boxes; the rest of each buffer is zero.
void ReadCredentials(DialogInterface& dialog, CredentialReading reading, CredentialBuffers& credentials);

// WipeAndFree of every buffer in allocation order, then the block table.
void ReleaseCommandBuffers(EncryptBuffers& buffers);
void ReleaseCommandBuffers(DecryptBuffers& buffers);

}  // namespace tessarine
