// Which armored block of a paste Decrypt opens. A conversation holds several: the
// reply stands outside the quotes of what it answers, so the one block quoted least
// is the one meant; where several share the least quoting (a chat log, forwarded
// messages) which one is meant cannot be known, and none is opened.
#pragma once

#include <cstdint>

#include "app/dialog.h"
#include "armor/block_finder.h"

namespace tessarine {

// Shown when several blocks share the least quoting; "%u" is the number of blocks.
inline constexpr char DecryptSeveralBlocksFormat[] =
    "\r\n\tEncrypted-Text holds %u armored texts.\r\n\r\n\tPaste just the one to decrypt.\r\n";

enum class BlockChoiceKind { NoBlock, One, Several };

struct BlockChoice {
  BlockChoiceKind kind;
  std::uint32_t index;  // into the list's blocks, for One
};

// blockNumber 0 takes the rule above; 1 to the number of blocks takes that block in
// the order of the paste, and any other number none.
BlockChoice ChoosePastedBlock(const ArmorBlockList& list, std::uint32_t blockNumber);

// A paste read whole out of the Encrypted-Text box into a buffer of the command heap,
// and the blocks found in it. Released with ReleasePastedText, which wipes it.
struct PastedText {
  char* bytes;
  std::uint32_t length;
  std::uint32_t size;  // of the buffer
};

// Reads the box's text of length bytes; false, with nothing allocated, when the
// buffer cannot be had.
bool ReadPastedText(DialogInterface& dialog, std::uint32_t length, PastedText* pasted);
void ReleasePastedText(PastedText* pasted);

// The number of blocks found in length bytes of text, as Decrypt counts them, for a
// front end that says more than the window's messages (tessarine-cli).
std::uint32_t CountPastedBlocks(const char* text, std::uint32_t length);

}  // namespace tessarine
