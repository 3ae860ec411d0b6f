// A Password and a PassCode of Latin letters, "Kölner-Dom-Grüße-abc" (20 letters) and
// "äöüß": the Windows-1252 bytes an 8-bit Windows seals them as, and UTF-8 as a user
// types them, composed or decomposed (a letter and U+0308).
#pragma once

#include <string>

namespace tessarine::test {

inline const std::string KolnerWindows1252 = "K\xF6lner-Dom-Gr\xFC\xDF" "e-abc";
inline const std::string KolnerComposed = "K\u00F6lner-Dom-Gr\u00FC\u00DFe-abc";
inline const std::string KolnerDecomposed = "Ko\u0308lner-Dom-Gru\u0308\u00DFe-abc";
inline const std::string UmlautsWindows1252 = "\xE4\xF6\xFC\xDF";
inline const std::string UmlautsComposed = "\u00E4\u00F6\u00FC\u00DF";
inline const std::string UmlautsDecomposed = "a\u0308o\u0308u\u0308\u00DF";

}  // namespace tessarine::test
