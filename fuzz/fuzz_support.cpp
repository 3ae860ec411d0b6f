#include "fuzz/fuzz_support.h"

#include <cstdlib>

#include "app/input_checks.h"
#include "envelope/block_table.h"

namespace tessarine::fuzz {

void WipeChecker::OnAllocate(const void* block, std::size_t size) {
  TESSARINE_REQUIRE(live_.find(block) == live_.end());
  live_[block] = size;
  allocationSizes_.push_back(size);
}

void WipeChecker::OnRelease(const void* block, std::size_t size, bool wiped) {
  const auto found = live_.find(block);
  TESSARINE_REQUIRE(found != live_.end());
  TESSARINE_REQUIRE(found->second == size);
  live_.erase(found);
  if (wiped) {
    const auto* bytes = static_cast<const std::uint8_t*>(block);
    for (std::size_t i = 0; i < size; ++i) {
      TESSARINE_REQUIRE(bytes[i] == 0x46);
    }
    ++wipedReleases_;
  } else {
    TESSARINE_REQUIRE(size == BlockTableRows * sizeof(BlockRow));
    ++unwipedReleases_;
  }
}

void RequireFullCleanUp(const WipeChecker& checker, const std::size_t (&bufferSizes)[5]) {
  TESSARINE_REQUIRE(checker.NothingLive());
  const std::vector<std::size_t>& sizes = checker.AllocationSizes();
  TESSARINE_REQUIRE(sizes.size() == 5 + 1 + BlockTableRows);
  for (std::size_t i = 0; i < 5; ++i) {
    TESSARINE_REQUIRE(sizes[i] == bufferSizes[i]);
  }
  TESSARINE_REQUIRE(sizes[5] == BlockTableRows * sizeof(BlockRow));
  for (std::size_t i = 6; i < sizes.size(); ++i) {
    TESSARINE_REQUIRE(sizes[i] == BlockRowSize);
  }
  TESSARINE_REQUIRE(checker.WipedReleases() == 5 + BlockTableRows);
  TESSARINE_REQUIRE(checker.UnwipedReleases() == 1);
}

namespace {

std::uint32_t fixedDraws = 0;

RandomAcquireResult FixedAcquire(std::uintptr_t* handle, bool) {
  *handle = 1;
  return RandomAcquireResult::Acquired;
}

bool FixedFill(std::uintptr_t, std::uint8_t bytes[32]) {
  ++fixedDraws;
  for (std::uint32_t i = 0; i < 32; ++i) {
    bytes[i] = static_cast<std::uint8_t>(fixedDraws * 31 + i);
  }
  return true;
}

void FixedRelease(std::uintptr_t) {}

const RandomPlatform fixedPlatform = {FixedAcquire, FixedFill, FixedRelease};

const RandomPlatform& RestartFixedRandom() {
  fixedDraws = 0;
  return fixedPlatform;
}

bool MatchesFormat(const std::string& text, const char* format) {
  const std::string pattern(format);
  const std::size_t placeholder = pattern.find("%u");
  const std::string prefix = pattern.substr(0, placeholder);
  const std::string suffix = pattern.substr(placeholder + 2);
  if (text.size() <= prefix.size() + suffix.size() || text.compare(0, prefix.size(), prefix) != 0 ||
      text.compare(text.size() - suffix.size(), suffix.size(), suffix) != 0) {
    return false;
  }
  const std::string digits = text.substr(prefix.size(), text.size() - prefix.size() - suffix.size());
  if (digits.size() > 10 || (digits.size() > 1 && digits[0] == '0')) {
    return false;
  }
  for (const char digit : digits) {
    if (digit < '0' || digit > '9') {
      return false;
    }
  }
  return std::strtoull(digits.c_str(), nullptr, 10) <= 0xffffffffull;
}

}  // namespace

ScopedFixedRandom::ScopedFixedRandom() : guard_(RestartFixedRandom()) {}

std::string ExpandCheckMessage(const char* format, std::uint32_t length) {
  std::string message(format);
  message.replace(message.find("%u"), 2, std::to_string(length));
  return message;
}

bool IsCheckMessage(const std::string& text, bool encrypt) {
  return MatchesFormat(text, encrypt ? CheckPlainTextFormat : CheckEncryptedTextFormat) ||
         MatchesFormat(text, CheckPasswordFormat) || MatchesFormat(text, CheckPassCodeFormat);
}

}  // namespace tessarine::fuzz
