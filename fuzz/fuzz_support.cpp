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

void RequireFullCleanUp(const WipeChecker& checker, const std::size_t (&bufferSizes)[5], std::size_t pasteCopy) {
  TESSARINE_REQUIRE(checker.NothingLive());
  const std::vector<std::size_t>& sizes = checker.AllocationSizes();
  const std::size_t copies = pasteCopy != 0 ? 1 : 0;
  TESSARINE_REQUIRE(sizes.size() == 5 + 1 + BlockTableRows + copies);
  for (std::size_t i = 0; i < 5; ++i) {
    TESSARINE_REQUIRE(sizes[i] == bufferSizes[i]);
  }
  TESSARINE_REQUIRE(sizes[5] == BlockTableRows * sizeof(BlockRow));
  for (std::size_t i = 6; i < 6 + BlockTableRows; ++i) {
    TESSARINE_REQUIRE(sizes[i] == BlockRowSize);
  }
  TESSARINE_REQUIRE(copies == 0 || sizes.back() == pasteCopy);
  TESSARINE_REQUIRE(checker.WipedReleases() == 5 + BlockTableRows + copies);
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

// The unsigned 32-bit decimal at text[*at], in its shortest form; *at moves past it.
bool ReadCount(const std::string& text, std::size_t* at) {
  const std::size_t start = *at;
  while (*at < text.size() && text[*at] >= '0' && text[*at] <= '9' && *at - start < 11) {
    ++*at;
  }
  const std::string digits = text.substr(start, *at - start);
  if (digits.empty() || digits.size() > 10 || (digits.size() > 1 && digits[0] == '0')) {
    return false;
  }
  return std::strtoull(digits.c_str(), nullptr, 10) <= 0xffffffffull;
}

// Whether text is the format with each placeholder expanded: "%u", and "%%u" for
// the characters of a message that counts bytes and characters.
bool MatchesFormat(const std::string& text, const char* format) {
  std::string pattern(format);
  for (std::size_t at; (at = pattern.find("%%u")) != std::string::npos;) {
    pattern.replace(at, 3, "%u");
  }
  std::size_t read = 0;
  std::size_t piece = 0;
  for (;;) {
    const std::size_t placeholder = pattern.find("%u", piece);
    const std::string literal = pattern.substr(piece, placeholder == std::string::npos ? std::string::npos
                                                                                       : placeholder - piece);
    if (text.compare(read, literal.size(), literal) != 0) {
      return false;
    }
    read += literal.size();
    if (placeholder == std::string::npos) {
      return read == text.size();
    }
    if (!ReadCount(text, &read)) {
      return false;
    }
    piece = placeholder + 2;
  }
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
         MatchesFormat(text, encrypt ? CheckPlainTextBytesFormat : CheckEncryptedTextBytesFormat) ||
         MatchesFormat(text, CheckPasswordFormat) || MatchesFormat(text, CheckPasswordBytesFormat) ||
         MatchesFormat(text, CheckPassCodeFormat) || MatchesFormat(text, CheckPassCodeBytesFormat);
}

}  // namespace tessarine::fuzz
