// How many guesses a Password would take a guesser who tries the likeliest first:
// zxcvbn-c, which knows common passwords, words, names, keyboard walks, dates and
// their decorations. It is a library of its own, never tables of ours: Debian's
// libzxcvbn on Linux, the same release built from Debian's source into the page's
// module; where it cannot be had (tessarine-cli.exe) the platform has no estimate.
// The build picks the file: guess_estimator_zxcvbn.cpp or guess_estimator_none.cpp.
#pragma once

#include <cstddef>

namespace tessarine {

// The longest Password, in bytes, that EstimateGuessesLog2 takes.
inline constexpr std::size_t GuessEstimateInputMaximum = 255;

// What EstimateGuessesLog2 returns when it has no estimate.
inline constexpr double GuessEstimateUnavailable = -1.0;

// true when this platform's build carries an estimator.
bool GuessEstimatorAvailable();

// log2 of the guesses that the estimator expects for length bytes of UTF-8 (at most
// GuessEstimateInputMaximum), or GuessEstimateUnavailable. The working copy of the
// text is zeroed before it returns.
double EstimateGuessesLog2(const char* utf8, std::size_t length);

}  // namespace tessarine
