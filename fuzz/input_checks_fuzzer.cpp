// CheckInputs on fuzzed box lengths. Byte 0 picks the command (bit 0); bytes 1-12
// are the three lengths the dialog reports, 32 bits little-endian each, in the order
// the command measures them. The checks measure the boxes in order and stop at the
// first length out of range; they pass exactly when all three are in range, change
// no box then, and otherwise replace the result box once with that check's message
// and its length. The boxes hold ASCII, so each credential's readings are its bytes
// and every message is the known one; a failing text, read to count its characters,
// is refused a buffer beyond 1 MiB and then counted as its bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/input_checks.h"
#include "fuzz/fuzz_support.h"
#include "resources/dialog_template.h"
#include "runtime/heap.h"

namespace {

using namespace tessarine;
using namespace tessarine::fuzz;

class LengthDialog : public DialogInterface {
 public:
  std::uint32_t lengths[3] = {};
  int controls[3] = {};
  std::vector<int> measured;
  std::vector<std::pair<int, std::string>> replaced;

  std::uint32_t TextLength(int controlId) override {
    measured.push_back(controlId);
    for (int i = 0; i < 3; ++i) {
      if (controls[i] == controlId) return lengths[i];
    }
    TESSARINE_REQUIRE(!"a box the command does not check was measured");
  }
  std::uint32_t ReadText(int controlId, char* buffer, std::uint32_t readLimit) override {
    TESSARINE_REQUIRE(readLimit != 0);
    std::uint32_t length = 0;
    for (int i = 0; i < 3; ++i) {
      if (controls[i] == controlId) length = lengths[i];
    }
    const std::uint32_t count = length < readLimit - 1 ? length : readLimit - 1;
    for (std::uint32_t i = 0; i < count; ++i) buffer[i] = 'a';
    buffer[count] = '\0';
    return count;
  }
  void ReplaceText(int controlId, const char* text) override { replaced.emplace_back(controlId, text); }
};

class BoundedHeap : public HeapObserver {
 public:
  bool AllowAllocation(std::size_t size) override { return size <= (std::size_t{1} << 20); }
  void OnRelease(const void*, std::size_t, bool) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint8_t bytes[13] = {};
  for (std::size_t i = 0; i < size && i < sizeof bytes; ++i) {
    bytes[i] = data[i];
  }
  const bool encrypt = (bytes[0] & 1) == 0;
  LengthDialog dialog;
  for (int i = 0; i < 3; ++i) {
    const std::uint8_t* at = bytes + 1 + 4 * i;
    dialog.lengths[i] = static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
                        static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
  }
  dialog.controls[0] = encrypt ? ID_PLAIN_TEXT : ID_ENCRYPTED_TEXT;
  dialog.controls[1] = ID_PASSWORD;
  dialog.controls[2] = ID_PASSCODE;

  const std::uint32_t textMaximum = encrypt ? 10000 : 30000;
  const bool inRange[3] = {
      dialog.lengths[0] >= 1 && dialog.lengths[0] <= textMaximum,
      dialog.lengths[1] >= 8 && dialog.lengths[1] <= 22,
      dialog.lengths[2] == 4,
  };
  const char* formats[3] = {encrypt ? CheckPlainTextFormat : CheckEncryptedTextFormat, CheckPasswordFormat,
                            CheckPassCodeFormat};
  int firstFailing = 3;
  for (int i = 2; i >= 0; --i) {
    if (!inRange[i]) firstFailing = i;
  }

  BoundedHeap heap;
  const ScopedHeapObserver heapGuard(heap);
  const bool passed = CheckInputs(dialog, encrypt ? DialogCommand::Encrypt : DialogCommand::Decrypt);
  TESSARINE_REQUIRE(passed == (firstFailing == 3));
  const std::size_t measuredCount = firstFailing == 3 ? 3 : static_cast<std::size_t>(firstFailing) + 1;
  TESSARINE_REQUIRE(dialog.measured.size() == measuredCount);
  for (std::size_t i = 0; i < measuredCount; ++i) {
    TESSARINE_REQUIRE(dialog.measured[i] == dialog.controls[i]);
  }
  if (passed) {
    TESSARINE_REQUIRE(dialog.replaced.empty());
  } else {
    TESSARINE_REQUIRE(dialog.replaced.size() == 1);
    TESSARINE_REQUIRE(dialog.replaced[0].first == (encrypt ? ID_ENCRYPTED_TEXT : ID_PLAIN_TEXT));
    const std::string& message = dialog.replaced[0].second;
    TESSARINE_REQUIRE(message == ExpandCheckMessage(formats[firstFailing], dialog.lengths[firstFailing]));
    TESSARINE_REQUIRE(message.size() < CheckMessageCapacity);
  }
  return 0;
}
