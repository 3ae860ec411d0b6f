// The worked example of docs/format.md, computed a second time with OpenSSL's SHA-256,
// HMAC and AES and a radix-64 encoder of its own, and held against the numbers
// written in the document and against what the program itself produces.
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "armor/armored_text.h"
#include "armor/radix64.h"
#include "armor/radix64_alphabet.h"
#include "envelope/passcode_layer.h"
#include "envelope/password_layer.h"
#include "tests/support/block_rows.h"
#include "tests/support/test_support.h"

namespace tessarine {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::BytesEqual;
using test::BytesToHex;

constexpr char kText[] = "Meet me at the mill.";
constexpr char kPassword[] = "quiet lantern 42";
constexpr char kPassCode[] = "R7qz";
constexpr std::size_t kBlock = 16;
constexpr std::size_t kLineLength = 72;
constexpr std::uint32_t kArmorCapacity = 30047;

// The four fixed random values: BodyIv 00..0f, BodyKey 10..2f, HeaderIv 80..8f.
Bytes Counting(std::uint8_t first, std::size_t count) {
  Bytes bytes(count);
  for (std::size_t i = 0; i < count; ++i) {
    bytes[i] = static_cast<std::uint8_t>(first + i);
  }
  return bytes;
}
const Bytes kBodyIv = Counting(0x00, 16);
const Bytes kBodyKey = Counting(0x10, 32);
const Bytes kHeaderIv = Counting(0x80, 16);

Bytes Slice(const Bytes& bytes, std::size_t offset, std::size_t count) {
  return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
               bytes.begin() + static_cast<std::ptrdiff_t>(offset + count));
}

Bytes Concat(const Bytes& first, const Bytes& second) {
  Bytes joined = first;
  joined.insert(joined.end(), second.begin(), second.end());
  return joined;
}

// ---- The example, computed with OpenSSL ----

Bytes OpenSslSha256(const Bytes& message) {
  Bytes digest(EVP_MAX_MD_SIZE);
  unsigned int length = 0;
  EXPECT_EQ(EVP_Digest(message.data(), message.size(), digest.data(), &length, EVP_sha256(), nullptr), 1);
  digest.resize(length);
  return digest;
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherContext NewCipher(const EVP_CIPHER* cipher, const Bytes& key, const Bytes* iv, bool encrypt) {
  CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  EXPECT_EQ(EVP_CipherInit_ex(context.get(), cipher, nullptr, key.data(), iv ? iv->data() : nullptr, encrypt ? 1 : 0),
            1);
  EXPECT_EQ(EVP_CIPHER_CTX_set_padding(context.get(), 0), 1);
  return context;
}

// Feeds whole blocks through a context set up once; CBC chaining lives inside it.
Bytes CipherUpdate(EVP_CIPHER_CTX* context, const Bytes& input) {
  Bytes output(input.size() + kBlock);
  int length = 0;
  EXPECT_EQ(EVP_CipherUpdate(context, output.data(), &length, input.data(), static_cast<int>(input.size())), 1);
  output.resize(static_cast<std::size_t>(length));
  return output;
}

unsigned PassCount(std::size_t row) {
  return 1 + (row % 2 == 1 ? 1 : 0) + (row % 3 != 0 ? 2 : 0) + (row % 5 != 0 ? 3 : 0);
}

std::string EncodeRadix64Text(const Bytes& bytes, const std::string& alphabet) {
  std::string text;
  std::size_t groups = 0;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    const std::uint32_t b0 = bytes[i];
    const std::uint32_t b1 = n > 1 ? bytes[i + 1] : 0;
    const std::uint32_t b2 = n > 2 ? bytes[i + 2] : 0;
    const std::uint32_t value = (b0 << 16) | (b1 << 8) | b2;
    for (std::size_t c = 0; c < n + 1; ++c) {
      text += alphabet[(value >> (18 - 6 * c)) & 63];
    }
    if (++groups % (kLineLength / 4) == 0) {
      text += "\r\n";
    }
  }
  return text;
}

struct Example {
  std::map<std::string, Bytes> values;  // keyed as the document's tables are
  Bytes passwordRows;                   // the password-layer message, joined
  Bytes outerRows;                      // after the PassCode layer, joined
  std::string armored;
};

Example ComputeExample(const std::string& alphabet) {
  Example example;
  auto& values = example.values;
  const Bytes text(kText, kText + std::strlen(kText));
  const Bytes password(kPassword, kPassword + std::strlen(kPassword));
  const Bytes passCode(kPassCode, kPassCode + std::strlen(kPassCode));
  values["Inputs|Text|Hex"] = text;
  values["Inputs|Password|Hex"] = password;
  values["Inputs|PassCode|Hex"] = passCode;
  values["Inputs|BodyIv|Hex"] = kBodyIv;
  values["Inputs|BodyKey|Hex"] = kBodyKey;
  values["Inputs|HeaderIv|Hex"] = kHeaderIv;

  Bytes x = Concat(kHeaderIv, Bytes(16, 0));
  for (int step = 1; step <= 8192; ++step) {
    x = OpenSslSha256(Concat(x, password));
    if (step == 1) {
      values["The PasswordKey|X after 1 step|Hex"] = x;
    }
  }
  const Bytes passwordKey = x;
  values["The PasswordKey|PasswordKey (X after 8192 steps)|Hex"] = passwordKey;

  const std::string layer = "The password-layer message|";
  Bytes rows = kHeaderIv;
  values[layer + "0|Row"] = kHeaderIv;

  const Bytes keyBlock = Concat(kBodyIv, kBodyKey);
  const CipherContext keyChain = NewCipher(EVP_aes_256_cbc(), passwordKey, &kHeaderIv, true);
  const Bytes keyRows = CipherUpdate(keyChain.get(), keyBlock);
  for (std::size_t j = 0; j < 3; ++j) {
    values[layer + std::to_string(1 + j) + "|Plaintext"] = Slice(keyBlock, 16 * j, 16);
    values[layer + std::to_string(1 + j) + "|Row"] = Slice(keyRows, 16 * j, 16);
  }
  rows = Concat(rows, keyRows);

  // A short last chunk takes a NUL and then the previous ciphertext block's bytes at
  // the same positions.
  const CipherContext bodyChain = NewCipher(EVP_aes_256_cbc(), kBodyKey, &kBodyIv, true);
  Bytes previous = Slice(keyRows, 32, 16);
  Bytes body;
  std::size_t row = 4;
  for (std::size_t offset = 0; offset < text.size(); offset += kBlock, ++row) {
    const std::size_t n = std::min(kBlock, text.size() - offset);
    Bytes plain = previous;
    std::copy_n(text.begin() + static_cast<std::ptrdiff_t>(offset), n, plain.begin());
    if (n < kBlock) {
      plain[n] = 0;
    }
    previous = CipherUpdate(bodyChain.get(), plain);
    values[layer + std::to_string(row) + "|Plaintext"] = plain;
    values[layer + std::to_string(row) + "|Row"] = previous;
    body = Concat(body, previous);
  }
  rows = Concat(rows, body);

  Bytes mac(EVP_MAX_MD_SIZE);
  unsigned int macLength = 0;
  EXPECT_NE(HMAC(EVP_sha256(), kBodyKey.data(), static_cast<int>(kBodyKey.size()), body.data(), body.size(),
                 mac.data(), &macLength),
            nullptr);
  mac.resize(macLength);
  values[layer + std::to_string(row) + "|Row"] = Slice(mac, 0, 16);
  values[layer + std::to_string(row + 1) + "|Row"] = Slice(mac, 16, 16);
  rows = Concat(rows, mac);
  example.passwordRows = rows;

  Bytes keyString = Concat(Concat(passCode, password), passCode);
  std::reverse(keyString.begin(), keyString.end());
  values["The PassCode layer|Key string|Hex"] = keyString;
  Bytes key = OpenSslSha256(keyString);
  values["The PassCode layer|H, its SHA-256 digest|Hex"] = key;

  const std::string outer = "The PassCode layer|";
  const std::size_t rowCount = rows.size() / kBlock;
  for (std::size_t i = 0; i < rowCount; ++i) {
    values[outer + std::to_string(i) + "|Key for the row"] = key;
    const CipherContext ecb = NewCipher(EVP_aes_256_ecb(), key, nullptr, true);
    Bytes block = Slice(rows, kBlock * i, kBlock);
    for (unsigned pass = 0; pass < PassCount(i); ++pass) {
      block = CipherUpdate(ecb.get(), block);
    }
    values[outer + std::to_string(i) + "|Row after the PassCode layer"] = block;
    std::copy(block.begin(), block.end(), key.begin() + (i % 2 == 1 ? 0 : 16));
    example.outerRows = Concat(example.outerRows, block);
  }

  // 36 dashes with a space between each two. The period follows a short last body
  // line, and stands alone after a complete one, which already ends in CR LF.
  std::string rule = "-";
  for (int dash = 1; dash < 36; ++dash) {
    rule += " -";
  }
  rule += "\r\n";
  example.armored = rule + EncodeRadix64Text(example.outerRows, alphabet) + ".\r\n" + rule + "Tessarine 00 - 2000\r\n";
  return example;
}

// ---- The document ----

struct FormatDocument {
  std::map<std::string, Bytes> values;      // "heading|first cell|column" -> bytes
  std::map<std::string, std::string> code;  // heading -> its first fenced block
};

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) {
    return "";
  }
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::vector<std::string> SplitCells(const std::string& line) {
  std::vector<std::string> cells;
  std::string cell;
  for (std::size_t i = 1; i < line.size(); ++i) {
    if (line[i] == '|') {
      cells.push_back(Trim(cell));
      cell.clear();
    } else {
      cell += line[i];
    }
  }
  return cells;
}

// A cell of the form `hex digits in groups` gives its bytes.
bool HexCell(const std::string& cell, Bytes& bytes) {
  if (cell.size() < 3 || cell.front() != '`' || cell.back() != '`') {
    return false;
  }
  std::string digits;
  for (char c : cell.substr(1, cell.size() - 2)) {
    if (c == ' ') {
      continue;
    }
    if (!std::isxdigit(static_cast<unsigned char>(c))) {
      return false;
    }
    digits += c;
  }
  if (digits.empty() || digits.size() % 2 != 0) {
    return false;
  }
  bytes = test::HexToBytes(digits);
  return true;
}

std::string StripBackticks(const std::string& cell) {
  std::string plain;
  for (char c : cell) {
    if (c != '`') {
      plain += c;
    }
  }
  return plain;
}

FormatDocument ParseFormatDocument(const std::string& path) {
  FormatDocument document;
  std::ifstream file(path);
  EXPECT_TRUE(file) << "cannot read " << path;
  std::string line, heading, fence;
  std::vector<std::string> columns;
  bool inCode = false;
  bool tableStarted = false;
  while (std::getline(file, line)) {
    if (inCode) {
      if (line.rfind("```", 0) == 0) {
        inCode = false;
        document.code.emplace(heading, fence);
      } else {
        fence += line + "\r\n";
      }
      continue;
    }
    if (line.rfind("```", 0) == 0) {
      inCode = true;
      fence.clear();
      continue;
    }
    if (line.rfind("#", 0) == 0) {
      heading = Trim(line.substr(line.find_first_not_of('#')));
      continue;
    }
    if (line.rfind("|", 0) != 0) {
      tableStarted = false;
      continue;
    }
    const std::vector<std::string> cells = SplitCells(line);
    if (!tableStarted) {
      columns = cells;
      tableStarted = true;
      continue;
    }
    for (std::size_t c = 1; c < cells.size() && c < columns.size(); ++c) {
      Bytes bytes;
      if (HexCell(cells[c], bytes)) {
        document.values[heading + "|" + StripBackticks(cells[0]) + "|" + columns[c]] = bytes;
      }
    }
  }
  return document;
}

class FormatExampleTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    document_ = new FormatDocument(ParseFormatDocument(TESSARINE_SOURCE_DIR "/docs/format.md"));
    const auto alphabet = document_->code.find("The alphabet");
    ASSERT_NE(alphabet, document_->code.end()) << "docs/format.md shows no alphabet";
    alphabet_ = alphabet->second.substr(0, alphabet->second.find('\r'));
    example_ = new Example(ComputeExample(alphabet_));
  }
  static void TearDownTestSuite() {
    delete document_;
    delete example_;
  }
  static FormatDocument* document_;
  static Example* example_;
  static std::string alphabet_;
};

FormatDocument* FormatExampleTest::document_ = nullptr;
Example* FormatExampleTest::example_ = nullptr;
std::string FormatExampleTest::alphabet_;

TEST_F(FormatExampleTest, DocumentedAlphabetIsTheProgramsAlphabet) {
  EXPECT_EQ(alphabet_, std::string(Radix64Alphabet));
}

TEST_F(FormatExampleTest, EveryDocumentedValueMatchesOpenSsl) {
  for (const auto& [label, expected] : example_->values) {
    const auto written = document_->values.find(label);
    if (written == document_->values.end()) {
      ADD_FAILURE() << "docs/format.md lacks " << label << ": " << BytesToHex(expected);
      continue;
    }
    EXPECT_TRUE(BytesEqual(written->second, expected)) << label;
  }
  for (const auto& [label, bytes] : document_->values) {
    EXPECT_TRUE(example_->values.count(label) == 1) << "docs/format.md shows " << label << ", which is not checked";
  }
}

TEST_F(FormatExampleTest, DocumentedArmoredTextMatchesOpenSsl) {
  const auto armored = document_->code.find("The armored text of the example");
  ASSERT_NE(armored, document_->code.end()) << "docs/format.md shows no armored text; it is\n" << example_->armored;
  EXPECT_EQ(armored->second, example_->armored);
}

TEST_F(FormatExampleTest, ProgramSealsTheExampleToTheSameBytes) {
  SealRandomValues values;
  std::memcpy(values.bodyIv, kBodyIv.data(), 16);
  std::memcpy(values.bodyKeyLow, kBodyKey.data(), 16);
  std::memcpy(values.bodyKeyHigh, kBodyKey.data() + 16, 16);
  std::memcpy(values.headerIv, kHeaderIv.data(), 16);

  test::OwnedBlockTable table;
  const std::uint32_t rowCount = SealPasswordLayerWithValues(kText, table, kPassword, values);
  ASSERT_EQ(rowCount * kBlock, example_->passwordRows.size());
  EXPECT_TRUE(BytesEqual(test::JoinRows(table, rowCount), example_->passwordRows));

  char keyString[PassCodeKeyStringSize] = {};
  ApplyPassCodeLayer(table, rowCount, kPassword, kPassCode, keyString);
  const Bytes outer = test::JoinRows(table, rowCount);
  EXPECT_TRUE(BytesEqual(outer, example_->outerRows));

  std::vector<char> armored(kArmorCapacity + 1);
  BuildArmoredText(outer.data(), static_cast<std::uint32_t>(outer.size()), armored.data(), kArmorCapacity,
                   ArmorBodyLineLength);
  EXPECT_EQ(std::string(armored.data()), example_->armored);
}

TEST_F(FormatExampleTest, ProgramOpensTheDocumentedArmoredText) {
  const auto armored = document_->code.find("The armored text of the example");
  ASSERT_NE(armored, document_->code.end());
  std::vector<char> body(kArmorCapacity + 1);
  ExtractArmorBody(armored->second.c_str(), body.data(), kArmorCapacity);
  std::vector<std::uint8_t> decoded(kArmorCapacity);
  std::uint32_t decodedLength = 0;
  DecodeRadix64(body.data(), decoded.data(), &decodedLength);
  ASSERT_EQ(decodedLength % kBlock, 0u);
  decoded.resize(decodedLength);

  test::OwnedBlockTable table;
  const std::uint32_t rowCount = test::LoadRows(table, decoded);
  char keyString[PassCodeKeyStringSize] = {};
  RemovePassCodeLayer(table, rowCount, kPassword, kPassCode, keyString);
  std::vector<char> text(10016);
  ASSERT_EQ(OpenPasswordLayer(table, text.data(), kPassword, rowCount, static_cast<std::uint32_t>(text.size())), 0);
  EXPECT_STREQ(text.data(), kText);
}

}  // namespace
}  // namespace tessarine
