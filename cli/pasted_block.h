// Finding an armored text inside a longer one (a mail, a chat log) and giving it
// back in the form the window would hold it.
#pragma once

#include <cstddef>

#include "cli/secret_text.h"

namespace tessarine::cli {

enum class PastedBlock { Found, NoRuleLine, OutOfMemory };

// Finds the first line that is the armor's rule line, possibly quoted ("> ", nested
// "> > " or ">>", a bare ">" on an empty quoted line) and possibly followed by spaces
// or tabs. A line ends at CR LF, at a lone LF or at a lone CR, so a text whose line
// breaks were cut to CRs, or mixed, reads as it does in the window. Appends to
// rebuilt that line without what trails its dashes, and every line after it, each
// without its quoting and with CR LF as its line break; a last line without a line
// break gets none. Nothing before the rule line is kept, so headers or words there
// cannot cut the body. NoRuleLine leaves rebuilt empty: the caller then hands the
// text to the window's own extraction as it is (a body pasted without its frame).
PastedBlock RebuildPastedBlock(const char* pasted, std::size_t length, SecretText& rebuilt);

}  // namespace tessarine::cli
