// Line breaks of test texts: the CR LF that the commands work on, and the LF of files
// and terminals.
#pragma once

#include <string>
#include <vector>

namespace tessarine::test {

// Every LF, CR LF pair and lone CR becomes CR LF, as the commands see a box's text.
inline std::string WithCrLf(const std::string& text) {
  std::string converted;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    converted += text[i] == '\r' || text[i] == '\n' ? std::string("\r\n") : std::string(1, text[i]);
  }
  return converted;
}

// Every CR LF pair becomes LF; lone CRs and lone LFs stay.
inline std::string WithLf(const std::string& text) {
  std::string converted;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    converted += text[i];
  }
  return converted;
}

// The lines of a CR LF text, without their line breaks; a last line without one
// counts too.
inline std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// The lines joined again, each followed by lineBreak.
inline std::string JoinedLines(const std::vector<std::string>& lines, const std::string& lineBreak = "\r\n") {
  std::string text;
  for (const std::string& line : lines) text += line + lineBreak;
  return text;
}

}  // namespace tessarine::test
