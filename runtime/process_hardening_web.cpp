// A page has no process of its own to harden.
#include "runtime/process_hardening.h"

namespace tessarine {

void HardenProcess() {}

}  // namespace tessarine
