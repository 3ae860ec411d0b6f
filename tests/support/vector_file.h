// Reader for the known-answer files in tests/vectors: "[SECTION]" lines, then
// records of "NAME = VALUE" lines separated by blank lines; '#' starts a comment.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace tessarine::test {

struct VectorRecord {
  std::string section;                        // the latest "[...]" header, without brackets
  std::map<std::string, std::string> fields;  // names as written, values trimmed
  int line = 0;                               // first line of the record, for messages

  const std::string& operator[](const std::string& name) const;
  bool Has(const std::string& name) const { return fields.count(name) != 0; }
};

// The records of tests/vectors/<relativePath>. A missing or empty file fails the
// calling test.
std::vector<VectorRecord> ReadVectorFile(const std::string& relativePath);

}  // namespace tessarine::test
