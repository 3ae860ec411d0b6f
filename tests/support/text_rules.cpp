#include "tests/support/text_rules.h"

#include <cstdio>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/support/test_support.h"
#include "tests/support/vector_file.h"

namespace tessarine::test {

namespace {

constexpr char kFile[] = "text/line-breaks-and-utf8.txt";

std::string Bytes(const std::string& hex) {
  const std::vector<std::uint8_t> bytes = HexToBytes(hex);
  return std::string(bytes.begin(), bytes.end());
}

bool ParseRead(const std::string& item, Utf8Read* read) {
  const bool character = item.rfind("U+", 0) == 0;
  if (!character && item.rfind('x', 0) != 0) {
    return false;
  }
  const std::string digits = item.substr(character ? 2 : 1);
  if (digits.empty() || digits.find_first_not_of("0123456789ABCDEFabcdef") != std::string::npos) {
    return false;
  }
  *read = {character, static_cast<std::uint32_t>(std::stoul(digits, nullptr, 16))};
  return true;
}

}  // namespace

std::vector<LineBreakCase> LineBreakCases() {
  std::vector<LineBreakCase> cases;
  for (const VectorRecord& record : ReadVectorFile(kFile)) {
    if (record.section == "LINE BREAKS") {
      cases.push_back({record["Name"], Bytes(record["Text"]), Bytes(record["Normalized"])});
    }
  }
  EXPECT_FALSE(cases.empty()) << "no line-break cases in " << kFile;
  return cases;
}

std::vector<Utf8Case> Utf8Cases() {
  std::vector<Utf8Case> cases;
  for (const VectorRecord& record : ReadVectorFile(kFile)) {
    if (record.section != "UTF-8") {
      continue;
    }
    Utf8Case c{record["Name"], Bytes(record["Bytes"]), {}, true};
    std::istringstream items(record["Reads"]);
    for (std::string item; items >> item;) {
      Utf8Read read{};
      if (!ParseRead(item, &read)) {
        ADD_FAILURE() << kFile << " line " << record.line << ": cannot read " << item;
        continue;
      }
      c.reads.push_back(read);
      c.valid = c.valid && read.character;
    }
    cases.push_back(c);
  }
  EXPECT_FALSE(cases.empty()) << "no UTF-8 cases in " << kFile;
  return cases;
}

std::string ReadsText(const std::vector<Utf8Read>& reads) {
  std::string text;
  for (const Utf8Read& read : reads) {
    char item[16];
    std::snprintf(item, sizeof item, read.character ? "U+%04X" : "x%02X", static_cast<unsigned>(read.value));
    text += (text.empty() ? "" : " ") + std::string(item);
  }
  return text;
}

}  // namespace tessarine::test
