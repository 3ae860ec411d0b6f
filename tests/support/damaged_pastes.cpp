#include "tests/support/damaged_pastes.h"

#include <cstddef>
#include <functional>

#include "tests/support/line_break_text.h"

namespace tessarine::test {

namespace {

const std::string Nbsp = "\xC2\xA0";
const std::string IdeographicSpace = "\xE3\x80\x80";
const std::string ZeroWidthSpace = "\xE2\x80\x8B";
const std::string SoftHyphen = "\xC2\xAD";
const std::string Bom = "\xEF\xBB\xBF";

std::string EachLine(const std::string& text, const std::function<std::string(const std::string&)>& change) {
  std::vector<std::string> lines = CrLfLines(text);
  for (std::string& line : lines) line = change(line);
  return JoinedLines(lines);
}

std::string Prefixed(const std::string& text, const std::string& prefix) {
  return EachLine(text, [&](const std::string& line) { return prefix + line; });
}

bool IsRuleLine(const std::string& line) { return line.size() > 60 && line.find_first_not_of("- ") == std::string::npos; }

std::string RuleLinesSpacedWith(const std::string& text, const std::string& space) {
  return EachLine(text, [&](const std::string& line) {
    if (!IsRuleLine(line)) return line;
    std::string spaced;
    for (char c : line) spaced += c == ' ' ? space : std::string(1, c);
    return spaced;
  });
}

// A re-wrapping mailer: the words of the whole text refilled into lines of at most
// width characters, so the rule lines' dashes share lines with their neighbours.
std::string Refilled(const std::string& text, std::size_t width) {
  std::vector<std::string> lines(1);
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t wordStart = text.find_first_not_of(" \r\n", start);
    if (wordStart == std::string::npos) break;
    std::size_t wordEnd = text.find_first_of(" \r\n", wordStart);
    if (wordEnd == std::string::npos) wordEnd = text.size();
    const std::string word = text.substr(wordStart, wordEnd - wordStart);
    if (!lines.back().empty() && lines.back().size() + 1 + word.size() > width) lines.emplace_back();
    lines.back() += (lines.back().empty() ? "" : " ") + word;
    start = wordEnd;
  }
  return JoinedLines(lines);
}

// The first body line, the one after the opening rule line, changed.
std::string AfterFirstRuleLine(const std::string& text, const std::string& inserted) {
  const std::size_t lineEnd = text.find("\r\n") + 2;
  return text.substr(0, lineEnd) + inserted + text.substr(lineEnd);
}

std::string BodyLinesEndedWith(const std::string& text, const std::string& ending) {
  return EachLine(text, [&](const std::string& line) {
    const bool body = !IsRuleLine(line) && line.find_first_of(". ") == std::string::npos;
    return body ? line + ending : line;
  });
}

std::string EveryNthCharacterOfBodyFollowedBy(const std::string& text, std::size_t n, const std::string& inserted) {
  const std::size_t bodyStart = text.find("\r\n") + 2;
  const std::size_t bodyEnd = text.find('.', bodyStart);
  std::string changed = text.substr(0, bodyStart);
  for (std::size_t at = bodyStart; at < bodyEnd; ++at) {
    changed += text[at];
    if ((at - bodyStart) % n == n - 1) changed += inserted;
  }
  return changed + text.substr(bodyEnd);
}

std::string WithoutFirstLine(const std::string& text) { return text.substr(text.find("\r\n") + 2); }

}  // namespace

std::string Folded(const std::string& text, std::size_t width, bool trimmed) {
  std::vector<std::string> pieces;
  for (const std::string& line : CrLfLines(text)) {
    for (std::size_t at = 0; at == 0 || at < line.size(); at += width) {
      std::string piece = line.substr(at, width);
      if (trimmed) piece.erase(piece.find_last_not_of(' ') + 1);
      pieces.push_back(piece);
    }
  }
  return JoinedLines(pieces);
}

std::string WithLineBreaks(const std::string& crLfText, const std::string& lineBreak) {
  std::string changed;
  for (std::size_t at = 0; at < crLfText.size(); ++at) {
    if (crLfText.compare(at, 2, "\r\n") == 0) {
      changed += lineBreak;
      ++at;
    } else {
      changed += crLfText[at];
    }
  }
  return changed;
}

std::vector<DamagedPaste> DamagedPastes(const std::string& armored) {
  std::vector<DamagedPaste> pastes = {
      {"after a greeting", "Hi, here it is:\r\n\r\n" + armored},
      {"after a greeting ending in a period", "Hi. Here it is.\r\n" + armored + "Bye.\r\n"},
      {"after one blank", " " + armored},
      {"after a blank line", "\r\n" + armored},
      {"after a UTF-8 byte-order mark", Bom + armored},
      {"indented by four blanks (a markdown code block)", Prefixed(armored, "    ")},
      {"indented by three blanks (lynx)", Prefixed(armored, "   ")},
      {"indented by a tab", Prefixed(armored, "\t")},
      {"indented by no-break spaces", Prefixed(armored, Nbsp + Nbsp)},
      {"indented by an ideographic space", Prefixed(armored, IdeographicSpace)},
      {"quoted \"> \"", Prefixed(armored, "> ")},
      {"quoted \"> > \"", Prefixed(armored, "> > ")},
      {"quoted \">>> \"", Prefixed(armored, ">>> ")},
      {"quoted \" > \"", Prefixed(armored, " > ")},
      {"quoted \">  \"", Prefixed(armored, ">  ")},
      {"quoted \"| \"", Prefixed(armored, "| ")},
      {"quoted \"> | > \"", Prefixed(armored, "> | > ")},
      {"rule lines with no-break spaces (html2text)", RuleLinesSpacedWith(armored, Nbsp)},
      {"rule lines with ideographic spaces", RuleLinesSpacedWith(armored, IdeographicSpace)},
      {"a no-break space after the first rule line", AfterFirstRuleLine(armored, Nbsp)},
      {"a zero-width space after the first rule line", AfterFirstRuleLine(armored, ZeroWidthSpace)},
      {"a form feed after the first rule line", AfterFirstRuleLine(armored, "\f")},
      {"an \"=\" after the first rule line", AfterFirstRuleLine(armored, "=")},
      {"soft-break \"=\" at the end of body lines", BodyLinesEndedWith(armored, "=")},
      {"zero-width spaces in the body", EveryNthCharacterOfBodyFollowedBy(armored, 13, ZeroWidthSpace)},
      {"soft hyphens in the body", EveryNthCharacterOfBodyFollowedBy(armored, 29, SoftHyphen)},
      {"byte-order marks in the body", EveryNthCharacterOfBodyFollowedBy(armored, 50, Bom)},
      {"refilled to 75 columns after a greeting (fmt)", Refilled("Here it is: " + armored, 75)},
      {"refilled to 40 columns", Refilled(armored, 40)},
      {"followed by an HTML part", armored + "\r\n<html><body><p>Here it is.</p><pre>- - - -</pre></body></html>\r\n"},
      {"without its first rule line", WithoutFirstLine(armored)},
      {"without its first rule line, after a greeting", "Hi, it is below:\r\n" + WithoutFirstLine(armored)},
      {"LF line breaks, quoted and indented", WithLineBreaks(Prefixed(armored, ">   "), "\n")},
      {"CR line breaks, after a greeting", WithLineBreaks("Hi:\r\n" + armored, "\r")},
  };
  for (const std::size_t width : {10, 20, 33, 50, 64, 70, 71}) {
    for (const bool trimmed : {true, false}) {
      pastes.push_back({"fold -w " + std::to_string(width) + (trimmed ? ", trailing blanks cut" : ""),
                        Folded(armored, width, trimmed)});
    }
  }
  pastes.push_back({"fold -w 37, quoted afterwards", Prefixed(Folded(armored, 37, true), "> ")});
  return pastes;
}

std::vector<DamagedPaste> SomeDamagedPastes(const std::string& armored) {
  return {
      {"after a greeting", "Hi, here it is:\r\n\r\n" + armored},
      {"quoted \"> > \" and indented", Prefixed(armored, "> >   ")},
      {"rule lines with no-break spaces, after a byte-order mark", Bom + RuleLinesSpacedWith(armored, Nbsp)},
      {"fold -w 33, trailing blanks cut", Folded(armored, 33, true)},
      {"without its first rule line", WithoutFirstLine(armored)},
  };
}

}  // namespace tessarine::test
