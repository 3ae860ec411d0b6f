// Finding an armored text inside a longer one (a mail, a chat log) and giving it
// back in the form the window would hold it.
#pragma once

#include <cstddef>

#include "cli/secret_text.h"

namespace tessarine::cli {

enum class PastedBlock { Found, NoRuleLine, OutOfMemory };

// Finds the first line that is the armor's rule line, possibly quoted ("> ", nested
// "> > " or ">>", a bare ">" on an empty quoted line) and possibly without its CR.
// Appends to rebuilt that line and every line after it, each without its quoting and
// with CR LF as its line break; a last line without a line break gets none. Nothing
// before the rule line is kept, so headers or words there cannot cut the body.
PastedBlock RebuildPastedBlock(const char* pasted, std::size_t length, SecretText& rebuilt);

}  // namespace tessarine::cli
