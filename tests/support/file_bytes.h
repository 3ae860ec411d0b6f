// Whole files as byte strings, for the small programs beside the tests that pass
// texts through files.
#pragma once

#include <string>

namespace tessarine::test {

// Reads the file whole, bytes unchanged; false when it cannot be opened.
bool ReadFileBytes(const std::string& path, std::string& bytes);
// Writes the bytes unchanged, replacing the file; false when that failed.
bool WriteFileBytes(const std::string& path, const std::string& bytes);

}  // namespace tessarine::test
