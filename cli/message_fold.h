// The window's messages, made into one line for standard error.
#pragma once

#include <string>

namespace tessarine::cli {

// Every run of CR, LF and tab becomes one space; the runs at the start and at the
// end are dropped.
std::string FoldMessage(const char* message);

}  // namespace tessarine::cli
