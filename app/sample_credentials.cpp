#include "app/sample_credentials.h"

#include <cstdint>
#include <cstring>

#include "resources/control_ids.h"
#include "runtime/secure_fill.h"

namespace tessarine {
namespace {

bool SameBytes(const char* bytes, std::size_t length, const char* sample) {
  const std::size_t sampleLength = std::strlen(sample);
  return length == sampleLength && (length == 0 || std::memcmp(bytes, sample, length) == 0);
}

inline constexpr std::size_t SamplePasswordLength = sizeof TESSARINE_SAMPLE_PASSWORD - 1;
inline constexpr std::size_t SamplePassCodeLength = sizeof TESSARINE_SAMPLE_PASSCODE - 1;

// Whether the box holds exactly the sample, read into copy. A copy has room for one
// byte more than the sample and the NUL, so that a box holding more than it reported
// reads back longer than the sample, never as the sample.
bool BoxHolds(DialogInterface& dialog, int controlId, const char* sample, std::size_t sampleLength, char* copy,
              std::uint32_t capacity) {
  if (dialog.TextLength(controlId) != sampleLength) return false;
  const std::uint32_t length = dialog.ReadText(controlId, copy, capacity);
  return SameBytes(copy, length, sample);
}

}  // namespace

bool UsesSampleCredentials(const char* password, std::size_t passwordLength, const char* passCode,
                           std::size_t passCodeLength) {
  return SameBytes(password, passwordLength, TESSARINE_SAMPLE_PASSWORD) &&
         SameBytes(passCode, passCodeLength, TESSARINE_SAMPLE_PASSCODE);
}

bool HoldsSampleCredentials(DialogInterface& dialog) {
  char password[SamplePasswordLength + 2];
  char passCode[SamplePassCodeLength + 2];
  const bool sample =
      BoxHolds(dialog, ID_PASSWORD, TESSARINE_SAMPLE_PASSWORD, SamplePasswordLength, password, sizeof password) &&
      BoxHolds(dialog, ID_PASSCODE, TESSARINE_SAMPLE_PASSCODE, SamplePassCodeLength, passCode, sizeof passCode);
  SecureZero(password, sizeof password);
  SecureZero(passCode, sizeof passCode);
  return sample;
}

}  // namespace tessarine
