#include "app/credential_strength.h"

#include <cmath>

#include "app/guess_estimator.h"
#include "crypto/random_source.h"
#include "runtime/bounded_text.h"
#include "runtime/secure_fill.h"

namespace tessarine {

static_assert(SuggestionFailureBufferSize == RandomFailureTextCapacity + 2);

namespace {

struct TimeUnit {
  double seconds;
  double limit;  // from this many (rounded) the next unit is used
  const char* one;
  const char* many;
};

constexpr TimeUnit TimeUnits[] = {
    {1.0, 60.0, "second", "seconds"},
    {60.0, 60.0, "minute", "minutes"},
    {3600.0, 24.0, "hour", "hours"},
    {86400.0, 30.0, "day", "days"},
    {SecondsPerYear / 12.0, 12.0, "month", "months"},
    {SecondsPerYear, 100.0, "year", "years"},
};

constexpr const char* ClassNames[] = {"Weak", "Fair", "Strong"};

}  // namespace

PasswordStrengthClass StrengthClassOfGuesses(double guessesLog2) {
  const double years = std::exp2(guessesLog2) / CardGuessesPerSecond / SecondsPerYear;
  if (years < FairFromYears) {
    return PasswordStrengthClass::Weak;
  }
  return years < StrongFromYears ? PasswordStrengthClass::Fair : PasswordStrengthClass::Strong;
}

PasswordStrength EstimatePasswordStrength(const char* password, std::size_t length) {
  PasswordStrength strength{false, PasswordStrengthClass::Weak, 0.0, 0.0};
  const double bits = EstimateGuessesLog2(password, length);
  if (bits == GuessEstimateUnavailable) {
    return strength;
  }
  strength.estimated = true;
  strength.guessesLog2 = bits;
  strength.secondsOnOneCard = std::exp2(bits) / CardGuessesPerSecond;
  strength.strengthClass = StrengthClassOfGuesses(bits);
  return strength;
}

bool StrengthWarns(const PasswordStrength& strength) {
  return strength.estimated && strength.strengthClass != PasswordStrengthClass::Strong;
}

void DescribeGuessTime(double seconds, char* text, std::size_t capacity) {
  if (seconds < 0.5) {
    BoundedCopy(text, "less than a second", capacity);
    return;
  }
  for (const TimeUnit& unit : TimeUnits) {
    const double count = std::round(seconds / unit.seconds);
    if (count < unit.limit) {
      BoundedFormatUnsigned(text, capacity, "about %u ", static_cast<std::uint32_t>(count));
      BoundedAppend(text, count == 1.0 ? unit.one : unit.many, capacity);
      return;
    }
  }
  BoundedCopy(text, "centuries", capacity);
}

void DescribePasswordStrength(const PasswordStrength& strength, char* text, std::size_t capacity) {
  BoundedCopy(text, "", capacity);
  if (!strength.estimated) {
    return;
  }
  char time[StrengthTextCapacity];
  DescribeGuessTime(strength.secondsOnOneCard, time, sizeof time);
  BoundedCopy(text, ClassNames[static_cast<int>(strength.strengthClass)], capacity);
  BoundedAppend(text, " Password: ", capacity);
  BoundedAppend(text, time, capacity);
  BoundedAppend(text, " to guess on one graphics card", capacity);
  BoundedAppend(text, strength.strengthClass == PasswordStrengthClass::Fair ? ", far less on many." : ".", capacity);
}

void SuggestionFromBlock(const std::uint8_t block[16], SuggestedCredentials& suggestion) {
  std::size_t bit = 0;
  const auto next = [&]() {
    unsigned index = 0;
    for (int i = 0; i < 5; ++i, ++bit) {
      index = (index << 1) | ((block[bit / 8] >> (7 - bit % 8)) & 1u);
    }
    return SuggestionAlphabet[index];
  };
  std::size_t out = 0;
  for (std::size_t i = 0; i < SuggestedPasswordCharacters; ++i) {
    if (i != 0 && i % SuggestedGroupLength == 0) {
      suggestion.password[out++] = SuggestedGroupSeparator;
    }
    suggestion.password[out++] = next();
  }
  suggestion.password[out] = '\0';
  for (std::size_t i = 0; i < SuggestedPassCodeLength; ++i) {
    suggestion.passCode[i] = next();
  }
  suggestion.passCode[SuggestedPassCodeLength] = '\0';
}

bool SuggestCredentials(SuggestedCredentials& suggestion, char* failureDestination) {
  static_assert(SuggestionAlphabetSize == 32, "5 bits a character");
  static_assert((SuggestedPasswordCharacters + SuggestedPassCodeLength) * 5 <= 128, "one random value");
  static_assert(SuggestedPasswordCharacters + (SuggestedPasswordCharacters - 1) / SuggestedGroupLength ==
                    SuggestedPasswordLength,
                "the groups fill the Password");
  suggestion.password[0] = '\0';
  suggestion.passCode[0] = '\0';
  RandomSource source{};
  if (!RandomSourceOpen(source, failureDestination)) {
    return false;
  }
  std::uint8_t block[16];
  const bool drawn = DrawRandomBlock(source, block, failureDestination);
  RandomSourceClose(source);
  if (drawn) {
    SuggestionFromBlock(block, suggestion);
  }
  SecureZero(block, sizeof block);
  return drawn;
}

}  // namespace tessarine
