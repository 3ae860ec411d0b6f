// Ctrl+Enter in a large box of the main dialog presses that box's button, and Ctrl+A
// in any of its four boxes selects the whole box. The keys are caught by a message
// filter of the modal dialog's loop (the template has no accelerator table), before
// the dialog manager and the edit control see them.
#pragma once

#include <windows.h>

namespace tessarine {

// Filters the calling thread's dialog messages while it lives; the main dialog
// runs inside its lifetime.
class CommandKeyFilter {
 public:
  CommandKeyFilter();
  ~CommandKeyFilter();
  CommandKeyFilter(const CommandKeyFilter&) = delete;
  CommandKeyFilter& operator=(const CommandKeyFilter&) = delete;

 private:
  HHOOK hook_;
};

}  // namespace tessarine
