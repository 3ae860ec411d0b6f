// Writes the seed corpus of every target into <folder>/<target>/: the seed messages
// sealed under the fixed random platform, with cut, altered and re-framed copies,
// texts without a frame and with LF-only line breaks. Usage: make_seed_corpus FOLDER
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "armor/armored_text.h"
#include "armor/radix64.h"
#include "armor/radix64_alphabet.h"
#include "fuzz/fuzz_input_layout.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/sealed_mutation_fuzzer.h"
#include "fuzz/seed_messages.h"

namespace {

using namespace tessarine;
using namespace tessarine::fuzz;

// Set once in main, before the first Write builds a path from it.
std::filesystem::path root;

void Write(const std::string& target, const std::string& name, const std::string& bytes) {
  const std::filesystem::path folder = root / target;
  std::filesystem::create_directories(folder);
  std::ofstream file(folder / name, std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  TESSARINE_REQUIRE(file.good());
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  // The search resumes behind the inserted text. Quoting replaces "\n" by "\n> ", which contains
  // "\n" again, so resuming at the same place would never end.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

std::string RuleLine() { return ArmorRuleLine; }
std::string Tail() { return std::string(ArmorTrailer) + ArmorNameLine; }

// Cuts by length alone, so the text must start with the rule line and end with Tail(), as a
// freshly sealed one does.
std::string BodyLines(const std::string& armored) {
  return armored.substr(RuleLine().size(), armored.size() - RuleLine().size() - Tail().size());
}

// One body character in the first body line, replaced by another alphabet character.
std::string Altered(std::string armored) {
  const std::size_t at = RuleLine().size() + 5;
  armored[at] = armored[at] == 'A' ? 'B' : 'A';
  return armored;
}

// Builds the front of an input so that SplitCredentials takes it apart again. A Password of 8
// characters gets selector 0 and one of 22 gets 14; a PassCode of 5 gets 0xf5, which reads back as
// 5.
std::string Credentials(const std::string& password, const std::string& passCode) {
  std::string prefix;
  prefix += static_cast<char>(PasswordSelectorFor(password.size()));
  prefix += static_cast<char>(passCode.size() == 4 ? PassCodeSelectorFor()
                                                   : FailingLengthSelectors + passCode.size());
  return prefix + password + passCode;
}

std::string DecodedRows(const std::string& armored) {
  std::vector<char> body(30048);
  const std::uint32_t count = ExtractArmorBody(armored.c_str(), body.data(), 30047);
  // Four characters decode to three bytes, and the extra group leaves room for an incomplete last
  // one: a count of 100 gives 78 bytes. The length that DecodeRadix64 reports then trims the
  // result.
  std::vector<std::uint8_t> decoded(3 * (count / 4 + 1));
  std::uint32_t length = 0;
  DecodeRadix64(body.data(), decoded.data(), &length);
  return std::string(decoded.begin(), decoded.begin() + length);
}

// One edit is four bytes: operation, position with its high byte first, character. Position 300
// becomes 0x01 0x2c; beyond 65535 the upper bits would be lost.
std::string Edit(EditOperation operation, std::size_t position, char ch) {
  std::string edit;
  edit += static_cast<char>(operation);
  edit += static_cast<char>(position >> 8);
  edit += static_cast<char>(position & 0xff);
  edit += ch;
  return edit;
}

// The text's length less one leads in two bytes, high byte first, so 300 characters give 0x01
// 0x2b. The text must not be empty, or the subtraction would wrap. Edits follow the text directly.
std::string SealedInput(const std::string& text, const std::string& edits) {
  const std::size_t value = text.size() - 1;
  std::string input;
  input += static_cast<char>(value >> 8);
  input += static_cast<char>(value & 0xff);
  return input + text + edits;
}

// Gives the 13 bytes that the length target reads: the command in bit 0, then three values with
// the low byte first. 10000 is 0x2710 and becomes 10 27 00 00.
std::string Lengths(bool encrypt, std::uint32_t text, std::uint32_t password, std::uint32_t passCode) {
  std::string input(1, encrypt ? '\0' : '\1');
  for (const std::uint32_t value : {text, password, passCode}) {
    for (int shift = 0; shift < 32; shift += 8) {
      input += static_cast<char>(value >> shift & 0xff);
    }
  }
  return input;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  root = argv[1];
  // Comes before anything below seals or decodes radix-64 text.
  InstallRadix64Alphabet();

  for (const SeedMessage& message : SeedMessages()) {
    const std::string armored = SealSeedMessage(message);
    const std::string lf = ReplaceAll(armored, "\r\n", "\n");
    const std::string credentials = Credentials(message.password, message.passCode);
    // Just these two messages get the edited variants; the others stop after their plain and
    // LF-only copies.
    const bool full = message.name == "five" || message.name == "lines";

    Write("decrypt_command_fuzzer", message.name, credentials + armored);
    Write("armor_fuzzer", message.name, armored);
    Write("layers_fuzzer", message.name, credentials + DecodedRows(armored));
    Write("sealed_mutation_fuzzer", message.name, SealedInput(message.text, ""));
    // The longest message contributes its four unedited inputs and nothing more.
    if (message.name == "longest") {
      continue;
    }
    Write("decrypt_command_fuzzer", message.name + "-lf", credentials + lf);
    Write("armor_fuzzer", message.name + "-lf", lf);
    if (!full) {
      continue;
    }
    const std::string body = BodyLines(armored);
    Write("decrypt_command_fuzzer", message.name + "-cut-half", credentials + armored.substr(0, armored.size() / 2));
    Write("decrypt_command_fuzzer", message.name + "-no-trailer", credentials + RuleLine() + body);
    Write("decrypt_command_fuzzer", message.name + "-body-only", credentials + body);
    Write("decrypt_command_fuzzer", message.name + "-body-only-lf", credentials + ReplaceAll(body, "\r\n", "\n"));
    Write("decrypt_command_fuzzer", message.name + "-altered", credentials + Altered(armored));
    Write("decrypt_command_fuzzer", message.name + "-leading-space", credentials + " " + armored);
    Write("decrypt_command_fuzzer", message.name + "-quoted",
          credentials + "Sent from my phone\r\n\r\n" + armored + "\r\n> earlier reply\r\n");
    // ZZZZ has the valid length of 4, so the input passes the length checks and fails, if at all,
    // in the layers behind them.
    Write("decrypt_command_fuzzer", message.name + "-wrong-passcode",
          Credentials(message.password, "ZZZZ") + armored);
    Write("decrypt_command_fuzzer", message.name + "-wrong-password",
          Credentials(message.password + "x", message.passCode) + armored);
    Write("armor_fuzzer", message.name + "-body-only", body);
    Write("armor_fuzzer", message.name + "-leading-line-break", "\r\n" + armored);
    Write("armor_fuzzer", message.name + "-dash-in-body", armored.substr(0, 100) + "-" + armored.substr(100));

    const std::string rows = DecodedRows(armored);
    std::string flipped = rows;
    // Flips one bit in byte 3 of row 4, offset 67 of the decoded rows.
    flipped[4 * 16 + 3] = static_cast<char>(flipped[4 * 16 + 3] ^ 0x10);
    Write("layers_fuzzer", message.name + "-six-rows", credentials + rows.substr(0, 6 * 16));
    Write("layers_fuzzer", message.name + "-bit-flipped", credentials + flipped);
    // With whole rows of 16 bytes, the last one keeps 11, and the target completes it with five
    // zeros.
    Write("layers_fuzzer", message.name + "-partial-row", credentials + rows.substr(0, rows.size() - 5));
    Write("layers_fuzzer", message.name + "-wrong-passcode", Credentials(message.password, "ZZZZ") + rows);

    // Edit positions count from the start of the armored text, so the rule line has to be added to
    // reach the body.
    const std::size_t bodyStart = RuleLine().size();
    Write("sealed_mutation_fuzzer", message.name + "-replace",
          SealedInput(message.text, Edit(EditOperation::Replace, bodyStart + 7, '+')));
    Write("sealed_mutation_fuzzer", message.name + "-spaces",
          SealedInput(message.text, Edit(EditOperation::Insert, bodyStart + 7, ' ') +
                                        Edit(EditOperation::InsertLineBreak, bodyStart + 30, 0)));
    // Aims at the first character behind the body, where Tail() begins.
    Write("sealed_mutation_fuzzer", message.name + "-delete-period",
          SealedInput(message.text, Edit(EditOperation::Delete, armored.size() - Tail().size(), 0)));
  }

  // Both credentials have valid lengths, so the empty pasted text is what gets refused.
  Write("decrypt_command_fuzzer", "empty", Credentials("password", "0000"));
  Write("decrypt_command_fuzzer", "prose", Credentials("password", "0000") + "Just a note, no armor at all.\r\n");
  Write("decrypt_command_fuzzer", "frame-only", Credentials("password", "0000") + RuleLine() + Tail());
  Write("decrypt_command_fuzzer", "short-password", Credentials("pass", "0000") + "AAAA");
  // Selector 0xf5 makes the split take all five PassCode characters and leave AAAA as the pasted
  // text.
  Write("decrypt_command_fuzzer", "long-passcode", Credentials("password", "12345") + "AAAA");
  Write("armor_fuzzer", "empty", "");
  Write("armor_fuzzer", "line-break", "\r\n");
  // The period stands at offset 71 here and at 70 in the next input, one character apart.
  Write("armor_fuzzer", "period-late", std::string(71, 'a') + ".xy");
  Write("armor_fuzzer", "period-early", std::string(70, 'a') + ".xy");
  Write("armor_fuzzer", "frame-only", RuleLine() + Tail());
  Write("layers_fuzzer", "empty", Credentials("password", "0000"));

  const struct {
    const char* name;
    bool encrypt;
    std::uint32_t text, password, passCode;
  } lengths[] = {
      {"encrypt-least", true, 1, 8, 4},         {"encrypt-most", true, 10000, 22, 4},
      {"encrypt-long-text", true, 10001, 8, 4}, {"encrypt-empty", true, 0, 7, 3},
      {"decrypt-most", false, 30000, 22, 4},    {"decrypt-long-text", false, 30001, 8, 4},
      {"password-short", false, 5, 7, 4},       {"password-long", true, 5, 23, 4},
      {"passcode-short", true, 5, 8, 3},        {"passcode-long", false, 5, 8, 5},
      {"largest", false, 0xffffffffu, 0xffffffffu, 0xffffffffu},
  };
  // The entries sit on and just beyond the limits: 10000 characters pass for Encrypt, 10001 do
  // not. encrypt-empty breaks all three ranges, yet its text alone is reported, because the checks
  // stop at the first failure.
  for (const auto& entry : lengths) {
    Write("input_checks_fuzzer", entry.name, Lengths(entry.encrypt, entry.text, entry.password, entry.passCode));
  }

  // The block finder: blocks inside mails and chat logs, quoted, indented, folded.
  const std::string armored = SealSeedMessage(SeedMessages().front());
  const std::string lf = ReplaceAll(armored, "\r\n", "\n");
  Write("block_finder_fuzzer", "block", armored);
  Write("block_finder_fuzzer", "block-lf", lf);
  Write("block_finder_fuzzer", "mail", "From: someone\nSubject: - - - -\n\nHere it is:\n\n" + lf + "\nBye\n");
  Write("block_finder_fuzzer", "quoted", "> " + ReplaceAll(lf, "\n", "\n> "));
  // The first line is quoted differently from those after it, so one block carries two prefixes.
  Write("block_finder_fuzzer", "nested-quotes", ">> " + ReplaceAll(armored, "\r\n", "\r\n> | ") + "\n>\n");
  Write("block_finder_fuzzer", "no-break-spaces", ReplaceAll(lf, "- ", "-\xC2\xA0"));
  // Starts with a UTF-8 byte order mark and a tab; later lines are indented by an ideographic
  // space and a plain one.
  Write("block_finder_fuzzer", "indented", "\xEF\xBB\xBF\t" + ReplaceAll(lf, "\n", "\n\xE3\x80\x80 "));
  Write("block_finder_fuzzer", "without-first-line", "Hi:\n" + lf.substr(lf.find('\n') + 1));
  // The inner call breaks the line after ten dashes; the outer one then drops the space that is
  // left before a line break.
  Write("block_finder_fuzzer", "folded", ReplaceAll(ReplaceAll(lf, "- - - - - - - - - - ", "- - - - - - - - - -\n"),
                                                     "- - \n", "- -\n"));
  Write("block_finder_fuzzer", "no-rule-line", "Just a note.\r\nNo armor.\r");
  Write("block_finder_fuzzer", "empty", "");

  // The credential reader: byte 0 picks the longest line (0xC0: the program's own).
  Write("credential_reader_fuzzer", "password-lf", "\xc0Password99\n1234\n");
  Write("credential_reader_fuzzer", "password-crlf", "\xc0Password99\r\n");
  Write("credential_reader_fuzzer", "no-line-break", "\x10Password99");
  // The digits are a separate string because a hex escape would swallow them. The maximum is 8 and
  // the line with its CR has 9 bytes, below the 10 that force a refusal, so it is read and "rest"
  // stays on the descriptor.
  Write("credential_reader_fuzzer", "at-the-maximum-crlf", std::string("\x08") + "12345678\r\nrest");
  Write("credential_reader_fuzzer", "over-the-maximum", std::string("\x08") + "123456789\n");
  // Without an LF behind it the CR belongs to the line, which is five bytes long.
  Write("credential_reader_fuzzer", "lone-cr", "\x10pass\r");
  // The explicit length carries the string past its NUL, where construction from a plain literal
  // would stop.
  Write("credential_reader_fuzzer", "nul", std::string("\xc0pass\0word\n", 12));
  // The empty line counts as read, and Password99 remains unread behind it.
  Write("credential_reader_fuzzer", "empty-line", "\xc0\nPassword99\n");
  // Refused after 1024 + 2 = 1026 bytes, which leaves 74 letters and the LF unread.
  Write("credential_reader_fuzzer", "far-too-long", "\xc0" + std::string(1100, 'x') + "\n");

  // The window's text conversions: byte 0 even, a box's UTF-16 text; odd, dialog bytes.
  const std::u16string boxText = u"Gr\u00fc\u00dfe\r\nline\u2028two\u2029\U0001F600\xd800" u"end\n\r";
  // The leading zero is built by count, since a literal "\0" would give an empty string. Each
  // UTF-16 unit supplies two bytes in the machine's own order.
  Write("qt_text_fuzzer", "box-text",
        std::string(1, '\0') + std::string(reinterpret_cast<const char*>(boxText.data()), boxText.size() * 2));
  // The literal is split before the e, which would otherwise count as another hex digit of the
  // escape.
  Write("qt_text_fuzzer", "utf8-bytes", "\x01Gr\xc3\xbc\xc3\x9f" "e\r\nline\rtwo\n\xf0\x9f\x98\x80");
  Write("qt_text_fuzzer", "ansi-bytes", "\x01Stra\xdf" "e \x80 \x81 \x9f\r\n");
  // Three sequences UTF-8 forbids: an overlong form, a surrogate, and a value above U+10FFFF.
  Write("qt_text_fuzzer", "overlong", "\x01\xc0\xaf\xed\xa0\x80\xf4\x90\x80\x80");

  // The page's glue: texts the module shows, UTF-8 and not.
  Write("page_glue_fuzzer", "utf8", "Gr\xc3\xbc\xc3\x9f" "e\r\n\xe2\x82\xac \xf0\x9f\x98\x80");
  Write("page_glue_fuzzer", "windows-1252", "Stra\xdf" "e \x80 \x81 \x8d \x9f \xa0\xff\r\n");
  Write("page_glue_fuzzer", "overlong-and-surrogate", "\xc0\xaf \xed\xa0\x80 \xf4\x90\x80\x80");
  // Ends after two bytes of a three-byte UTF-8 character.
  Write("page_glue_fuzzer", "cut-short", "abc\xe2\x82");
  return 0;
}
