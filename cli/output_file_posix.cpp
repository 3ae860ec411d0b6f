#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "cli/cli_platform.h"
#include "cli/output_file.h"

namespace tessarine::cli {

namespace {

constexpr mode_t OwnerOnly = S_IRUSR | S_IWUSR;

// A hidden name in the directory of path, for mkostemp to complete.
std::string TemporaryPattern(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string directory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return directory + "." + name + ".tessarine-XXXXXX";
}

// Keeps errno across the clean-up of a failed write.
bool Abandon(int descriptor, const std::string& temporary) {
  const int reason = errno;
  if (descriptor >= 0) {
    close(descriptor);
  }
  unlink(temporary.c_str());
  errno = reason;
  return false;
}

}  // namespace

bool WriteWholeFile(const char* path, const char* bytes, std::size_t count) {
  std::string temporary = TemporaryPattern(path);
  const int descriptor = mkostemp(temporary.data(), O_CLOEXEC);
  if (descriptor < 0) {
    return false;
  }
  // mkostemp makes the file for the owner alone; the mode is set all the same, as
  // the promise of the option.
  if (fchmod(descriptor, OwnerOnly) != 0 || !WriteDescriptor(descriptor, bytes, count) || fsync(descriptor) != 0) {
    return Abandon(descriptor, temporary);
  }
  if (close(descriptor) != 0) {
    return Abandon(-1, temporary);
  }
  if (rename(temporary.c_str(), path) != 0) {
    return Abandon(-1, temporary);
  }
  return true;
}

}  // namespace tessarine::cli
