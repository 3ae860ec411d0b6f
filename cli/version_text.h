// What tessarine-cli --version says: one line per fact about the build, the version
// first, so that a report of a fault can name exactly what ran.
#pragma once

#include <string>

namespace tessarine::cli {

// "tessarine-cli 0.1.0", then "built from commit <40 hex digits>" when the build was
// made from a git checkout, then the engines in use ("SHA-256: portable; AES: portable",
// "SHA-256: SHA extensions; AES: AES-NI"); each line ends with LF.
std::string VersionText();

}  // namespace tessarine::cli
