/*
 * Reads and writes whole files in binary mode, so line breaks survive on platforms whose text mode
 * converts them.
 */
#include "tests/support/file_bytes.h"

#include <fstream>
#include <iterator>

namespace tessarine::test {

bool ReadFileBytes(const std::string& path, std::string& bytes) {
  std::ifstream file(path, std::ios::binary);
  // When the open fails, bytes keeps its previous content.
  if (!file) return false;
  bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return true;
}

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

}  // namespace tessarine::test
