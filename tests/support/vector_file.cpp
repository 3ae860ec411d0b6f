/*
 * Turns a known-answer file into records in one pass. Field lines gather in a pending record,
 * which a blank line, a section header or the end of the file moves to the result. Problems are
 * reported as non-fatal test failures, so callers still get a value back, possibly an empty one.
 */
#include "tests/support/vector_file.h"

#include <fstream>

#include <gtest/gtest.h>

namespace tessarine::test {

namespace {

std::string Trim(const std::string& text) {
  const auto begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return "";
  const auto end = text.find_last_not_of(" \t\r\n");
  return text.substr(begin, end - begin + 1);
}

}  // namespace

const std::string& VectorRecord::operator[](const std::string& name) const {
  // Static, so that the reference returned for an absent field outlives the call.
  static const std::string empty;
  const auto found = fields.find(name);
  if (found == fields.end()) {
    ADD_FAILURE() << "record at line " << line << " has no field " << name;
    return empty;
  }
  return found->second;
}

std::vector<VectorRecord> ReadVectorFile(const std::string& relativePath) {
  const std::string path = std::string(TESSARINE_VECTORS_DIR) + "/" + relativePath;
  std::ifstream file(path);
  std::vector<VectorRecord> records;
  if (!file) {
    ADD_FAILURE() << "cannot open " << path;
    return records;
  }
  std::string section;
  VectorRecord current;
  std::string raw;
  int lineNumber = 0;
  auto flush = [&] {
    // A run of blank lines gets here without fields and adds no record.
    if (!current.fields.empty()) {
      records.push_back(current);
    }
    current = VectorRecord{};
  };
  while (std::getline(file, raw)) {
    ++lineNumber;
    const std::string line = Trim(raw);
    if (line.empty()) {
      flush();
      continue;
    }
    if (line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      flush();
      section = line.substr(1, line.size() - 2);
      continue;
    }
    const auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    if (current.fields.empty()) {
      current.section = section;
      current.line = lineNumber;
    }
    // Splits at the first '=', so "K = a=b" stores "a=b" under K. A name repeated within a record
    // keeps its last value.
    current.fields[Trim(line.substr(0, equals))] = Trim(line.substr(equals + 1));
  }
  flush();
  if (records.empty()) {
    ADD_FAILURE() << "no records in " << path;
  }
  return records;
}

}  // namespace tessarine::test
