// tessarine-cli's credential reader on any bytes behind a descriptor. Byte 0 picks
// the longest line ReadFirstLine may keep (0 to 63, or the program's own 1024); the
// rest is what the descriptor holds (a memory file). ReadFirstLine keeps the first
// line without its LF or CR LF, refuses a longer one and keeps nothing then, and
// reads nothing behind the line's LF, so that a second credential on the same
// descriptor is still there. ObtainCredential, reading the same bytes as a
// Password from a descriptor, gives the line or exactly one of its messages, which
// never carry the bytes that were read.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "cli/credentials.h"
#include "cli/exit_codes.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace tessarine;
using namespace tessarine::fuzz;

// A memory file that holds the bytes, read from its start.
int DescriptorHolding(const std::string& bytes) {
  const int descriptor = memfd_create("credential", MFD_CLOEXEC);
  TESSARINE_REQUIRE(descriptor >= 0);
  TESSARINE_REQUIRE(write(descriptor, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()));
  TESSARINE_REQUIRE(lseek(descriptor, 0, SEEK_SET) == 0);
  return descriptor;
}

std::string Str(const cli::SecretText& text) { return std::string(text.Data(), text.Size()); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t maximum = data[0] >= 0xC0 ? cli::CredentialLineMaximum : (data[0] & 0x3F);
  const std::string content(reinterpret_cast<const char*>(data + 1), size - 1);

  // The model: the line is everything before the first LF; a CR right before that
  // LF belongs to the line break. A line longer than the maximum is refused as soon
  // as the byte after the maximum and one spare byte for such a CR arrives.
  const std::size_t lineFeed = content.find('\n');
  const std::string raw = content.substr(0, lineFeed);
  std::string line = raw;
  if (lineFeed != std::string::npos && !line.empty() && line.back() == '\r') line.pop_back();
  const bool tooLong = line.size() > maximum;
  std::size_t consumed = lineFeed != std::string::npos ? lineFeed + 1 : content.size();
  if (raw.size() >= maximum + 2) consumed = maximum + 2;

  {
    const int descriptor = DescriptorHolding(content);
    cli::SecretText read;
    const cli::LineRead result = cli::ReadFirstLine(descriptor, read, maximum);
    TESSARINE_REQUIRE(result == (tooLong ? cli::LineRead::TooLong : cli::LineRead::Read));
    TESSARINE_REQUIRE(Str(read) == (tooLong ? std::string() : line));
    TESSARINE_REQUIRE(lseek(descriptor, 0, SEEK_CUR) == static_cast<off_t>(consumed));
    close(descriptor);
  }

  // The same bytes as the Password from a descriptor, with the program's own maximum.
  const bool programTooLong = line.size() > cli::CredentialLineMaximum;
  const int descriptor = DescriptorHolding(content);
  cli::CredentialOption option;
  option.from = cli::CredentialFrom::Descriptor;
  option.descriptor = descriptor;
  cli::SecretText value;
  cli::CredentialFailure failure;
  const bool obtained = cli::ObtainCredential(option, cli::Credential::Password, false, value, failure);
  const std::string where = "the Password from descriptor " + std::to_string(descriptor) + " (--password-fd)";
  if (programTooLong) {
    TESSARINE_REQUIRE(!obtained && value.Empty() && failure.exitCode == cli::ExitBadInput);
    TESSARINE_REQUIRE(failure.message == where + " is longer than 1024 bytes; a Password has 8 to 22 characters");
  } else if (line.find('\0') != std::string::npos) {
    TESSARINE_REQUIRE(!obtained && value.Empty() && failure.exitCode == cli::ExitBadInput);
    TESSARINE_REQUIRE(failure.message == "the Password holds a NUL byte; it must be plain text");
  } else {
    TESSARINE_REQUIRE(obtained && Str(value) == line && failure.message.empty());
  }
  close(descriptor);
  return 0;
}
