// tessarine-cli's paste parser on any bytes: RebuildPastedBlock, which finds the
// armored text inside a longer paste (a mail reply, a chat log), and the line-break
// conversions on both sides of it. Each result is held against a plain model of the
// rules written here: a line ends at CR LF, a lone LF or a lone CR, quoting is '>'
// with at most one space behind each, the first line that is the rule line (spaces
// and tabs may trail its dashes) starts the block, kept as its dashes alone, and
// every line behind it is kept unquoted and ends in CR LF when it had a line break. Every output goes through SecretText, so ASan sees a byte too many.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "armor/armored_text.h"
#include "cli/line_breaks.h"
#include "cli/pasted_block.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace tessarine;
using namespace tessarine::fuzz;

struct ModelLine {
  std::string text;  // unquoted, without its line break
  bool broken;
};

std::vector<ModelLine> ModelLines(const std::string& pasted) {
  std::vector<ModelLine> lines;
  std::size_t start = 0;
  while (start < pasted.size()) {
    const std::size_t end = pasted.find_first_of("\r\n", start);
    const bool broken = end != std::string::npos;
    std::string line = pasted.substr(start, broken ? end - start : std::string::npos);
    std::size_t quote = 0;
    while (quote < line.size() && line[quote] == '>') {
      ++quote;
      if (quote < line.size() && line[quote] == ' ') ++quote;
    }
    lines.push_back({line.substr(quote), broken});
    start = !broken ? pasted.size() : end + (pasted.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

bool IsRuleLine(const std::string& line, const std::string& rule) {
  return line.compare(0, rule.size(), rule) == 0 && line.size() >= rule.size() &&
         line.find_first_not_of(" \t", rule.size()) == std::string::npos;
}

std::string Str(const cli::SecretText& text) { return std::string(text.Data(), text.Size()); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string pasted(reinterpret_cast<const char*>(data), size);
  const std::string rule(ArmorRuleLine, std::strlen(ArmorRuleLine) - 2);

  // The block inside the paste.
  std::string expected;
  bool found = false;
  for (const ModelLine& line : ModelLines(pasted)) {
    if (!found && IsRuleLine(line.text, rule)) {
      found = true;
      expected += rule + (line.broken ? "\r\n" : "");
    } else if (found) {
      expected += line.text + (line.broken ? "\r\n" : "");
    }
  }
  {
    cli::SecretText rebuilt;
    const cli::PastedBlock result = cli::RebuildPastedBlock(pasted.data(), pasted.size(), rebuilt);
    TESSARINE_REQUIRE(result == (found ? cli::PastedBlock::Found : cli::PastedBlock::NoRuleLine));
    TESSARINE_REQUIRE(Str(rebuilt) == expected);
    TESSARINE_REQUIRE(std::strlen(rebuilt.Data()) <= rebuilt.Size());
    TESSARINE_REQUIRE(rebuilt.Data()[rebuilt.Size()] == '\0');
  }

  // LF to CR LF for sealing, and CR LF back to the terminal's line break.
  std::string crLf;
  for (std::size_t i = 0; i < pasted.size(); ++i) {
    if (pasted[i] == '\n' && (i == 0 || pasted[i - 1] != '\r')) crLf += '\r';
    crLf += pasted[i];
  }
  cli::SecretText converted;
  TESSARINE_REQUIRE(cli::ConvertToCrLf(pasted.data(), pasted.size(), converted));
  TESSARINE_REQUIRE(Str(converted) == crLf);
  for (const char* lineBreak : {"\n", "\r\n"}) {
    std::string back;
    for (std::size_t i = 0; i < crLf.size(); ++i) {
      if (crLf[i] == '\r' && i + 1 < crLf.size() && crLf[i + 1] == '\n') {
        back += lineBreak;
        ++i;
      } else {
        back += crLf[i];
      }
    }
    cli::SecretText restored;
    TESSARINE_REQUIRE(cli::ConvertCrLfTo(converted.Data(), converted.Size(), lineBreak, restored));
    TESSARINE_REQUIRE(Str(restored) == back);
  }
  return 0;
}
