// Writing the result where -o points, the same on every system: the kind of target
// and how each kind is opened and written are the platform file's.
#include <cerrno>

#include "cli/cli_platform.h"

namespace tessarine::cli {

bool WriteOutput(const OutputTarget& target, const char* bytes, std::size_t count, bool replace) {
  switch (target.kind) {
    case OutputKind::Absent:
      return WriteWholeFile(target.path.c_str(), bytes, count, false);
    case OutputKind::Regular:
      return WriteWholeFile(target.path.c_str(), bytes, count, replace);
    case OutputKind::Directory:
      errno = EISDIR;
      return false;
    case OutputKind::Direct:
    case OutputKind::Descriptor:
      break;
  }
  const int descriptor = OpenOutputDirectly(target);
  return descriptor >= 0 && WriteAndCloseOutput(descriptor, bytes, count);
}

}  // namespace tessarine::cli
