#include "app/sample_credentials.h"

#include <cstring>

#include "resources/control_ids.h"

namespace tessarine {
namespace {

bool SameBytes(const char* bytes, std::size_t length, const char* sample) {
  const std::size_t sampleLength = std::strlen(sample);
  return length == sampleLength && (length == 0 || std::memcmp(bytes, sample, length) == 0);
}

}  // namespace

bool UsesSampleCredentials(const char* password, std::size_t passwordLength, const char* passCode,
                           std::size_t passCodeLength) {
  return SameBytes(password, passwordLength, TESSARINE_SAMPLE_PASSWORD) &&
         SameBytes(passCode, passCodeLength, TESSARINE_SAMPLE_PASSCODE);
}

}  // namespace tessarine
