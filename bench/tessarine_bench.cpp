// Speed of the primitives, the layers and the two commands. Every case named
// "Tessarine/..." runs this program's code; its twin "OpenSSL/..." runs the same
// work through libcrypto. scripts/bench runs every case twice, in two processes:
// on the portable engines beside OpenSSL's integer code, and on the engines the
// processor offers beside OpenSSL's own choice; then it pairs them in one table.
#include <openssl/aes.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/commands.h"
#include "armor/armored_text.h"
#include "armor/radix64.h"
#include "crypto/aes.h"
#include "crypto/aes256_compact.h"
#include "crypto/hmac_sha256.h"
#include "crypto/random_source.h"
#include "crypto/sha256.h"
#include "envelope/block_table.h"
#include "envelope/passcode_layer.h"
#include "envelope/password_layer.h"
#include "resources/control_ids.h"
#include "tests/support/memory_dialog.h"

namespace tessarine {
namespace {

// The sizes of the longest message: a 10000-byte text is 625 body blocks, 631 rows,
// and 10096 joined bytes for the armor.
constexpr std::size_t BodyBytes = 10000;
constexpr std::size_t BodyBlocks = BodyBytes / 16;
constexpr std::uint32_t LongestRowCount = 631;
constexpr std::size_t JoinedBytes = LongestRowCount * 16;
constexpr std::int32_t NoLineBreaks = 1 << 30;
constexpr const char* Password = TESSARINE_SAMPLE_PASSWORD;
constexpr const char* PassCode = TESSARINE_SAMPLE_PASSCODE;

// Fixed, patterned input: the figures do not depend on the bytes.
std::vector<std::uint8_t> Pattern(std::size_t length, std::uint8_t seed) {
  std::vector<std::uint8_t> bytes(length);
  std::uint32_t x = 0x9e3779b9u * (seed + 1u);
  for (auto& byte : bytes) {
    x = x * 1664525u + 1013904223u;
    byte = static_cast<std::uint8_t>(x >> 24);
  }
  return bytes;
}

const std::vector<std::uint8_t> Key = Pattern(32, 1);
const std::vector<std::uint8_t> Iv = Pattern(16, 2);

// --- SHA-256 ---------------------------------------------------------------------

void TessarineSha256Compress(benchmark::State& state) {
  const auto block = Pattern(64, 3);
  Sha256Context context;
  Sha256Start(context);
  for (auto _ : state) {
    Sha256Compress(context, block.data());
    benchmark::DoNotOptimize(context.state);
  }
}
BENCHMARK(TessarineSha256Compress)->Name("Tessarine/Sha256Compress");

void OpenSslSha256Transform(benchmark::State& state) {
  const auto block = Pattern(64, 3);
  SHA256_CTX context;
  SHA256_Init(&context);
  for (auto _ : state) {
    SHA256_Transform(&context, block.data());
    benchmark::DoNotOptimize(context.h);
  }
}
BENCHMARK(OpenSslSha256Transform)->Name("OpenSSL/SHA256_Transform");

void TessarineDerivePasswordKey(benchmark::State& state) {
  std::uint8_t key[32];
  for (auto _ : state) {
    DerivePasswordKey(Iv.data(), Password, key);
    benchmark::DoNotOptimize(key);
  }
}
BENCHMARK(TessarineDerivePasswordKey)->Name("Tessarine/DerivePasswordKey");

// The same 8192 one-shot digests of 32 + password bytes.
void OpenSslDerivePasswordKey(benchmark::State& state) {
  const auto* password = reinterpret_cast<const std::uint8_t*>(Password);
  const std::size_t passwordLength = std::strlen(Password);
  std::uint8_t x[32];
  for (auto _ : state) {
    std::memset(x, 0, sizeof x);
    std::memcpy(x, Iv.data(), 16);
    SHA256_CTX context;
    for (std::uint32_t i = 0; i < PasswordKeyIterations; ++i) {
      SHA256_Init(&context);
      SHA256_Update(&context, x, sizeof x);
      SHA256_Update(&context, password, passwordLength);
      SHA256_Final(x, &context);
    }
    benchmark::DoNotOptimize(x);
  }
}
BENCHMARK(OpenSslDerivePasswordKey)->Name("OpenSSL/SHA256_Init_Update_Final_x8192");

// Fed 16 bytes at a time, as the password layer feeds the body ciphertext.
void TessarineHmac(benchmark::State& state) {
  const auto data = Pattern(BodyBytes, 4);
  std::uint8_t mac[32];
  for (auto _ : state) {
    HmacSha256Context context;
    HmacSha256Start(context, Key.data(), 32);
    for (std::size_t i = 0; i < BodyBytes; i += 16) HmacSha256Update(context, data.data() + i, 16);
    HmacSha256Finish(context, mac);
    benchmark::DoNotOptimize(mac);
  }
}
BENCHMARK(TessarineHmac)->Name("Tessarine/HmacSha256_10000");

void OpenSslHmac(benchmark::State& state) {
  const auto data = Pattern(BodyBytes, 4);
  std::uint8_t mac[32];
  unsigned int macLength = 0;
  HMAC_CTX* context = HMAC_CTX_new();
  for (auto _ : state) {
    HMAC_Init_ex(context, Key.data(), 32, EVP_sha256(), nullptr);
    for (std::size_t i = 0; i < BodyBytes; i += 16) HMAC_Update(context, data.data() + i, 16);
    HMAC_Final(context, mac, &macLength);
    benchmark::DoNotOptimize(mac);
  }
  HMAC_CTX_free(context);
}
BENCHMARK(OpenSslHmac)->Name("OpenSSL/HMAC_10000");

// --- Table-driven AES ----------------------------------------------------------------

void TessarineAesSetKey(benchmark::State& state) {
  AesContext context;
  AesSetKey(context, Key.data(), 256);  // builds the process-wide tables outside the timing
  for (auto _ : state) {
    AesSetKey(context, Key.data(), 256);
    benchmark::DoNotOptimize(context);
  }
}
BENCHMARK(TessarineAesSetKey)->Name("Tessarine/AesSetKey");

void OpenSslAesSetKey(benchmark::State& state) {
  AES_KEY encryptKey;
  AES_KEY decryptKey;
  for (auto _ : state) {
    AES_set_encrypt_key(Key.data(), 256, &encryptKey);
    AES_set_decrypt_key(Key.data(), 256, &decryptKey);
    benchmark::DoNotOptimize(encryptKey);
    benchmark::DoNotOptimize(decryptKey);
  }
}
BENCHMARK(OpenSslAesSetKey)->Name("OpenSSL/AES_set_encrypt_key+decrypt_key");

// Each block is encrypted where the last one came out, so the cases measure the
// latency of one block, the way the single-block twins run.
void TessarineAesEncryptBlock(benchmark::State& state) {
  AesContext context;
  AesSetKey(context, Key.data(), 256);
  auto block = Pattern(16, 5);
  for (auto _ : state) {
    AesEncryptBlock(context, block.data(), block.data());
    benchmark::DoNotOptimize(block.data());
  }
}
BENCHMARK(TessarineAesEncryptBlock)->Name("Tessarine/AesEncryptBlock");

void TessarineAesDecryptBlock(benchmark::State& state) {
  AesContext context;
  AesSetKey(context, Key.data(), 256);
  auto block = Pattern(16, 5);
  for (auto _ : state) {
    AesDecryptBlock(context, block.data(), block.data());
    benchmark::DoNotOptimize(block.data());
  }
}
BENCHMARK(TessarineAesDecryptBlock)->Name("Tessarine/AesDecryptBlock");

void OpenSslAesEncrypt(benchmark::State& state) {
  AES_KEY key;
  AES_set_encrypt_key(Key.data(), 256, &key);
  auto block = Pattern(16, 5);
  for (auto _ : state) {
    AES_encrypt(block.data(), block.data(), &key);
    benchmark::DoNotOptimize(block.data());
  }
}
BENCHMARK(OpenSslAesEncrypt)->Name("OpenSSL/AES_encrypt");

void OpenSslAesDecrypt(benchmark::State& state) {
  AES_KEY key;
  AES_set_decrypt_key(Key.data(), 256, &key);
  auto block = Pattern(16, 5);
  for (auto _ : state) {
    AES_decrypt(block.data(), block.data(), &key);
    benchmark::DoNotOptimize(block.data());
  }
}
BENCHMARK(OpenSslAesDecrypt)->Name("OpenSSL/AES_decrypt");

// The CBC cases work on a page-aligned body and, when decrypting, write to an
// output that starts half a page off the input's position in its page. Left to the
// heap, the two blocks sometimes fell at the same place in their pages; the loads
// of one were then taken to depend on the stores just made to the other (their
// addresses agree in the low 12 bits), and a repetition took up to 1.8 times as
// long. Both sides of every pair get the same layout.
class CbcBuffers {
 public:
  static constexpr std::size_t PageSize = 4096;
  static constexpr std::size_t OutputOffset = 3 * PageSize + PageSize / 2;

  CbcBuffers() : storage_(OutputOffset + BodyBytes + PageSize) {
    const auto address = reinterpret_cast<std::uintptr_t>(storage_.data());
    input_ = storage_.data() + (PageSize - address % PageSize) % PageSize;
    const auto body = Pattern(BodyBytes, 6);
    std::memcpy(input_, body.data(), BodyBytes);
  }
  std::uint8_t* input() { return input_; }
  std::uint8_t* output() { return input_ + OutputOffset; }

 private:
  std::vector<std::uint8_t> storage_;
  std::uint8_t* input_;
};

// CBC through the header's calls, 625 blocks in one call: encrypted in place,
// decrypted from the received blocks into a separate output, as the opening layer
// decrypts from the rows.
void TessarineAesCbcEncrypt(benchmark::State& state) {
  AesContext context;
  AesSetKey(context, Key.data(), 256);
  CbcBuffers buffers;
  std::uint8_t* data = buffers.input();
  for (auto _ : state) {
    std::uint8_t chain[16];
    std::memcpy(chain, Iv.data(), 16);
    AesCbcEncrypt(context, chain, data, data, BodyBlocks);
    benchmark::DoNotOptimize(data);
  }
}
BENCHMARK(TessarineAesCbcEncrypt)->Name("Tessarine/AesCbcEncrypt_625");

void TessarineAesCbcDecrypt(benchmark::State& state) {
  AesContext context;
  AesSetKey(context, Key.data(), 256);
  CbcBuffers buffers;
  const std::uint8_t* data = buffers.input();
  std::uint8_t* out = buffers.output();
  for (auto _ : state) {
    std::uint8_t chain[16];
    std::memcpy(chain, Iv.data(), 16);
    AesCbcDecrypt(context, chain, data, out, BodyBlocks);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(TessarineAesCbcDecrypt)->Name("Tessarine/AesCbcDecrypt_625");

void OpenSslAesCbcEncrypt(benchmark::State& state) {
  AES_KEY key;
  AES_set_encrypt_key(Key.data(), 256, &key);
  CbcBuffers buffers;
  std::uint8_t* data = buffers.input();
  for (auto _ : state) {
    std::uint8_t iv[16];
    std::memcpy(iv, Iv.data(), 16);
    AES_cbc_encrypt(data, data, BodyBytes, &key, iv, AES_ENCRYPT);
    benchmark::DoNotOptimize(data);
  }
}
BENCHMARK(OpenSslAesCbcEncrypt)->Name("OpenSSL/AES_cbc_encrypt_625");

void OpenSslAesCbcDecrypt(benchmark::State& state) {
  AES_KEY key;
  AES_set_decrypt_key(Key.data(), 256, &key);
  CbcBuffers buffers;
  const std::uint8_t* data = buffers.input();
  std::uint8_t* out = buffers.output();
  for (auto _ : state) {
    std::uint8_t iv[16];
    std::memcpy(iv, Iv.data(), 16);
    AES_cbc_encrypt(data, out, BodyBytes, &key, iv, AES_DECRYPT);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(OpenSslAesCbcDecrypt)->Name("OpenSSL/AES_cbc_decrypt_625");

// OpenSSL's AES-NI code is reached through EVP only (AES_encrypt and AES_cbc_encrypt
// keep to its table code whatever the processor has): these are the hardware twins.
class EvpCipher {
 public:
  EvpCipher(const EVP_CIPHER* cipher, bool encrypt, const std::uint8_t* iv) : context_(EVP_CIPHER_CTX_new()) {
    EVP_CipherInit_ex(context_, cipher, nullptr, Key.data(), iv, encrypt ? 1 : 0);
    EVP_CIPHER_CTX_set_padding(context_, 0);
  }
  ~EvpCipher() { EVP_CIPHER_CTX_free(context_); }
  EvpCipher(const EvpCipher&) = delete;
  EvpCipher& operator=(const EvpCipher&) = delete;
  // A new chain from the IV, then the blocks.
  void Run(const std::uint8_t* iv, const std::uint8_t* input, std::uint8_t* output, int length) {
    if (iv != nullptr) EVP_CipherInit_ex(context_, nullptr, nullptr, nullptr, iv, -1);
    int written = 0;
    EVP_CipherUpdate(context_, output, &written, input, length);
  }

 private:
  EVP_CIPHER_CTX* context_;
};

void OpenSslEvpCbcEncrypt(benchmark::State& state) {
  EvpCipher cipher(EVP_aes_256_cbc(), true, Iv.data());
  CbcBuffers buffers;
  std::uint8_t* data = buffers.input();
  for (auto _ : state) {
    cipher.Run(Iv.data(), data, data, static_cast<int>(BodyBytes));
    benchmark::DoNotOptimize(data);
  }
}
BENCHMARK(OpenSslEvpCbcEncrypt)->Name("OpenSSL/EVP_aes_256_cbc_encrypt_625");

void OpenSslEvpCbcDecrypt(benchmark::State& state) {
  EvpCipher cipher(EVP_aes_256_cbc(), false, Iv.data());
  CbcBuffers buffers;
  const std::uint8_t* data = buffers.input();
  std::uint8_t* out = buffers.output();
  for (auto _ : state) {
    cipher.Run(Iv.data(), data, out, static_cast<int>(BodyBytes));
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(OpenSslEvpCbcDecrypt)->Name("OpenSSL/EVP_aes_256_cbc_decrypt_625");

// One block per call, each where the last came out, as the single-block cases run.
void OpenSslEvpEcbEncryptBlock(benchmark::State& state) {
  EvpCipher cipher(EVP_aes_256_ecb(), true, nullptr);
  auto block = Pattern(16, 5);
  for (auto _ : state) {
    cipher.Run(nullptr, block.data(), block.data(), 16);
    benchmark::DoNotOptimize(block.data());
  }
}
BENCHMARK(OpenSslEvpEcbEncryptBlock)->Name("OpenSSL/EVP_aes_256_ecb_encrypt_block");

void OpenSslEvpEcbDecryptBlock(benchmark::State& state) {
  EvpCipher cipher(EVP_aes_256_ecb(), false, nullptr);
  auto block = Pattern(16, 5);
  for (auto _ : state) {
    cipher.Run(nullptr, block.data(), block.data(), 16);
    benchmark::DoNotOptimize(block.data());
  }
}
BENCHMARK(OpenSslEvpEcbDecryptBlock)->Name("OpenSSL/EVP_aes_256_ecb_decrypt_block");

// --- Compact AES-256 -----------------------------------------------------------------

void TessarineAes256Init(benchmark::State& state) {
  CompactAes256Context context;
  for (auto _ : state) {
    Aes256Init(context, Key.data());
    benchmark::DoNotOptimize(context);
  }
}
BENCHMARK(TessarineAes256Init)->Name("Tessarine/Aes256Init");

void TessarineAes256Encrypt(benchmark::State& state) {
  CompactAes256Context context;
  Aes256Init(context, Key.data());
  auto block = Pattern(16, 5);
  for (auto _ : state) {
    Aes256EncryptEcb(context, block.data());
    benchmark::DoNotOptimize(block.data());
  }
}
BENCHMARK(TessarineAes256Encrypt)->Name("Tessarine/Aes256EncryptEcb");

void TessarineAes256Decrypt(benchmark::State& state) {
  CompactAes256Context context;
  Aes256Init(context, Key.data());
  auto block = Pattern(16, 5);
  for (auto _ : state) {
    Aes256DecryptEcb(context, block.data());
    benchmark::DoNotOptimize(block.data());
  }
}
BENCHMARK(TessarineAes256Decrypt)->Name("Tessarine/Aes256DecryptEcb");

// --- Layers ------------------------------------------------------------------------

// A block table with the longest message's rows, released when the case ends.
class LongestTable {
 public:
  LongestTable() : table_(BlockTableCreate()) {
    const auto bytes = Pattern(JoinedBytes, 7);
    for (std::uint32_t row = 0; row < LongestRowCount; ++row) std::memcpy(table_[row], bytes.data() + 16 * row, 16);
  }
  ~LongestTable() { BlockTableWipeAndFree(table_); }
  LongestTable(const LongestTable&) = delete;
  LongestTable& operator=(const LongestTable&) = delete;
  BlockTable get() const { return table_; }

 private:
  BlockTable table_;
};

void TessarineApplyPassCodeLayer(benchmark::State& state) {
  LongestTable table;
  char keyString[PassCodeKeyStringSize] = {};
  for (auto _ : state) {
    ApplyPassCodeLayer(table.get(), LongestRowCount, Password, PassCode, keyString);
    benchmark::DoNotOptimize(table.get()[LongestRowCount - 1]);
  }
}
BENCHMARK(TessarineApplyPassCodeLayer)->Name("Tessarine/ApplyPassCodeLayer_631");

void TessarineRemovePassCodeLayer(benchmark::State& state) {
  LongestTable table;
  char keyString[PassCodeKeyStringSize] = {};
  for (auto _ : state) {
    RemovePassCodeLayer(table.get(), LongestRowCount, Password, PassCode, keyString);
    benchmark::DoNotOptimize(table.get()[LongestRowCount - 1]);
  }
}
BENCHMARK(TessarineRemovePassCodeLayer)->Name("Tessarine/RemovePassCodeLayer_631");

// Every command creates all 1887 rows and wipes and releases them at its end.
void TessarineBlockTable(benchmark::State& state) {
  for (auto _ : state) {
    BlockTable table = BlockTableCreate();
    benchmark::DoNotOptimize(table);
    BlockTableWipeAndFree(table);
  }
}
BENCHMARK(TessarineBlockTable)->Name("Tessarine/BlockTableCreate+WipeAndFree");

// The four values of one seal, from the system's own generator.
void TessarineDrawRandomBlocks(benchmark::State& state) {
  char failure[512] = {};
  std::uint8_t values[4][16];
  for (auto _ : state) {
    RandomSource source;
    RandomSourceOpen(source, failure);
    for (auto& value : values) DrawRandomBlock(source, value, failure);
    RandomSourceClose(source);
    benchmark::DoNotOptimize(values);
  }
}
BENCHMARK(TessarineDrawRandomBlocks)->Name("Tessarine/DrawRandomBlock_x4");

// --- Radix-64 ----------------------------------------------------------------------

// The armor's body of the longest message, with its line breaks.
void TessarineEncodeRadix64(benchmark::State& state) {
  const auto bytes = Pattern(JoinedBytes, 8);
  std::vector<char> text(2 * JoinedBytes);
  for (auto _ : state) {
    EncodeRadix64(bytes.data(), JoinedBytes, text.data(), ArmorBodyLineLength);
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(TessarineEncodeRadix64)->Name("Tessarine/EncodeRadix64_10096");

// The decoder sees the body as extracted from the armor: no line breaks.
void TessarineDecodeRadix64(benchmark::State& state) {
  const auto bytes = Pattern(JoinedBytes, 8);
  std::vector<char> text(2 * JoinedBytes);
  EncodeRadix64(bytes.data(), JoinedBytes, text.data(), NoLineBreaks);
  std::vector<std::uint8_t> decoded(JoinedBytes + 3);
  std::uint32_t decodedLength = 0;
  for (auto _ : state) {
    DecodeRadix64(text.data(), decoded.data(), &decodedLength);
    benchmark::DoNotOptimize(decoded.data());
  }
}
BENCHMARK(TessarineDecodeRadix64)->Name("Tessarine/DecodeRadix64_10096");

void OpenSslEncodeBlock(benchmark::State& state) {
  const auto bytes = Pattern(JoinedBytes, 8);
  std::vector<unsigned char> text(2 * JoinedBytes);
  for (auto _ : state) {
    EVP_EncodeBlock(text.data(), bytes.data(), static_cast<int>(JoinedBytes));
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(OpenSslEncodeBlock)->Name("OpenSSL/EVP_EncodeBlock_10096");

void OpenSslDecodeBlock(benchmark::State& state) {
  const auto bytes = Pattern(JoinedBytes, 8);
  std::vector<unsigned char> text(2 * JoinedBytes);
  const int textLength = EVP_EncodeBlock(text.data(), bytes.data(), static_cast<int>(JoinedBytes));
  std::vector<unsigned char> decoded(JoinedBytes + 3);
  for (auto _ : state) {
    EVP_DecodeBlock(decoded.data(), text.data(), textLength);
    benchmark::DoNotOptimize(decoded.data());
  }
}
BENCHMARK(OpenSslDecodeBlock)->Name("OpenSSL/EVP_DecodeBlock_10096");

// --- The two commands ------------------------------------------------------------------

std::string CommandText(std::size_t length) {
  std::string text(length, ' ');
  for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<char>('!' + (i * 7) % 90);
  return text;
}

void TessarineEncryptCommand(benchmark::State& state) {
  test::MemoryDialog dialog;
  dialog.Type(ID_PLAIN_TEXT, CommandText(static_cast<std::size_t>(state.range(0))));
  for (auto _ : state) {
    if (RunEncryptCommand(dialog) != CommandResult::Done) state.SkipWithError("Encrypt failed");
  }
}
BENCHMARK(TessarineEncryptCommand)->Name("Tessarine/RunEncryptCommand")->Arg(1)->Arg(1000)->Arg(10000);

void TessarineDecryptCommand(benchmark::State& state) {
  test::MemoryDialog dialog;
  dialog.Type(ID_PLAIN_TEXT, CommandText(static_cast<std::size_t>(state.range(0))));
  if (RunEncryptCommand(dialog) != CommandResult::Done) state.SkipWithError("Encrypt failed");
  for (auto _ : state) {
    if (RunDecryptCommand(dialog) != CommandResult::Done) state.SkipWithError("Decrypt failed");
  }
}
BENCHMARK(TessarineDecryptCommand)->Name("Tessarine/RunDecryptCommand")->Arg(1)->Arg(1000)->Arg(10000);

}  // namespace
}  // namespace tessarine

BENCHMARK_MAIN();
