// The two commands of the window: Encrypt and Decrypt, each run to completion.
#pragma once

#include <cstdint>

#include "app/dialog.h"
#include "armor/armored_text.h"

namespace tessarine {

// The characters of each line of the armored text that Encrypt writes, for a window
// that sizes its box to one line.
inline constexpr std::int32_t EncryptedTextLineLength = ArmorBodyLineLength;

// Shown in the result box when a working buffer cannot be allocated.
inline constexpr char CommandOutOfMemoryText[] = "\r\n\r\n\tNot enough memory to run this command.";

// How a run ended, taken from the layers' own results. The window's dispatcher
// ignores it; the command-line companion turns it into its exit code.
enum class CommandResult {
  Done,                // the armored text, or the authenticated text, is in the result box
  InputRejected,       // a length check failed; its message is in the result box
  RandomSourceFailed,  // the random source could not be opened or failed to draw
  TooShort,            // fewer than 7 rows
  Altered,             // the message authentication failed
  SeveralBlocks,       // the paste holds several blocks, none quoted less than the others
  OutOfMemory,         // a working buffer could not be allocated
};

// Encrypt: the Text-to-Encrypt box, Password and PassCode become the armored text
// in the Encrypted-Text box.
CommandResult RunEncryptCommand(DialogInterface& dialog);

// Decrypt: the armored text in the Encrypted-Text box becomes the text in the
// Text-to-Encrypt box, or a message for it. The paste is read strictly first; only
// when that does not open are the blocks found in it tried (pasted_blocks.h), and
// when nothing opens the message is of the reading that got furthest: one that
// reached a message authentication ("altered") outranks one that found too little.
CommandResult RunDecryptCommand(DialogInterface& dialog);

// The same with the block chosen by its number in the order of the paste (1 for the
// first), without the strict reading; 0 chooses as above.
CommandResult RunDecryptCommandOnBlock(DialogInterface& dialog, std::uint32_t blockNumber);

}  // namespace tessarine
