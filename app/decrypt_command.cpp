#include <cstring>

#include "app/command_buffers.h"
#include "app/commands.h"
#include "app/pasted_blocks.h"
#include "armor/armored_text.h"
#include "armor/block_finder.h"
#include "armor/radix64.h"
#include "envelope/passcode_layer.h"
#include "envelope/password_layer.h"
#include "resources/control_ids.h"
#include "runtime/bounded_text.h"
#include "runtime/secure_fill.h"

namespace tessarine {

namespace {

constexpr std::uint32_t DecryptBodyCapacity = 30047;

// How far a reading of the paste got, in the order in which one outranks another.
enum class Reach { Nothing, TooShort, Altered, Opened };

// A final partial row takes 16 bytes all the same: the zeros behind the decoded
// bytes, or what the decoder wrote for its last, incomplete group.
std::uint32_t SplitIntoRows(const std::uint8_t* decoded, std::uint32_t decodedLength, BlockTable table) {
  std::uint32_t rowCount = 0;
  while (rowCount * BlockSize < decodedLength) {
    std::memcpy(table[rowCount], decoded + rowCount * BlockSize, BlockSize);
    ++rowCount;
  }
  return rowCount;
}

// The rows that a body of that many alphabet characters decodes into.
std::uint32_t RowsOfBody(std::uint32_t characters) {
  const std::uint32_t bytes = characters / 4 * 3 + (characters % 4 > 1 ? characters % 4 - 1 : 0);
  return (bytes + static_cast<std::uint32_t>(BlockSize) - 1) / static_cast<std::uint32_t>(BlockSize);
}

// Removes both layers from the rows under the credentials in their buffers; the body
// buffer then holds the text or the layer's message.
int RemoveLayers(DecryptBuffers& buffers, std::uint32_t rowCount) {
  const CredentialBuffers& credentials = buffers.credentials;
  RemovePassCodeLayer(buffers.table, rowCount, credentials.password.bytes, credentials.passCode.bytes,
                      credentials.keyString.bytes);
  return OpenPasswordLayer(buffers.table, buffers.body.bytes, credentials.password.bytes, rowCount,
                           DecryptBodyCapacity);
}

// Decodes the body buffer into the paste buffer and opens the rows under each
// reading of the credentials that passed the checks, in turn: the first; the other
// (a credential beyond ASCII is its Windows-1252 bytes for an 8-bit Windows and its
// UTF-8 bytes for the earlier builds); the bytes as typed, where NFC changed them.
// Each try splits the rows again from the decoded bytes, which nothing changes. A
// body whose spare bits are set is refused as altered without a derivation: no
// Tessarine writes one, so a character of it was changed. On Opened the body buffer
// holds the text.
Reach OpenBody(DialogInterface& dialog, DecryptBuffers& buffers) {
  char* paste = buffers.paste.bytes;
  SecureZero(paste, DecryptPasteBufferSize);
  auto* decoded = reinterpret_cast<std::uint8_t*>(paste);
  std::uint32_t decodedLength = 0;
  const bool spareBitsClear = DecodeRadix64(buffers.body.bytes, decoded, &decodedLength);
  std::uint32_t rowCount = SplitIntoRows(decoded, decodedLength, buffers.table);
  if (rowCount < PasswordLayerMinimumRows) {
    return Reach::TooShort;
  }
  if (!spareBitsClear) {
    return Reach::Altered;
  }
  const CheckedReadings& passed = buffers.readings;
  const struct {
    bool passed;
    CredentialReading reading;
  } tries[] = {{passed.first, CredentialReading::First},
               {passed.other, CredentialReading::Other},
               {passed.asTyped, CredentialReading::AsTyped}};
  bool tried = false;
  for (const auto& attempt : tries) {
    if (!attempt.passed) {
      continue;
    }
    if (tried) {
      rowCount = SplitIntoRows(decoded, decodedLength, buffers.table);
    }
    ReadCredentials(dialog, attempt.reading, buffers.credentials);
    if (RemoveLayers(buffers, rowCount) == 0) {
      return Reach::Opened;
    }
    tried = true;
  }
  return Reach::Altered;
}

// The strict reading: the body from the first byte of the paste on.
Reach OpenStrictly(DialogInterface& dialog, DecryptBuffers& buffers, const PastedText& pasted) {
  ExtractArmorBody(pasted.bytes, buffers.body.bytes, DecryptBodyCapacity);
  return OpenBody(dialog, buffers);
}

// One found block: its body from each of its starts in turn while the one before
// reached the message authentication and failed. A start whose body the strict
// reading took (strictReach is then how far it got) has been tried already. A block
// with stray characters inside its body was changed on its way, and one cut short
// before its period lost its message authentication: both are altered as they
// stand, without a derivation.
Reach OpenFoundBlock(DialogInterface& dialog, DecryptBuffers& buffers, const PastedText& pasted,
                     const ArmorBlockPlace& block, Reach strictReach) {
  if (block.shape == ArmorBlockShape::Interrupted || block.shape == ArmorBlockShape::CutShort) {
    return RowsOfBody(block.bodyLetters) < PasswordLayerMinimumRows ? Reach::TooShort : Reach::Altered;
  }
  Reach furthest = Reach::Nothing;
  for (std::uint32_t i = 0; i < block.bodyStartCount; ++i) {
    const std::uint32_t start = block.bodyStarts[i];
    Reach reach = strictReach;
    if (strictReach == Reach::Nothing ||
        !IsStrictArmorBody(pasted.bytes, pasted.length, start, block.bodyEnd, DecryptBodyCapacity)) {
      SecureZero(buffers.body.bytes, DecryptBodyBufferSize);
      CopyArmorBody(pasted.bytes, start, block.bodyEnd, buffers.body.bytes, DecryptBodyCapacity);
      reach = OpenBody(dialog, buffers);
    }
    if (reach > furthest) {
      furthest = reach;
    }
    if (reach != Reach::Altered) {
      break;  // opened, or too short: a later start holds less
    }
  }
  return furthest;
}

struct FoundReading {
  Reach reach;
  std::uint32_t severalBlocks;  // the blocks of the paste, when none could be chosen
};

// The tolerant reading: the blocks found in the whole paste, and the one chosen.
FoundReading OpenFoundBlocks(DialogInterface& dialog, DecryptBuffers& buffers, const PastedText& pasted,
                             std::uint32_t blockNumber, Reach strictReach) {
  ArmorBlockList list;
  ListArmorBlocks(pasted.bytes, pasted.length, &list);
  const BlockChoice choice = ChoosePastedBlock(list, blockNumber);
  FoundReading found = {Reach::Nothing, 0};
  if (choice.kind == BlockChoiceKind::Several) {
    found.severalBlocks = list.found;
  } else if (choice.kind == BlockChoiceKind::One) {
    found.reach = OpenFoundBlock(dialog, buffers, pasted, list.blocks[choice.index], strictReach);
  }
  return found;
}

}  // namespace

CommandResult RunDecryptCommand(DialogInterface& dialog) { return RunDecryptCommandOnBlock(dialog, 0); }

CommandResult RunDecryptCommandOnBlock(DialogInterface& dialog, std::uint32_t blockNumber) {
  DecryptBuffers buffers = {};
  const CommandResult started = StartDecryptCommand(dialog, buffers);
  if (started != CommandResult::Done) {
    return started;
  }
  // The paste is read once, whole: the strict reading and the finder both read it
  // there, and the paste buffer takes the decoded bytes.
  PastedText pasted = {};
  if (!ReadPastedText(dialog, dialog.TextLength(ID_ENCRYPTED_TEXT), &pasted)) {
    dialog.ShowMessage(ID_PLAIN_TEXT, CommandOutOfMemoryText);
    ReleaseCommandBuffers(buffers);
    return CommandResult::OutOfMemory;
  }
  // A paste longer than the box's limit reached here only from a front end that
  // takes long pastes, and has no strict reading: its block is somewhere inside.
  const bool strictlyRead = blockNumber == 0 && pasted.length <= EncryptedTextMaximum;
  Reach reach = strictlyRead ? OpenStrictly(dialog, buffers, pasted) : Reach::Nothing;
  FoundReading found = {Reach::Nothing, 0};
  if (reach != Reach::Opened) {
    found = OpenFoundBlocks(dialog, buffers, pasted, blockNumber, reach);
    if (found.reach > reach) {
      reach = found.reach;
    }
  }
  ReleasePastedText(&pasted);

  CommandResult result = CommandResult::Done;
  if (reach == Reach::Opened) {
    dialog.ReplaceText(ID_PLAIN_TEXT, buffers.body.bytes);
  } else if (found.severalBlocks != 0) {
    char message[CheckMessageBufferSize];
    SecureZero(message, sizeof message);
    BoundedFormatUnsigned(message, CheckMessageCapacity, DecryptSeveralBlocksFormat, found.severalBlocks);
    dialog.ShowMessage(ID_PLAIN_TEXT, message);
    result = CommandResult::SeveralBlocks;
  } else {
    const bool altered = reach == Reach::Altered;
    dialog.ShowMessage(ID_PLAIN_TEXT, altered ? PasswordLayerAlteredText : PasswordLayerTooShortText);
    result = altered ? CommandResult::Altered : CommandResult::TooShort;
  }
  ReleaseCommandBuffers(buffers);
  return result;
}

}  // namespace tessarine
