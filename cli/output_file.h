// The result written to a file given with -o: whole or not at all. It goes to a new
// file beside the named one, readable and writable by the owner alone, which then
// takes the name in one step; until then the named file, if any, is as it was.
#pragma once

#include <cstddef>

namespace tessarine::cli {

// Writes count bytes to path as above; false on an error (errno set), and then
// neither path nor any other file has been left behind or changed.
bool WriteWholeFile(const char* path, const char* bytes, std::size_t count);

}  // namespace tessarine::cli
