// What the Windows program does before its dialog can be made: the common controls
// set up, the platform's dialog class queried, and a copy of it registered under the
// program's own name and icon.
#pragma once

namespace tessarine {

class Win32StartupSteps {
 public:
  virtual ~Win32StartupSteps() = default;
  virtual void InitCommonControls() = 0;
  // The platform's predefined dialog class could be queried.
  virtual bool QueryDialogClass() = 0;
  // Instance, icon and class name set, class registered.
  virtual bool RegisterDialogClass() = 0;
};

// The steps in their order: common controls, then the class queried and registered;
// false as soon as the query or the registration fails (the registration is not
// tried after a failed query).
bool PrepareDialogClass(Win32StartupSteps& steps);

}  // namespace tessarine
