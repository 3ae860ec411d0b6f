// How long a Password would stand against a guesser who holds a sealed block, in
// words, and a suggested Password and PassCode drawn from the random source. The
// front ends only show what these return; docs/security.md works the figures out.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tessarine {

// The cost of one guess: the 8192 iterations of the Password key, each one SHA-256
// compression (32 bytes of chaining value and at most 22 of Password fit one block),
// and one more for the PassCode key, which hides the HeaderIv that the iterations
// start from. The check of a guess (a few AES blocks, an HMAC of one or two
// compressions) is left out, in the guesser's favour.
inline constexpr double CompressionsPerGuess = 8192.0 + 1.0;

// One current graphics card, an RTX 4090: hashcat 6.2.6's published benchmark
// (Chick3nman, 14 October 2022) runs PBKDF2-HMAC-SHA256 at 999 iterations (mode
// 10900) at 8865.7 kH/s. Each of those guesses costs 2 x 999 + 2 compressions, as a
// chain like ours, so the card does 8865.7e3 x 2000 compressions a second. (Its raw
// SHA-256 rate, mode 1400, is 21975.5 MH/s, with shortcuts that a chain rules out.)
inline constexpr double CardPbkdf2GuessesPerSecond = 8865.7e3;
inline constexpr double CompressionsPerPbkdf2Guess = 2.0 * 999.0 + 2.0;
inline constexpr double CardCompressionsPerSecond = CardPbkdf2GuessesPerSecond * CompressionsPerPbkdf2Guess;
inline constexpr double CardGuessesPerSecond = CardCompressionsPerSecond / CompressionsPerGuess;

inline constexpr double SecondsPerYear = 365.25 * 24.0 * 3600.0;

// The classes, by the time the guesses take on one card at CardGuessesPerSecond.
enum class PasswordStrengthClass {
  Weak,    // under a year
  Fair,    // a year to 10,000 years: a farm of cards brings it within reach
  Strong,  // 10,000 years or more
};
inline constexpr double FairFromYears = 1.0;
inline constexpr double StrongFromYears = 10000.0;

struct PasswordStrength {
  bool estimated;  // false where the platform has no estimator; the rest is then unset
  PasswordStrengthClass strengthClass;
  double guessesLog2;       // the estimator's guesses, as a power of two
  double secondsOnOneCard;  // those guesses at CardGuessesPerSecond
};

// The class of a number of guesses, given as a power of two.
PasswordStrengthClass StrengthClassOfGuesses(double guessesLog2);

// The estimate for length bytes of a typed Password (UTF-8, at most 255 bytes).
PasswordStrength EstimatePasswordStrength(const char* password, std::size_t length);

// true for the classes that a front end shows as a warning (all but Strong).
bool StrengthWarns(const PasswordStrength& strength);

inline constexpr std::size_t StrengthTextCapacity = 128;

// The time in words: "less than a second", "about 3 hours", "about 1 year",
// "centuries" (from 100 years on).
void DescribeGuessTime(double seconds, char* text, std::size_t capacity);

// The line under the Password box and on tessarine-cli's standard error, such as
// "Weak Password: about 3 hours to guess on one graphics card."; empty without an
// estimate.
void DescribePasswordStrength(const PasswordStrength& strength, char* text, std::size_t capacity);

// The suggestion: 18 characters of SuggestionAlphabet (5 bits each, 90 bits) in
// groups of four for reading aloud, joined by hyphens into 22 characters, and a
// PassCode of 4 more (20 bits). The alphabet is lower case only and leaves out the
// look-alikes 0 and o, 1 and l, so that it reads out and types back unambiguously.
inline constexpr char SuggestionAlphabet[] = "23456789abcdefghijkmnpqrstuvwxyz";
inline constexpr std::size_t SuggestionAlphabetSize = sizeof SuggestionAlphabet - 1;
inline constexpr std::size_t SuggestedPasswordCharacters = 18;
inline constexpr std::size_t SuggestedGroupLength = 4;
inline constexpr char SuggestedGroupSeparator = '-';
inline constexpr std::size_t SuggestedPasswordLength = 22;
inline constexpr std::size_t SuggestedPassCodeLength = 4;

struct SuggestedCredentials {
  char password[SuggestedPasswordLength + 1];  // NUL-terminated
  char passCode[SuggestedPassCodeLength + 1];  // NUL-terminated
};

// The pair that one 16-byte random value gives: its bits, from the first byte's
// highest on, 5 at a time, each the index of one character (110 of the 128 bits).
void SuggestionFromBlock(const std::uint8_t block[16], SuggestedCredentials& suggestion);

// The room a caller gives SuggestCredentials for the random source's message, NUL
// included (its capacity 510, and two bytes to spare).
inline constexpr std::size_t SuggestionFailureBufferSize = 512;

// Draws one value from the random source and makes the pair of it; the value is
// wiped before it returns. On failure the source's message (capacity 510) is in
// failureDestination and suggestion holds nothing. The caller wipes suggestion.
bool SuggestCredentials(SuggestedCredentials& suggestion, char* failureDestination);

}  // namespace tessarine
