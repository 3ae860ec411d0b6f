// Line breaks of test texts: the CR LF that the commands work on, and the LF of files
// and terminals.
#pragma once

#include <string>

namespace tessarine::test {

// Every lone LF becomes CR LF; CR LF pairs and lone CRs stay.
inline std::string WithCrLf(const std::string& text) {
  std::string converted;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) converted += '\r';
    converted += text[i];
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

}  // namespace tessarine::test
