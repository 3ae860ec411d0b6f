// Access to tests/vectors/format/radix64.txt, made by make_radix64_vectors.py beside it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/vector_file.h"

namespace tessarine::test {

// The records of one section of radix64.txt ("ALPHABET", "ENCODE" or "ARMOR").
inline std::vector<VectorRecord> ReadRadix64Vectors(const std::string& section) {
  std::vector<VectorRecord> selected;
  for (const auto& record : ReadVectorFile("format/radix64.txt")) {
    if (record.section == section) {
      selected.push_back(record);
    }
  }
  EXPECT_FALSE(selected.empty()) << "no [" << section << "] records";
  return selected;
}

// The file writes every CR LF as the four characters backslash r backslash n.
inline std::string UnescapeLineBreaks(const std::string& escaped) {
  std::string text;
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    if (escaped.compare(i, 4, "\\r\\n") == 0) {
      text += "\r\n";
      i += 3;
    } else {
      text += escaped[i];
    }
  }
  return text;
}

// The armor's 64 characters in value order, as the vector file states them.
inline std::string VectorAlphabet() {
  const auto records = ReadRadix64Vectors("ALPHABET");
  return records.empty() ? std::string() : records[0]["CHARACTERS"];
}

}  // namespace tessarine::test
