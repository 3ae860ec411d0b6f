#include "app/pasted_blocks.h"

#include "resources/control_ids.h"
#include "runtime/heap.h"

namespace tessarine {

BlockChoice ChoosePastedBlock(const ArmorBlockList& list, std::uint32_t blockNumber) {
  if (blockNumber != 0) {
    return blockNumber <= list.count ? BlockChoice{BlockChoiceKind::One, blockNumber - 1}
                                     : BlockChoice{BlockChoiceKind::NoBlock, 0};
  }
  if (list.count == 0) {
    return {BlockChoiceKind::NoBlock, 0};
  }
  // Blocks beyond the list's capacity were not looked at: one of them may be the
  // least quoted.
  if (list.found > list.count) {
    return {BlockChoiceKind::Several, 0};
  }
  std::uint32_t least = 0;
  bool shared = false;
  for (std::uint32_t i = 1; i < list.count; ++i) {
    if (list.blocks[i].quoteDepth < list.blocks[least].quoteDepth) {
      least = i;
      shared = false;
    } else if (list.blocks[i].quoteDepth == list.blocks[least].quoteDepth) {
      shared = true;
    }
  }
  return {shared ? BlockChoiceKind::Several : BlockChoiceKind::One, least};
}

bool ReadPastedText(DialogInterface& dialog, std::uint32_t length, PastedText* pasted) {
  pasted->size = length + 1;
  pasted->bytes = static_cast<char*>(HeapAllocateZeroed(pasted->size));
  if (pasted->bytes == nullptr) {
    pasted->length = 0;
    return false;
  }
  pasted->length = dialog.ReadText(ID_ENCRYPTED_TEXT, pasted->bytes, pasted->size);
  return true;
}

void ReleasePastedText(PastedText* pasted) {
  WipeAndFree(pasted->bytes, pasted->size);
  pasted->bytes = nullptr;
  pasted->length = 0;
}

std::uint32_t CountPastedBlocks(const char* text, std::uint32_t length) {
  ArmorBlockList list;
  ListArmorBlocks(text, length, &list);
  return list.found;
}

}  // namespace tessarine
