// The estimate through zxcvbn-c. It takes a NUL-terminated text, so the Password
// passes through a copy of ours, zeroed at once; the library zeroes its own reversed
// copy before it frees it and keeps only positions in its match list, which we do not
// ask for.
#include <zxcvbn.h>

#include "app/guess_estimator.h"
#include "resources/control_ids.h"
#include "runtime/secure_fill.h"

namespace tessarine {

namespace {

// Every copy of Tessarine starts with the sample Password: a guesser tries it, and
// what is made of it, first.
const char* KnownToEveryGuesser[] = {TESSARINE_SAMPLE_PASSWORD, nullptr};

}  // namespace

bool GuessEstimatorAvailable() { return true; }

double EstimateGuessesLog2(const char* utf8, std::size_t length) {
  if (length > GuessEstimateInputMaximum) {
    return GuessEstimateUnavailable;
  }
  char terminated[GuessEstimateInputMaximum + 1];
  for (std::size_t i = 0; i < length; ++i) {
    terminated[i] = utf8[i];
  }
  terminated[length] = '\0';
  const double bits = ZxcvbnMatch(terminated, KnownToEveryGuesser, nullptr);
  SecureZero(terminated, sizeof terminated);
  return bits < 0.0 ? 0.0 : bits;
}

}  // namespace tessarine
