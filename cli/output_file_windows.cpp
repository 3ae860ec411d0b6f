#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <string>

#include "cli/cli_platform.h"
#include "cli/output_file.h"

namespace tessarine::cli {

namespace {

constexpr int TemporaryTries = 100;

std::string DirectoryOf(const std::string& path) {
  const std::size_t separator = path.find_last_of("\\/:");
  return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

bool Abandon(int descriptor, const std::string& temporary) {
  const int reason = errno;
  if (descriptor >= 0) {
    _close(descriptor);
  }
  _unlink(temporary.c_str());
  errno = reason;
  return false;
}

}  // namespace

bool WriteWholeFile(const char* path, const char* bytes, std::size_t count) {
  const std::string directory = DirectoryOf(path);
  std::string temporary;
  int descriptor = -1;
  for (int attempt = 0; attempt < TemporaryTries && descriptor < 0; ++attempt) {
    temporary = directory + ".tessarine-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(attempt) +
                ".tmp";
    descriptor = _open(temporary.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                       _S_IREAD | _S_IWRITE);
    if (descriptor < 0 && errno != EEXIST) {
      return false;
    }
  }
  if (descriptor < 0) {
    return false;
  }
  if (!WriteDescriptor(descriptor, bytes, count) || _commit(descriptor) != 0) {
    return Abandon(descriptor, temporary);
  }
  if (_close(descriptor) != 0) {
    return Abandon(-1, temporary);
  }
  if (!MoveFileExA(temporary.c_str(), path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    errno = EACCES;
    return Abandon(-1, temporary);
  }
  return true;
}

}  // namespace tessarine::cli
