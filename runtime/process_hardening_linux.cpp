#include <sys/prctl.h>
#include <sys/resource.h>

#include "runtime/process_hardening.h"

namespace tessarine {

void HardenProcess() {
  (void)prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
  const rlimit noCore = {0, 0};
  (void)setrlimit(RLIMIT_CORE, &noCore);
}

}  // namespace tessarine
