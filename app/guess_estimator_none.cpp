// A platform without the estimator (mingw-w64 has no zxcvbn-c): no estimate, and
// the front ends say so instead of guessing with tables of their own.
#include "app/guess_estimator.h"

namespace tessarine {

bool GuessEstimatorAvailable() { return false; }

double EstimateGuessesLog2(const char*, std::size_t) { return GuessEstimateUnavailable; }

}  // namespace tessarine
