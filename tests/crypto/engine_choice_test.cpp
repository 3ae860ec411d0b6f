// The choice between the portable and the hardware engines, and the two paths
// against each other: the same blocks, sealed and opened either way.
#include "crypto/engine_choice.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/commands.h"
#include "crypto/aes.h"
#include "crypto/aes256_compact.h"
#include "crypto/sha256.h"
#include "resources/control_ids.h"
#include "tests/support/fake_random.h"
#include "tests/support/memory_dialog.h"
#include "tests/support/test_support.h"

namespace tessarine {
namespace {

using E = CryptoEngine;

TEST(ChooseCryptoEngines, WhatTheProcessorRunsUnlessThePortableOnesAreAskedFor) {
  struct ChoiceCase {
    const char* what;
    CryptoEngines available;  // sha256, aes
    const char* variable;
    CryptoEngines expected;
  };
  const ChoiceCase cases[] = {
      {"both, no variable", {E::Hardware, E::Hardware}, nullptr, {E::Hardware, E::Hardware}},
      {"both, portable asked for", {E::Hardware, E::Hardware}, "portable", {E::Portable, E::Portable}},
      {"both, another value", {E::Hardware, E::Hardware}, "hardware", {E::Hardware, E::Hardware}},
      {"both, an empty value", {E::Hardware, E::Hardware}, "", {E::Hardware, E::Hardware}},
      {"the value must be exact", {E::Hardware, E::Hardware}, "Portable", {E::Hardware, E::Hardware}},
      {"AES only", {E::Portable, E::Hardware}, nullptr, {E::Portable, E::Hardware}},
      {"SHA-256 only", {E::Hardware, E::Portable}, nullptr, {E::Hardware, E::Portable}},
      {"neither, portable asked for", {E::Portable, E::Portable}, "portable", {E::Portable, E::Portable}},
  };
  for (const auto& c : cases) {
    const CryptoEngines chosen = ChooseCryptoEngines(c.available, c.variable);
    EXPECT_EQ(chosen.sha256, c.expected.sha256) << c.what;
    EXPECT_EQ(chosen.aes, c.expected.aes) << c.what;
  }
}

// Which hardware engines the processor can run, and their names, as the system reports
// the instructions rather than through the program's own probe.
struct ExpectedEngines {
  bool sha256, aes;
  const char* sha256Name;
  const char* aesName;
};

#if defined(__aarch64__)
// The kernel's capability words, read from the auxiliary vector as a file: AT_HWCAP
// (16) with its SHA-2 (bit 6) and AES (bit 3) bits.
ExpectedEngines Expected() {
  std::ifstream auxv("/proc/self/auxv", std::ios::binary);
  std::uint64_t pair[2];
  while (auxv.read(reinterpret_cast<char*>(pair), sizeof pair) && pair[0] != 0) {
    if (pair[0] == 16) return {(pair[1] & (1u << 6)) != 0, (pair[1] & (1u << 3)) != 0, "ARMv8 SHA-2", "ARMv8 AES"};
  }
  ADD_FAILURE() << "no AT_HWCAP in /proc/self/auxv";
  return {false, false, "", ""};
}
#else
struct SystemFlags {
  bool ssse3, sse41, aes, sha;
};

SystemFlags ReportedFlags() {
#ifdef _WIN32
  __builtin_cpu_init();
  return {__builtin_cpu_supports("ssse3") != 0, __builtin_cpu_supports("sse4.1") != 0,
          __builtin_cpu_supports("aes") != 0, __builtin_cpu_supports("sha") != 0};
#else
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string line;
  while (std::getline(cpuinfo, line)) {
    if (line.rfind("flags", 0) != 0) continue;
    std::istringstream words(line.substr(line.find(':') + 1));
    SystemFlags flags{};
    for (std::string word; words >> word;) {
      flags.ssse3 |= word == "ssse3";
      flags.sse41 |= word == "sse4_1";
      flags.aes |= word == "aes";
      flags.sha |= word == "sha_ni";
    }
    return flags;
  }
  ADD_FAILURE() << "no flags line in /proc/cpuinfo";
  return {};
#endif
}

// The SHA engine shuffles with SSSE3 and blends with SSE4.1; the AES engines need SSSE3
// beside AES-NI.
ExpectedEngines Expected() {
  const SystemFlags flags = ReportedFlags();
  return {flags.sha && flags.ssse3 && flags.sse41, flags.aes && flags.ssse3, "SHA extensions", "AES-NI"};
}
#endif

// CTest runs this test with and without TESSARINE_CRYPTO=portable.
TEST(ActiveCryptoEngines, FollowTheProcessorAndTheVariable) {
  const char* variable = std::getenv("TESSARINE_CRYPTO");
  const bool portableAskedFor = variable != nullptr && std::strcmp(variable, "portable") == 0;
  const ExpectedEngines expected = Expected();
  const CryptoEngines active = ActiveCryptoEngines();
  EXPECT_EQ(active.sha256, !portableAskedFor && expected.sha256 ? E::Hardware : E::Portable)
      << "TESSARINE_CRYPTO=" << (variable != nullptr ? variable : "(unset)");
  EXPECT_EQ(active.aes, !portableAskedFor && expected.aes ? E::Hardware : E::Portable)
      << "TESSARINE_CRYPTO=" << (variable != nullptr ? variable : "(unset)");
  const CryptoEngines available = AvailableCryptoEngines();
  EXPECT_EQ(available.sha256, expected.sha256 ? E::Hardware : E::Portable);
  EXPECT_EQ(available.aes, expected.aes ? E::Hardware : E::Portable);
  const CryptoEngineNames names = ActiveCryptoEngineNames();
  EXPECT_STREQ(names.sha256, active.sha256 == E::Hardware ? expected.sha256Name : "portable");
  EXPECT_STREQ(names.aes, active.aes == E::Hardware ? expected.aesName : "portable");
}

TEST(ScopedCryptoEngines, ForcesTheEnginesAndRestoresThePreviousOnes) {
  const CryptoEngines before = ActiveCryptoEngines();
  const CryptoEngines available = AvailableCryptoEngines();
  {
    ScopedCryptoEngines portable({E::Portable, E::Portable});
    EXPECT_EQ(ActiveCryptoEngines().sha256, E::Portable);
    EXPECT_EQ(ActiveCryptoEngines().aes, E::Portable);
    {
      ScopedCryptoEngines hardware({E::Hardware, E::Hardware});
      EXPECT_EQ(ActiveCryptoEngines().sha256, available.sha256);
      EXPECT_EQ(ActiveCryptoEngines().aes, available.aes);
    }
    EXPECT_EQ(ActiveCryptoEngines().sha256, E::Portable);
    EXPECT_EQ(ActiveCryptoEngines().aes, E::Portable);
  }
  EXPECT_EQ(ActiveCryptoEngines().sha256, before.sha256);
  EXPECT_EQ(ActiveCryptoEngines().aes, before.aes);
}

// Every mix of the engines this processor has: the portable ones first.
std::vector<CryptoEngines> EngineMixes() {
  const CryptoEngines available = AvailableCryptoEngines();
  std::vector<CryptoEngines> mixes;
  for (E sha256 : {E::Portable, E::Hardware}) {
    for (E aes : {E::Portable, E::Hardware}) {
      if ((sha256 == E::Hardware && available.sha256 != E::Hardware) ||
          (aes == E::Hardware && available.aes != E::Hardware)) {
        continue;
      }
      mixes.push_back({sha256, aes});
    }
  }
  return mixes;
}

std::string MixName(const CryptoEngines& engines) {
  return std::string("SHA-256 ") + (engines.sha256 == E::Hardware ? "hardware" : "portable") + ", AES " +
         (engines.aes == E::Hardware ? "hardware" : "portable");
}

// The primitives directly, on the same inputs under every mix: the one-off state
// of each (a compression, both AES contexts, CBC runs, compact blocks and the
// working key they leave) must be the same bytes.
std::vector<std::uint8_t> PrimitiveResults(std::uint32_t seed) {
  std::vector<std::uint8_t> out;
  auto append = [&out](const void* bytes, std::size_t length) {
    const auto* b = static_cast<const std::uint8_t*>(bytes);
    out.insert(out.end(), b, b + length);
  };
  const std::vector<std::uint8_t> input = test::PseudoRandomBytes(16 * 37, seed);
  Sha256Context hash;
  Sha256Start(hash);
  Sha256Compress(hash, input.data());
  append(hash.state, sizeof hash.state);
  for (std::int32_t bits : {128, 192, 256}) {
    AesContext aes;
    std::memset(&aes, 0, sizeof aes);
    AesSetKey(aes, input.data() + 64, bits);
    append(&aes, sizeof aes);
    for (std::size_t blocks : {1u, 2u, 3u, 7u, 8u, 9u, 15u, 16u, 17u, 31u}) {
      std::uint8_t chain[16];
      std::memcpy(chain, input.data() + 100, 16);
      std::vector<std::uint8_t> data(input.begin(), input.begin() + 16 * blocks);
      AesCbcEncrypt(aes, chain, data.data(), data.data(), blocks);
      append(data.data(), data.size());
      append(chain, sizeof chain);
      AesCbcDecrypt(aes, chain, input.data(), data.data(), blocks);
      append(data.data(), data.size());
      append(chain, sizeof chain);
    }
    std::uint8_t block[16];
    AesEncryptBlock(aes, input.data() + 200, block);
    append(block, sizeof block);
    AesDecryptBlock(aes, input.data() + 200, block);
    append(block, sizeof block);
  }
  CompactAes256Context compact;
  std::memset(&compact, 0x5a, sizeof compact);
  Aes256Init(compact, input.data() + 300);
  append(&compact, sizeof compact);
  std::uint8_t block[16];
  std::memcpy(block, input.data() + 400, 16);
  Aes256EncryptEcb(compact, block);
  append(&compact, sizeof compact);
  append(block, sizeof block);
  Aes256DecryptEcb(compact, block);
  Aes256DecryptEcb(compact, block);
  append(&compact, sizeof compact);
  append(block, sizeof block);
  return out;
}

TEST(CryptoEngineMixes, GiveTheSameBytesFromEveryPrimitive) {
  const std::vector<CryptoEngines> mixes = EngineMixes();
  if (mixes.size() < 2) GTEST_SKIP() << "this processor runs the portable engines only: nothing to compare";
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    std::vector<std::uint8_t> portableResults;
    for (const CryptoEngines& mix : mixes) {
      ScopedCryptoEngines engines(mix);
      const std::vector<std::uint8_t> results = PrimitiveResults(seed);
      if (portableResults.empty()) {
        portableResults = results;
        continue;
      }
      EXPECT_TRUE(test::BytesEqual(results, portableResults)) << MixName(mix) << ", seed " << seed;
    }
  }
}

std::string CommandText(std::size_t length) {
  std::string text(length, ' ');
  for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<char>('!' + (i * 13 + length) % 90);
  return text;
}

// With the same random values, every mix seals the same armored block, and every
// mix opens the block of every other.
TEST(CryptoEngineMixes, SealTheSameBlocksAndOpenEachOthers) {
  const std::vector<CryptoEngines> mixes = EngineMixes();
  if (mixes.size() < 2) GTEST_SKIP() << "this processor runs the portable engines only: nothing to compare";
  for (std::size_t length : {1u, 15u, 16u, 17u, 127u, 128u, 129u, 1000u, 10000u}) {
    const std::string text = CommandText(length);
    std::vector<std::string> sealed;
    for (const CryptoEngines& mix : mixes) {
      ScopedCryptoEngines engines(mix);
      test::ScopedFakeRandom fake(test::FakeRandomScript{});
      test::MemoryDialog dialog;
      dialog.Type(ID_PASSWORD, "a longer Password 7");
      dialog.Type(ID_PASSCODE, "k3y!");
      dialog.Type(ID_PLAIN_TEXT, text);
      ASSERT_EQ(RunEncryptCommand(dialog), CommandResult::Done) << MixName(mix);
      sealed.push_back(dialog.Text(ID_ENCRYPTED_TEXT));
      EXPECT_EQ(sealed.back(), sealed.front()) << MixName(mix) << " against " << MixName(mixes.front())
                                               << ", " << length << " bytes";
    }
    for (std::size_t sealer = 0; sealer < mixes.size(); ++sealer) {
      for (const CryptoEngines& opener : mixes) {
        ScopedCryptoEngines engines(opener);
        test::MemoryDialog dialog;
        dialog.Type(ID_PASSWORD, "a longer Password 7");
        dialog.Type(ID_PASSCODE, "k3y!");
        dialog.Type(ID_ENCRYPTED_TEXT, sealed[sealer]);
        ASSERT_EQ(RunDecryptCommand(dialog), CommandResult::Done);
        EXPECT_EQ(dialog.Text(ID_PLAIN_TEXT), text)
            << "sealed with " << MixName(mixes[sealer]) << ", opened with " << MixName(opener) << ", " << length
            << " bytes";
      }
    }
  }
}

}  // namespace
}  // namespace tessarine
