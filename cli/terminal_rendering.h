// How an opened text is shown at a terminal: every character as it is, but control
// characters, which a terminal would obey rather than show, in the visible form that
// cat -v gives them, so that a sealed escape sequence cannot retitle, clear or
// program the terminal that shows it; and the characters that would make the text
// look like something it does not hold (bidi controls and isolates, zero-width and
// other invisible characters, line and paragraph separators, tags) as <U+202E>.
#pragma once

#include <cstddef>

#include "cli/secret_text.h"

namespace tessarine::cli {

// Appends text to shown with tabs, LFs and the CRs of CR LF pairs kept; the other C0
// controls as ^@ to ^_ (ESC is ^[), DEL as ^?, the C1 controls U+0080 to U+009F as
// M-^@ to M-^_ and a byte that begins no UTF-8 character as cat -v shows it (M-...);
// the hidden and reordering characters as <U+XXXX>; every other UTF-8 character
// unchanged. False when memory runs out.
bool AppendForTerminal(const char* text, std::size_t length, SecretText& shown);

}  // namespace tessarine::cli
