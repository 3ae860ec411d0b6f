#include "cli/version_text.h"

#include "app/start_core.h"

namespace tessarine::cli {

std::string VersionText() {
  std::string text = "tessarine-cli " TESSARINE_VERSION "\n";
  // Empty when the source was not a git checkout (a release tarball).
  constexpr char commit[] = TESSARINE_COMMIT;
  if (sizeof commit > 1) {
    text += std::string("built from commit ") + commit + "\n";
  }
  const CoreEngineNames engines = RunningEngineNames();
  text += std::string("SHA-256: ") + engines.sha256 + "; AES: " + engines.aes + "\n";
  return text;
}

}  // namespace tessarine::cli
