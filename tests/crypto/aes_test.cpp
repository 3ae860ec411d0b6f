#include "crypto/aes.h"

#include <cctype>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "crypto/aes256_compact.h"
#include "tests/support/test_support.h"
#include "tests/support/vector_file.h"

namespace tessarine {
namespace {

using test::BytesEqual;
using test::HexToBytes;
using test::ReadVectorFile;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kBlockBytes = 16;

// One block in place under a key of any size the engine takes; both engines run
// through the same known-answer routine.
struct AesCipherUnderTest {
  const char* name;
  std::size_t onlyKeyBytes;  // 0: every AES key size
  void (*encrypt)(const Bytes& key, std::uint8_t block[kBlockBytes]);
  void (*decrypt)(const Bytes& key, std::uint8_t block[kBlockBytes]);
};

void TableSetKey(AesContext& context, const Bytes& key) {
  ASSERT_EQ(AesSetKey(context, key.data(), static_cast<std::int32_t>(key.size() * 8)), 0);
}

// One block in place through the table engine, under a key set up for this block alone.
template <void (*Cipher)(const AesContext&, const std::uint8_t*, std::uint8_t*)>
void TableBlock(const Bytes& key, std::uint8_t block[kBlockBytes]) {
  AesContext context;
  TableSetKey(context, key);
  std::uint8_t output[kBlockBytes];
  Cipher(context, block, output);
  std::memcpy(block, output, kBlockBytes);
}

template <void (*Cipher)(CompactAes256Context&, std::uint8_t*)>
void CompactBlock(const Bytes& key, std::uint8_t block[kBlockBytes]) {
  CompactAes256Context context;
  Aes256Init(context, key.data());
  Cipher(context, block);
}

const AesCipherUnderTest kEngines[] = {
    {"table", 0, TableBlock<AesEncryptBlock>, TableBlock<AesDecryptBlock>},
    {"compact", 32, CompactBlock<Aes256EncryptEcb>, CompactBlock<Aes256DecryptEcb>},
};

void XorBlock(std::uint8_t* block, const std::uint8_t* other) {
  for (std::size_t i = 0; i < kBlockBytes; ++i) block[i] ^= other[i];
}

// ECB, or CBC when there is an IV, chained here over the engine's single blocks.
Bytes RunMode(const AesCipherUnderTest& engine, bool encrypt, const Bytes& key, const Bytes& iv, const Bytes& input) {
  Bytes output = input;
  Bytes chain = iv;
  for (std::size_t offset = 0; offset + kBlockBytes <= output.size(); offset += kBlockBytes) {
    std::uint8_t* block = output.data() + offset;
    if (encrypt) {
      if (!chain.empty()) XorBlock(block, chain.data());
      engine.encrypt(key, block);
      if (!chain.empty()) chain.assign(block, block + kBlockBytes);
    } else {
      const Bytes cipherBlock(block, block + kBlockBytes);
      engine.decrypt(key, block);
      if (!chain.empty()) {
        XorBlock(block, chain.data());
        chain = cipherBlock;
      }
    }
  }
  return output;
}

struct KnownAnswerFile {
  const char* path;
  std::size_t keyBytes;  // 0: keys of several sizes
};

// Records under [ENCRYPT] or [DECRYPT] run in that direction; any other record is
// a plaintext-ciphertext pair checked both ways.
void RunKnownAnswerFile(const AesCipherUnderTest& engine, const KnownAnswerFile& file) {
  int checked = 0;
  for (const auto& record : ReadVectorFile(file.path)) {
    SCOPED_TRACE(std::string(engine.name) + " engine, " + file.path + " line " + std::to_string(record.line));
    const Bytes key = HexToBytes(record["KEY"]);
    if (engine.onlyKeyBytes != 0 && key.size() != engine.onlyKeyBytes) continue;
    ASSERT_TRUE(file.keyBytes == 0 || key.size() == file.keyBytes) << "key of " << key.size() << " bytes";
    const Bytes iv = record.Has("IV") ? HexToBytes(record["IV"]) : Bytes{};
    const Bytes plaintext = HexToBytes(record["PLAINTEXT"]);
    const Bytes ciphertext = HexToBytes(record["CIPHERTEXT"]);
    ASSERT_EQ(plaintext.size() % kBlockBytes, 0u);
    ASSERT_EQ(plaintext.size(), ciphertext.size());
    const bool encrypt = record.section != "DECRYPT";
    const bool decrypt = record.section != "ENCRYPT";
    if (encrypt) {
      EXPECT_TRUE(BytesEqual(RunMode(engine, true, key, iv, plaintext), ciphertext));
    }
    if (decrypt) {
      EXPECT_TRUE(BytesEqual(RunMode(engine, false, key, iv, ciphertext), plaintext));
    }
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

const KnownAnswerFile kKnownAnswerFiles[] = {
    {"fips197/appendix-c.txt", 0},        {"nist-aes/ECBGFSbox128.rsp", 16},  {"nist-aes/ECBGFSbox192.rsp", 24},
    {"nist-aes/ECBGFSbox256.rsp", 32},    {"nist-aes/ECBKeySbox128.rsp", 16}, {"nist-aes/ECBKeySbox192.rsp", 24},
    {"nist-aes/ECBKeySbox256.rsp", 32},   {"nist-aes/ECBVarKey128.rsp", 16},  {"nist-aes/ECBVarKey192.rsp", 24},
    {"nist-aes/ECBVarKey256.rsp", 32},    {"nist-aes/ECBVarTxt128.rsp", 16},  {"nist-aes/ECBVarTxt192.rsp", 24},
    {"nist-aes/ECBVarTxt256.rsp", 32},    {"nist-aes/CBCMMT128.rsp", 16},     {"nist-aes/CBCMMT192.rsp", 24},
    {"nist-aes/CBCMMT256.rsp", 32},
};

void PrintTo(const KnownAnswerFile& file, std::ostream* out) { *out << file.path; }

class AesKnownAnswer : public ::testing::TestWithParam<KnownAnswerFile> {};

TEST_P(AesKnownAnswer, EveryEngineForTheKeySizeMatchesTheFile) {
  for (const auto& engine : kEngines) {
    if (engine.onlyKeyBytes != 0 && GetParam().keyBytes != 0 && GetParam().keyBytes != engine.onlyKeyBytes) continue;
    RunKnownAnswerFile(engine, GetParam());
  }
}

std::string FileTestName(const ::testing::TestParamInfo<KnownAnswerFile>& info) {
  std::string name = info.param.path;
  name = name.substr(name.find('/') + 1);
  name = name.substr(0, name.find('.'));
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Files, AesKnownAnswer, ::testing::ValuesIn(kKnownAnswerFiles), FileTestName);

// The NIST CBC files once more through the header's CBC calls, each message in one
// call and in place.
TEST(AesCbcCalls, MatchTheNistCbcFiles) {
  for (const char* path : {"nist-aes/CBCMMT128.rsp", "nist-aes/CBCMMT192.rsp", "nist-aes/CBCMMT256.rsp"}) {
    int checked = 0;
    for (const auto& record : ReadVectorFile(path)) {
      SCOPED_TRACE(std::string(path) + " line " + std::to_string(record.line));
      const Bytes key = HexToBytes(record["KEY"]);
      const Bytes iv = HexToBytes(record["IV"]);
      const bool encrypt = record.section == "ENCRYPT";
      Bytes data = HexToBytes(record[encrypt ? "PLAINTEXT" : "CIPHERTEXT"]);
      const Bytes expected = HexToBytes(record[encrypt ? "CIPHERTEXT" : "PLAINTEXT"]);
      AesContext context;
      TableSetKey(context, key);
      std::uint8_t chain[kBlockBytes];
      std::memcpy(chain, iv.data(), kBlockBytes);
      if (encrypt) {
        AesCbcEncrypt(context, chain, data.data(), data.data(), data.size() / kBlockBytes);
      } else {
        AesCbcDecrypt(context, chain, data.data(), data.data(), data.size() / kBlockBytes);
      }
      EXPECT_TRUE(BytesEqual(data, expected));
      ++checked;
    }
    EXPECT_GT(checked, 0) << path;
  }
}

Bytes ContextBytes(const AesContext& context) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&context);
  return Bytes(bytes, bytes + sizeof context);
}

// Round key r of a schedule as the 16 bytes it was made of.
Bytes RoundKeyBytes(const std::uint32_t* schedule, int r) {
  Bytes bytes;
  for (int i = 0; i < 4; ++i) {
    const std::uint32_t word = schedule[4 * r + i];
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(word >> shift));
  }
  return bytes;
}

constexpr std::int32_t kBadKeySizes[] = {0, 64, 100, 129, 255, 512, -128};

void ExpectBadSizesWriteNothing(AesContext& context) {
  const Bytes key(64, 0x3c);
  for (std::int32_t bits : kBadKeySizes) {
    SCOPED_TRACE("key size " + std::to_string(bits));
    const Bytes contextBefore = ContextBytes(context);
    EXPECT_EQ(AesSetKey(context, key.data(), bits), 1);
    EXPECT_TRUE(BytesEqual(ContextBytes(context), contextBefore));
  }
}

// Whether or not a valid key was set up before, in this context or any other.
TEST(AesSetKey, BadKeySizesLeaveTheContextAsItWas) {
  AesContext never;
  std::memset(&never, 0xa5, sizeof never);
  ExpectBadSizesWriteNothing(never);

  AesContext context;
  TableSetKey(context, test::PseudoRandomBytes(32, 11));
  ExpectBadSizesWriteNothing(context);
}

TEST(AesSetKey, DecryptionStartsFromTheLastRoundKeyAndEndsWithTheKey) {
  for (const auto& record : ReadVectorFile("fips197/appendix-c.txt")) {
    SCOPED_TRACE(record.section);
    const Bytes key = HexToBytes(record["KEY"]);
    AesContext context;
    TableSetKey(context, key);
    const int rounds = context.rounds;
    EXPECT_EQ(rounds, static_cast<int>(key.size() / 4 + 6));
    const Bytes lastRoundKey = HexToBytes(record["LASTROUNDKEY"]);
    const Bytes firstRoundKey(key.begin(), key.begin() + kBlockBytes);
    EXPECT_TRUE(BytesEqual(RoundKeyBytes(context.encryptRoundKeys, rounds), lastRoundKey));
    EXPECT_TRUE(BytesEqual(RoundKeyBytes(context.decryptRoundKeys, 0), lastRoundKey));
    EXPECT_TRUE(BytesEqual(RoundKeyBytes(context.decryptRoundKeys, rounds), firstRoundKey));
  }
}

TEST(AesBlock, InPlaceGivesTheSameAsSeparateAreas) {
  std::uint32_t seed = 100;
  for (std::size_t keyBytes : {16u, 24u, 32u}) {
    SCOPED_TRACE("key of " + std::to_string(keyBytes) + " bytes");
    AesContext context;
    TableSetKey(context, test::PseudoRandomBytes(keyBytes, ++seed));
    for (int n = 0; n < 8; ++n) {
      const Bytes input = test::PseudoRandomBytes(kBlockBytes, ++seed);
      std::uint8_t separate[kBlockBytes];
      Bytes inPlace = input;

      AesEncryptBlock(context, input.data(), separate);
      AesEncryptBlock(context, inPlace.data(), inPlace.data());
      EXPECT_TRUE(BytesEqual(inPlace.data(), separate, kBlockBytes));

      AesDecryptBlock(context, input.data(), separate);
      inPlace = input;
      AesDecryptBlock(context, inPlace.data(), inPlace.data());
      EXPECT_TRUE(BytesEqual(inPlace.data(), separate, kBlockBytes));
    }
  }
}

}  // namespace
}  // namespace tessarine
