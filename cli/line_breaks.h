// Line breaks between the terminal's world (LF) and the sealed text's (CR LF, as a
// multi-line box of the window holds it). The way in is the core's one rule
// (runtime/line_breaks.h), applied here to a growing text.
#pragma once

#include <cstddef>

#include "cli/secret_text.h"

namespace tessarine::cli {

// Appends text to converted with every line break (LF, CR LF, lone CR) as CR LF,
// the form the window seals. False when memory runs out.
bool ConvertToCrLf(const char* text, std::size_t length, SecretText& converted);

// Appends text to converted with every CR LF pair replaced by lineBreak; lone CRs
// and LFs stay. False when memory runs out.
bool ConvertCrLfTo(const char* text, std::size_t length, const char* lineBreak, SecretText& converted);

}  // namespace tessarine::cli
