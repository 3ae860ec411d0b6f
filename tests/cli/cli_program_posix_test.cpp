// The built tessarine-cli run as a subprocess, as a script or a terminal user runs
// it. Credentials reach it only through files, descriptors and its terminal.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <cstring>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/commands.h"
#include "app/sample_credentials.h"
#include "crypto/engine_choice.h"
#include "resources/control_ids.h"
#include "tests/cli/program_runner.h"
#include "tests/support/core_seal.h"
#include "tests/support/damaged_pastes.h"
#include "tests/support/latin_credentials.h"
#include "tests/support/line_break_text.h"
#include "tests/support/memory_dialog.h"

namespace tessarine {
namespace {

using test::DirectoryListing;
using test::KolnerComposed;
using test::KolnerDecomposed;
using test::KolnerWindows1252;
using test::ProgramResult;
using test::ProgramRun;
using test::UmlautsComposed;
using test::UmlautsDecomposed;
using test::UmlautsWindows1252;
using test::WithCrLf;
using test::WithLf;

// Both hold characters outside the armor's alphabet, so no armored text can hold
// them by chance.
// Strong enough that encrypt says nothing of it on standard error.
const std::string Password = "Tr0ub4dor&3x-Kq7wZ";
const std::string PassCode = "k9#Q";

const std::string RuleLine = "- - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - -";
const std::string NameLine = "Tessarine 00 - 2000";

enum class Sources { Files, Descriptors };
enum class Input { StandardInput, Dash, File };

class Program : public ::testing::Test {
 protected:
  // Runs the program and holds it to the rules that every run keeps: no credential
  // in its argument list, in its output, on its standard error or on its terminal,
  // and at most one line on standard error.
  ProgramResult Run(const ProgramRun& run) {
    for (const std::string& argument : run.arguments) {
      EXPECT_EQ(argument.find(Password), std::string::npos) << argument;
      EXPECT_EQ(argument.find(PassCode), std::string::npos) << argument;
    }
    ProgramResult result = test::RunProgram(run);
    for (const std::string* stream : {&result.output, &result.error, &result.terminal}) {
      EXPECT_EQ(stream->find(Password), std::string::npos) << *stream;
      EXPECT_EQ(stream->find(PassCode), std::string::npos) << *stream;
    }
    const std::size_t lineBreaks = std::count(result.error.begin(), result.error.end(), '\n');
    EXPECT_LE(lineBreaks, 1u) << result.error;
    if (!result.error.empty()) {
      EXPECT_EQ(result.error.back(), '\n') << result.error;
    }
    return result;
  }

  // A run of command on text with the credentials from the given sources.
  ProgramRun Command(const std::string& command, const std::string& text, Sources sources = Sources::Files,
                     Input input = Input::StandardInput, const std::string& password = Password,
                     const std::string& passCode = PassCode) {
    ProgramRun run;
    run.arguments = {command};
    if (sources == Sources::Files) {
      run.arguments.insert(run.arguments.end(),
                           {"--password-file", files_.Write("pw", password + "\n"), "--passcode-file",
                            files_.Write("pc", passCode + "\r\n")});
    } else {
      run.arguments.insert(run.arguments.end(), {"--password-fd", "3", "--passcode-fd=4"});
      run.descriptors = {{3, password + "\n"}, {4, passCode}};
    }
    switch (input) {
      case Input::StandardInput:
        run.input = text;
        break;
      case Input::Dash:
        run.input = text;
        run.arguments.push_back("-");
        break;
      case Input::File:
        run.arguments.push_back(files_.Write("text-" + std::to_string(++files), text));
        break;
    }
    return run;
  }

  std::string Encrypt(const std::string& text) {
    const ProgramResult result = Run(Command("encrypt", text));
    EXPECT_EQ(result.exitCode, 0) << result.error;
    return result.output;
  }

  test::TemporaryDirectory files_;
  int files = 0;
};

// The form of the armored text as the window makes it, with the given line breaks:
// LF, the Linux line break, unless CR LF is asked for.
void ExpectArmoredText(const std::string& armored, const std::string& lineBreak = "\n") {
  EXPECT_EQ(armored.rfind(RuleLine + lineBreak, 0), 0u) << armored;
  const std::string ending = "." + lineBreak + RuleLine + lineBreak + NameLine + lineBreak;
  ASSERT_GE(armored.size(), ending.size());
  EXPECT_EQ(armored.substr(armored.size() - ending.size()), ending) << armored;
  if (lineBreak == "\n") {
    EXPECT_EQ(armored.find('\r'), std::string::npos) << "a CR in an LF armored text";
  } else {
    EXPECT_EQ(WithCrLf(armored), armored) << "a line break without its CR";
  }
}

struct RoundTripCase {
  const char* what;
  std::string text;
  Sources sources;
  Input input;
};

void PrintTo(const RoundTripCase& c, std::ostream* out) { *out << c.what; }

class RoundTrip : public Program, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(RoundTrip, GivesTheTextBackWithTheLinuxLineBreaksOrWithCrLf) {
  const RoundTripCase& c = GetParam();
  const ProgramResult sealed = Run(Command("encrypt", c.text, c.sources, c.input));
  ASSERT_EQ(sealed.exitCode, 0) << sealed.error;
  EXPECT_EQ(sealed.error, "");
  ExpectArmoredText(sealed.output);

  const ProgramResult opened = Run(Command("decrypt", sealed.output, c.sources, c.input));
  EXPECT_EQ(opened.exitCode, 0) << opened.error;
  EXPECT_EQ(opened.error, "");
  EXPECT_EQ(opened.output, WithLf(WithCrLf(c.text)));

  ProgramRun crlf = Command("decrypt", sealed.output, c.sources, c.input);
  crlf.arguments.insert(crlf.arguments.begin() + 1, "--crlf");
  const ProgramResult openedCrLf = Run(crlf);
  EXPECT_EQ(openedCrLf.exitCode, 0) << openedCrLf.error;
  EXPECT_EQ(openedCrLf.output, WithCrLf(c.text));
}

INSTANTIATE_TEST_SUITE_P(Cases, RoundTrip, ::testing::Values(
    RoundTripCase{"no line break, files, standard input", "hello", Sources::Files, Input::StandardInput},
    RoundTripCase{"one line, files, a FILE", "hello\n", Sources::Files, Input::File},
    RoundTripCase{"lines and a blank one, descriptors, standard input", "two\nlines\n\nand a blank one\n",
                  Sources::Descriptors, Input::StandardInput},
    RoundTripCase{"already CR LF, descriptors, a FILE", "already\r\nCR LF\r\n", Sources::Descriptors, Input::File},
    RoundTripCase{"eight-bit text and tabs, files, \"-\"", "Gr\xC3\xBC\xC3\x9F" "e\tand\ttabs\n", Sources::Files,
                  Input::Dash},
    RoundTripCase{"exactly 10000 bytes once sealed", std::string(4998, 'a') + "\n" + std::string(4998, 'b') + "\n",
                  Sources::Files, Input::File}));

TEST_F(Program, BothCredentialsCanShareOneDescriptor) {
  const std::string armored = Encrypt("shared\n");
  ProgramRun run;
  run.arguments = {"decrypt", "--password-fd", "3", "--passcode-fd", "3"};
  run.descriptors = {{3, Password + "\n" + PassCode + "\n"}};
  run.input = armored;
  const ProgramResult result = Run(run);
  EXPECT_EQ(result.exitCode, 0) << result.error;
  EXPECT_EQ(result.output, "shared\n");
}

// The worked example of docs/format.md, computed there with another library and 8192
// derivation steps, opens in the program as it is built to ship.
TEST_F(Program, OpensTheDocumentedExampleSoItDerivesWith8192Steps) {
  const std::string document = test::ReadWholeFile(TESSARINE_FORMAT_DOCUMENT);
  const std::size_t heading = document.find("### The armored text of the example");
  ASSERT_NE(heading, std::string::npos);
  const std::size_t start = document.find("```\n", heading) + 4;
  const std::size_t end = document.find("```", start);
  ASSERT_LT(start, end);
  ProgramRun run;
  run.arguments = {"decrypt", "--password-fd", "3", "--passcode-fd", "4"};
  run.descriptors = {{3, "quiet lantern 42\n"}, {4, "R7qz\n"}};
  run.input = document.substr(start, end - start);
  const ProgramResult result = Run(run);
  EXPECT_EQ(result.exitCode, 0) << result.error;
  EXPECT_EQ(result.output, "Meet me at the mill.");
}

class WithTheWindow : public Program {
 protected:
  void SetUp() override {
    dialog_.Type(ID_PASSWORD, Password);
    dialog_.Type(ID_PASSCODE, PassCode);
  }
  test::MemoryDialog dialog_;
};

// Encrypt writes LF lines here, and CR LF lines with --crlf; the window's own
// Decrypt opens both.
TEST_F(WithTheWindow, LfAndCrLfBlocksMadeHereOpenInTheWindowWithTheirLines) {
  const std::string text = "first line\nsecond line\n\nlast, no break";
  for (const bool crlf : {false, true}) {
    SCOPED_TRACE(crlf ? "--crlf" : "LF");
    ProgramRun sealing = Command("encrypt", text);
    if (crlf) sealing.arguments.push_back("--crlf");
    const ProgramResult sealed = Run(sealing);
    ASSERT_EQ(sealed.exitCode, 0) << sealed.error;
    ExpectArmoredText(sealed.output, crlf ? "\r\n" : "\n");
    dialog_.Type(ID_PLAIN_TEXT, "");
    dialog_.Type(ID_ENCRYPTED_TEXT, sealed.output);
    ASSERT_EQ(RunDecryptCommand(dialog_), CommandResult::Done) << dialog_.Text(ID_PLAIN_TEXT);
    EXPECT_EQ(dialog_.Text(ID_PLAIN_TEXT), "first line\r\nsecond line\r\n\r\nlast, no break");
  }
}

// A lone CR is a line break here as in the window, whose box holds it as CR LF: the
// text seals to the bytes the window seals, and opens to them in either.
TEST_F(WithTheWindow, ALoneCrSealsAsTheWindowSealsIt) {
  const std::string piped = "one\rtwo\r\r\nthree\n\rend\r";
  const std::string inTheWindow = "one\r\ntwo\r\n\r\nthree\r\n\r\nend\r\n";
  const ProgramResult sealed = Run(Command("encrypt", piped));
  ASSERT_EQ(sealed.exitCode, 0) << sealed.error;
  dialog_.Type(ID_ENCRYPTED_TEXT, sealed.output);
  ASSERT_EQ(RunDecryptCommand(dialog_), CommandResult::Done) << dialog_.Text(ID_PLAIN_TEXT);
  EXPECT_EQ(dialog_.Text(ID_PLAIN_TEXT), inTheWindow);

  ProgramRun raw = Command("decrypt", sealed.output);
  raw.arguments.push_back("--raw");
  const ProgramResult opened = Run(raw);
  EXPECT_EQ(opened.exitCode, 0) << opened.error;
  EXPECT_EQ(opened.output, inTheWindow);
  const ProgramResult lf = Run(Command("decrypt", sealed.output));
  EXPECT_EQ(lf.output, "one\ntwo\n\nthree\n\nend\n");
}

TEST_F(WithTheWindow, ABlockMadeInTheWindowOpensHereByteForByte) {
  const std::string typed = "Dear Ann,\r\n\r\n\tthe key is under the mat.\r\n";
  dialog_.Type(ID_PLAIN_TEXT, typed);
  ASSERT_EQ(RunEncryptCommand(dialog_), CommandResult::Done) << dialog_.Text(ID_ENCRYPTED_TEXT);
  const std::string armored = dialog_.Text(ID_ENCRYPTED_TEXT);

  ProgramRun crlf = Command("decrypt", armored);
  crlf.arguments.push_back("--crlf");
  const ProgramResult exact = Run(crlf);
  EXPECT_EQ(exact.exitCode, 0) << exact.error;
  EXPECT_EQ(exact.output, typed);

  const ProgramResult lf = Run(Command("decrypt", armored));
  EXPECT_EQ(lf.exitCode, 0) << lf.error;
  EXPECT_EQ(lf.output, "Dear Ann,\n\n\tthe key is under the mat.\n");
}

// Shapes a block takes on its way that the window opens as they are: its line
// breaks cut to CRs (tr -d '\n'), a space or a tab behind the first rule line
// (sed '1s/\r$/ \r/'), and the body lines alone, without the frame (sed -n 2,4p).
TEST_F(WithTheWindow, EveryShapeOfABlockThatTheWindowOpensOpensHereToo) {
  // The shapes are cut from the block as the window holds it, with CR LF lines.
  const std::string armored = WithCrLf(Encrypt("Hello"));
  const std::size_t firstBreak = armored.find("\r\n");
  std::string crOnly;
  for (const char ch : armored) {
    if (ch != '\n') crOnly += ch;
  }
  std::string bodyLines = armored.substr(firstBreak + 2);
  bodyLines = bodyLines.substr(0, bodyLines.find(RuleLine));
  const struct {
    const char* what;
    std::string paste;
  } shapes[] = {
      {"CR-only line breaks", crOnly},
      {"a space behind the first rule line", armored.substr(0, firstBreak) + " " + armored.substr(firstBreak)},
      {"a tab behind the first rule line", armored.substr(0, firstBreak) + "\t" + armored.substr(firstBreak)},
      {"the body lines alone", bodyLines},
      {"the body lines alone, LF line breaks", WithLf(bodyLines)},
  };
  for (const auto& shape : shapes) {
    SCOPED_TRACE(shape.what);
    dialog_.Type(ID_ENCRYPTED_TEXT, shape.paste);
    ASSERT_EQ(RunDecryptCommand(dialog_), CommandResult::Done) << "the window opens it";
    const ProgramResult opened = Run(Command("decrypt", shape.paste));
    EXPECT_EQ(opened.exitCode, 0) << opened.error;
    EXPECT_EQ(opened.output, "Hello");
  }
}

// A text sealed from the bytes of an 8-bit Windows code page, as the Windows program
// sealed it before UTF-8 was its code page.
TEST_F(WithTheWindow, AnEightBitTextIsWrittenAsUtf8AndWithRawAsSealed) {
  const std::string ansi = "Gr\xFC\xDF" "e \x93" "caf\xE9\x94\r\n\x80 5\r\n";
  dialog_.Type(ID_PLAIN_TEXT, ansi);
  ASSERT_EQ(RunEncryptCommand(dialog_), CommandResult::Done);
  const std::string armored = dialog_.Text(ID_ENCRYPTED_TEXT);

  const ProgramResult utf8 = Run(Command("decrypt", armored));
  EXPECT_EQ(utf8.exitCode, 0) << utf8.error;
  EXPECT_EQ(utf8.output, "Gr\u00FC\u00DFe \u201Ccaf\u00E9\u201D\n\u20AC 5\n");

  ProgramRun crlf = Command("decrypt", armored);
  crlf.arguments.push_back("--crlf");
  EXPECT_EQ(Run(crlf).output, "Gr\u00FC\u00DFe \u201Ccaf\u00E9\u201D\r\n\u20AC 5\r\n");

  ProgramRun raw = Command("decrypt", armored);
  raw.arguments.push_back("--raw");
  const ProgramResult exact = Run(raw);
  EXPECT_EQ(exact.exitCode, 0) << exact.error;
  EXPECT_EQ(exact.output, ansi);

  // A UTF-8 text is written as it is, and --raw keeps its CR LF.
  const std::string text = "K\u00F6ln \u65E5\u672C \U0001F642\n";
  const std::string sealed = Encrypt(text);
  EXPECT_EQ(Run(Command("decrypt", sealed)).output, text);
  ProgramRun rawUtf8 = Command("decrypt", sealed);
  rawUtf8.arguments.push_back("--raw");
  EXPECT_EQ(Run(rawUtf8).output, WithCrLf(text));
}

// Credentials are what the user typed: "Kölner-Dom-Grüße-abc" and "äöüß" in a file
// or at the terminal, composed or decomposed (a letter and U+0308), open what an
// 8-bit Windows sealed under their Windows-1252 bytes (written here by hand), and
// what the earlier builds sealed under UTF-8; this program seals them as the
// Windows-1252 bytes, and a CJK Password as UTF-8.
TEST_F(WithTheWindow, CredentialsTypedInUtf8OpenBlocksOfAnEightBitWindowsAndOfTheEarlierBuilds) {
  dialog_.Type(ID_PASSWORD, KolnerWindows1252);
  dialog_.Type(ID_PASSCODE, UmlautsWindows1252);
  dialog_.Type(ID_PLAIN_TEXT, "from an older Windows");
  ASSERT_EQ(RunEncryptCommand(dialog_), CommandResult::Done);
  const std::string eightBit = dialog_.Text(ID_ENCRYPTED_TEXT);
  const auto earlier = [](const std::string& name) {
    std::ifstream file(std::string(TESSARINE_VECTORS_DIR) + "/format/earlier-sealers/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  };
  const struct {
    const char* what;
    std::string armored;
    std::string password;
    std::string passCode;
    std::string text;
  } cases[] = {
      {"8-bit Windows, composed", eightBit, KolnerComposed, UmlautsComposed, "from an older Windows"},
      {"8-bit Windows, decomposed", eightBit, KolnerDecomposed, UmlautsDecomposed, "from an older Windows"},
      {"the earlier build's 8-bit block", earlier("windows-1252-credentials.txt"), KolnerDecomposed,
       UmlautsComposed, "Gr\u00FC\u00DFe aus K\u00F6ln"},
      {"the earlier build's UTF-8 block", earlier("utf8-credentials.txt"), "P\u00E4ssw\u00F6rd \u20AC\u2026",
       "\u00E912", "Gr\u00FC\u00DFe aus K\u00F6ln"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ProgramResult opened =
        Run(Command("decrypt", c.armored, Sources::Files, Input::StandardInput, c.password, c.passCode));
    EXPECT_EQ(opened.exitCode, 0) << opened.error;
    EXPECT_EQ(opened.output, c.text);
  }
}

TEST_F(WithTheWindow, LatinCredentialsSealAsTheirWindows1252BytesAndACjkPasswordAsUtf8) {
  ProgramRun prompted;
  prompted.arguments = {"encrypt"};
  prompted.input = "typed at the terminal";
  prompted.terminalAnswers = {{"Password: ", KolnerDecomposed},
                              {"Password again: ", KolnerDecomposed},
                              {"PassCode: ", UmlautsComposed},
                              {"PassCode again: ", UmlautsComposed}};
  const ProgramResult atTerminal = Run(prompted);
  ASSERT_EQ(atTerminal.exitCode, 0) << atTerminal.error << atTerminal.terminal;

  const std::string cjkPassword = "\u65E5\u672C\u8A9E\u306E\u9375";
  const ProgramResult fromFiles = Run(
      Command("encrypt", "a CJK Password", Sources::Files, Input::StandardInput, cjkPassword, UmlautsComposed));
  ASSERT_EQ(fromFiles.exitCode, 0) << fromFiles.error;

  // Bytes that are not UTF-8 are taken as they are: the window tries only these.
  const struct {
    const ProgramResult& sealed;
    std::string password;
    std::string passCode;
    std::string text;
  } cases[] = {
      {atTerminal, KolnerWindows1252, UmlautsWindows1252, "typed at the terminal"},
      {fromFiles, cjkPassword, UmlautsWindows1252, "a CJK Password"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    dialog_.Type(ID_PASSWORD, c.password);
    dialog_.Type(ID_PASSCODE, c.passCode);
    dialog_.Type(ID_ENCRYPTED_TEXT, c.sealed.output);
    ASSERT_EQ(RunDecryptCommand(dialog_), CommandResult::Done) << dialog_.Text(ID_PLAIN_TEXT);
    EXPECT_EQ(dialog_.Text(ID_PLAIN_TEXT), c.text);
  }
}

// Each line of the text with the marker before it, the CRs gone as a mail program
// drops them.
std::string QuotedLines(const std::string& marker, const std::string& text) {
  const std::string lines = WithLf(text);
  std::string quoted;
  std::size_t start = 0;
  for (std::size_t end; (end = lines.find('\n', start)) != std::string::npos; start = end + 1) {
    quoted += marker + lines.substr(start, end - start) + "\n";
  }
  return quoted;
}

TEST_F(Program, ABlockPastedIntoAMailReplyOpens) {
  const std::string text = "Meet at noon.\nBring the papers.\n";
  const std::string armored = Encrypt(text);
  const std::string headers =
      "From: Bob <bob@example.org>\nTo: Ann <ann@example.org>\nSubject: Re: plans\n\n"
      "Thanks - here it is again.\n\nOn Monday, Ann wrote:\n";
  const std::string after = "\nSee you.\n-- \nBob\n";
  const std::string mails[] = {
      headers + QuotedLines("> ", armored) + after,
      headers + QuotedLines("> > ", armored) + "> \n>\n" + after,
      headers + QuotedLines(">> ", armored) + after,
      headers + WithLf(armored) + after,
      "Words before it, on a line of their own.\r\n" + armored,
  };
  for (const std::string& mail : mails) {
    const ProgramResult result = Run(Command("decrypt", mail));
    EXPECT_EQ(result.exitCode, 0) << result.error << "\n" << mail;
    EXPECT_EQ(result.output, text) << mail;
  }
}

// The texts of the damaged pastes: a short one and the longest the window seals,
// both with CR LF lines as the window seals them.
std::vector<std::string> DamagedPasteTexts() {
  std::string longText;
  for (int line = 0; longText.size() < 10000; ++line) {
    longText += "line " + std::to_string(line) + ": Grüße aus Köln, 日本\r\n";
  }
  longText.resize(10000);
  return {"short\r\ntext", longText};
}

TEST_F(Program, EveryDamagedPasteOpensToTheSealedText) {
  for (const std::string& text : DamagedPasteTexts()) {
    const std::string armored = test::SealedByTheCore(text, Password, PassCode);
    for (const test::DamagedPaste& damaged : test::DamagedPastes(armored)) {
      const ProgramResult result = Run(Command("decrypt", damaged.paste));
      EXPECT_EQ(result.exitCode, 0) << damaged.what << ": " << result.error;
      EXPECT_EQ(result.output, WithLf(text)) << damaged.what;
    }
  }
}

TEST_F(Program, OnlyTheFoundBlockCountsAgainstTheWindowsLimit) {
  const std::string text = "inside a long mail\r\n";
  const std::string armored = test::SealedByTheCore(text, Password, PassCode);
  const std::string before(20000, 'x');
  const std::string htmlPart = "<html><body>" + std::string(40000, 'y') + "</body></html>\n";
  const ProgramResult opened = Run(Command("decrypt", before + "\n" + armored + htmlPart));
  EXPECT_EQ(opened.exitCode, 0) << opened.error;
  EXPECT_EQ(opened.output, WithLf(text));

  // A block that is itself too long is measured as the armored text of its body: the
  // rule line (73), 29927 characters in 415 full lines of 72 with their CR LF (830),
  // the trailer (76) and the name line (21), whatever line breaks it came with.
  const std::string tooLong = RuleLine + "\n" + std::string(29927, 'A') + ".\n" + RuleLine + "\n";
  const ProgramResult refused = Run(Command("decrypt", before + tooLong + before));
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_EQ(refused.error,
            "tessarine-cli: Encrypted-Text contains 30927 Characters. Encrypted-Text must be between 1 and 30000 "
            "characters.\n");
}

struct FailureCase {
  const char* what;
  std::string command;
  std::string text;
  std::string password;
  std::string passCode;
  int exitCode;
  std::string message;  // the whole of standard error, behind "tessarine-cli: "
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.what; }

const std::string AlteredMessage =
    "The Encrypted-Text has been altered or Password or PassCode is incorrect and should not be trusted.";

class Failures : public Program, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(Failures, ExitWithTheirCodeAndOneLineAndNoOutput) {
  const FailureCase& c = GetParam();
  const ProgramResult result =
      Run(Command(c.command, c.text, Sources::Descriptors, Input::StandardInput, c.password, c.passCode));
  EXPECT_EQ(result.exitCode, c.exitCode) << result.error;
  EXPECT_EQ(result.error, "tessarine-cli: " + c.message + "\n");
  EXPECT_EQ(result.output, "");
}

INSTANTIATE_TEST_SUITE_P(Encrypt, Failures, ::testing::Values(
    FailureCase{"empty text", "encrypt", "", Password, PassCode, 2,
                "standard input is empty: there is no text to seal"},
    FailureCase{"10001 bytes once LF became CR LF", "encrypt", std::string(9999, 'a') + "\n", Password, PassCode, 2,
                "standard input holds 10001 bytes with each line break counted as CR LF, as it is sealed; a text "
                "to seal may have at most 10000"},
    FailureCase{"10000 bytes of UTF-8 and one more", "encrypt", std::string(5000, 'a') + std::string(2500, 'e') +
                                                                    "\xc3\xa9" + std::string(2499, 'b'),
                Password, PassCode, 2,
                "standard input holds 10001 bytes with each line break counted as CR LF, as it is sealed; a text "
                "to seal may have at most 10000"},
    FailureCase{"Password of 7", "encrypt", "text", "1234567", PassCode, 2,
                "Password contains 7 Characters. Password must be between 8 and 22 characters in length."},
    FailureCase{"Password of 23", "encrypt", "text", std::string(23, 'p'), PassCode, 2,
                "Password contains 23 Characters. Password must be between 8 and 22 characters in length."},
    FailureCase{"empty Password", "encrypt", "text", "", PassCode, 2,
                "Password contains 0 Characters. Password must be between 8 and 22 characters in length."},
    FailureCase{"PassCode of 3", "encrypt", "text", Password, "123", 2,
                "PassCode contains 3 Characters. PassCode must be 4 characters in length."},
    FailureCase{"PassCode of 5", "encrypt", "text", Password, "12345", 2,
                "PassCode contains 5 Characters. PassCode must be 4 characters in length."},
    FailureCase{"a NUL byte in the text", "encrypt", std::string("before\0after", 12), Password, PassCode, 2,
                "standard input holds a NUL byte (at byte 6); only a text without NUL bytes can be sealed"},
    FailureCase{"a NUL byte in the Password", "encrypt", "text", std::string("Passw\0rd99", 10), PassCode, 2,
                "the Password holds a NUL byte; it must be plain text"},
    FailureCase{"a PassCode line of 1025 bytes", "encrypt", "text", Password, std::string(1025, 'c'), 2,
                "the PassCode from descriptor 4 (--passcode-fd) is longer than 1024 bytes; a PassCode has 4 "
                "characters"}));

INSTANTIATE_TEST_SUITE_P(Decrypt, Failures, ::testing::Values(
    FailureCase{"no rule line at all", "decrypt", "just some words\nand more\n", Password, PassCode, 4,
                "standard input holds no armored text: no dashed rule line of it has a body and its period beside it"},
    FailureCase{"empty input", "decrypt", "", Password, PassCode, 2,
                "standard input is empty: there is no armored text to open"},
    FailureCase{"too short", "decrypt", RuleLine + "\nAbCdEfGh.\n" + RuleLine + "\n" + NameLine + "\n", Password,
                PassCode, 4, "The Encrypted-Text is too short."},
    // Its period lost, the block is measured as the armored text of its body.
    FailureCase{"over 30000 from the rule line on", "decrypt", RuleLine + "\n" + std::string(29927, 'A') + "\n",
                Password, PassCode, 2,
                "Encrypted-Text contains 30927 Characters. Encrypted-Text must be between 1 and 30000 characters."},
    FailureCase{"Password of 7", "decrypt", RuleLine + "\n", "1234567", PassCode, 2,
                "Password contains 7 Characters. Password must be between 8 and 22 characters in length."},
    FailureCase{"a NUL byte in the input", "decrypt", std::string("\0", 1) + RuleLine + "\n", Password, PassCode, 2,
                "standard input holds a NUL byte (at byte 0); an armored text holds none"}));

TEST_F(Program, WrongCredentialsOrAnAlteredBlockGiveOneAndNoPartOfTheText) {
  const std::string text = "the launch code is purple\n";
  const std::string armored = Encrypt(text);
  std::string altered = armored;
  const std::size_t body = RuleLine.size() + 2;
  altered[body + 5] = altered[body + 5] == 'A' ? 'B' : 'A';
  const struct {
    const char* what;
    std::string armored, password, passCode;
  } cases[] = {
      {"wrong Password", armored, "Tr0ub4dor&3y", PassCode},
      {"wrong PassCode", armored, Password, "k9#R"},
      {"altered body", altered, Password, PassCode},
  };
  for (const auto& c : cases) {
    const ProgramResult result =
        Run(Command("decrypt", c.armored, Sources::Files, Input::File, c.password, c.passCode));
    EXPECT_EQ(result.exitCode, 1) << c.what << ": " << result.error;
    EXPECT_EQ(result.error, "tessarine-cli: " + AlteredMessage + "\n") << c.what;
    EXPECT_EQ(result.output, "") << c.what;
    EXPECT_EQ(result.error.find("launch"), std::string::npos) << c.what;
  }
}

TEST_F(Program, MissingFilesDescriptorsAndTerminalAreBadInput) {
  const std::string missing = files_.Path("missing.txt");
  ProgramRun noFile = Command("encrypt", "", Sources::Files);
  noFile.arguments.push_back(missing);
  ProgramRun noPasswordFile;
  noPasswordFile.arguments = {"encrypt", "--password-file", missing, "--passcode-fd", "3"};
  noPasswordFile.input = "text";
  ProgramRun closedDescriptor;
  closedDescriptor.arguments = {"encrypt", "--password-fd", "9", "--passcode-fd", "3"};
  closedDescriptor.input = "text";
  ProgramRun noTerminal;
  noTerminal.arguments = {"encrypt"};
  noTerminal.input = "text";
  ProgramRun noTerminalForPassCode = noTerminal;
  noTerminalForPassCode.arguments = {"decrypt", "--password-fd", "3"};
  noTerminalForPassCode.descriptors = {{3, Password + "\n"}};
  noTerminalForPassCode.input = RuleLine + "\n";
  const struct {
    const ProgramRun* run;
    std::string message;
  } cases[] = {
      {&noFile, "cannot open '" + missing + "': No such file or directory"},
      {&noPasswordFile,
       "cannot open the Password file '" + missing + "' (--password-file): No such file or directory"},
      {&closedDescriptor, "cannot read the Password from descriptor 9 (--password-fd): Bad file descriptor"},
      {&noTerminal, "no Password given and no terminal to ask for it on: use --password-file PATH or --password-fd N"},
      {&noTerminalForPassCode,
       "no PassCode given and no terminal to ask for it on: use --passcode-file PATH or --passcode-fd N"},
  };
  for (const auto& c : cases) {
    const ProgramResult result = Run(*c.run);
    EXPECT_EQ(result.exitCode, 2) << result.error;
    EXPECT_EQ(result.error, "tessarine-cli: " + c.message + "\n");
    EXPECT_EQ(result.output, "");
  }
}

TEST_F(Program, UsageErrorsAreBadInputAndNameWhatToDo) {
  const std::vector<std::string> usages[] = {{}, {"encrpyt"}, {"encrypt", "--password", "x"}, {"decrypt", "a", "b"}};
  for (const auto& arguments : usages) {
    ProgramRun run;
    run.arguments = arguments;
    const ProgramResult result = Run(run);
    EXPECT_EQ(result.exitCode, 2) << result.error;
    EXPECT_EQ(result.error.rfind("tessarine-cli: ", 0), 0u) << result.error;
    EXPECT_NE(result.error.find("see 'tessarine-cli --help'"), std::string::npos) << result.error;
    EXPECT_EQ(result.output, "");
  }
}

TEST_F(Program, HelpAndVersion) {
  ProgramRun help;
  help.arguments = {"--help"};
  const ProgramResult shown = Run(help);
  EXPECT_EQ(shown.exitCode, 0);
  EXPECT_EQ(shown.error, "");
  EXPECT_EQ(shown.output.rfind("Usage: tessarine-cli encrypt [OPTION]... [FILE]\n", 0), 0u) << shown.output;
  for (const char* named :
       {"--password-file", "--passcode-file", "--password-fd", "--passcode-fd", "--crlf", "--raw", "-o, --output FILE",
        "Ctrl+D"}) {
    EXPECT_NE(shown.output.find(named), std::string::npos) << named;
  }

  // The commit as git itself tells it, for a build from a checkout.
  std::string commitLine;
  const std::string source = TESSARINE_SOURCE_DIR;
  if (std::filesystem::exists(source + "/.git")) {
    FILE* git = popen(("git -C '" + source + "' rev-parse HEAD").c_str(), "r");
    ASSERT_NE(git, nullptr);
    char commit[64] = {};
    ASSERT_NE(fgets(commit, sizeof commit, git), nullptr);
    pclose(git);
    commitLine = std::string("built from commit ") + commit;
  }
  ProgramRun version;
  version.arguments = {"--version"};
  const ProgramResult versionShown = Run(version);
  EXPECT_EQ(versionShown.exitCode, 0);
  const CryptoEngineNames engines = ActiveCryptoEngineNames();
  EXPECT_EQ(versionShown.output, "tessarine-cli " TESSARINE_EXPECTED_VERSION "\n" + commitLine + "SHA-256: " +
                                     engines.sha256 + "; AES: " + engines.aes + "\n");

  // The engines that run, not those the processor offers.
  const char* const chosen = std::getenv(CryptoEngineVariable);
  const std::string previous = chosen != nullptr ? chosen : "";
  setenv(CryptoEngineVariable, CryptoEnginePortableValue, 1);
  const ProgramResult portable = Run(version);
  if (chosen != nullptr) {
    setenv(CryptoEngineVariable, previous.c_str(), 1);
  } else {
    unsetenv(CryptoEngineVariable);
  }
  EXPECT_NE(portable.output.find("\nSHA-256: portable; AES: portable\n"), std::string::npos) << portable.output;
}

TEST_F(Program, AsksOnTheTerminalWithEchoOffAndEachCredentialTwiceForEncrypt) {
  ProgramRun sealing;
  sealing.arguments = {"encrypt"};
  sealing.input = "typed at a terminal\n";
  sealing.terminalAnswers = {{"Password: ", Password},
                             {"Password again: ", Password},
                             {"PassCode: ", PassCode},
                             {"PassCode again: ", PassCode}};
  const ProgramResult sealed = Run(sealing);
  ASSERT_EQ(sealed.exitCode, 0) << sealed.error << sealed.terminal;
  ExpectArmoredText(sealed.output);

  ProgramRun opening;
  opening.arguments = {"decrypt"};
  opening.input = sealed.output;
  opening.terminalAnswers = {{"Password: ", Password}, {"PassCode: ", PassCode}};
  const ProgramResult opened = Run(opening);
  EXPECT_EQ(opened.exitCode, 0) << opened.error << opened.terminal;
  EXPECT_EQ(opened.output, "typed at a terminal\n");
  EXPECT_EQ(opened.terminal.find("again"), std::string::npos) << "decrypt asks for each credential once";
  EXPECT_EQ(opened.terminal.find("Ctrl+D"), std::string::npos) << "the text came from a file";
}

// The positions in the transcript of each text, in the order given; npos where one
// is missing.
std::vector<std::size_t> Positions(const std::string& transcript, const std::vector<std::string>& texts) {
  std::vector<std::size_t> positions;
  std::size_t from = 0;
  for (const std::string& text : texts) {
    const std::size_t found = transcript.find(text, from);
    positions.push_back(found);
    from = found == std::string::npos ? from : found + text.size();
  }
  return positions;
}

// When the text, too, is typed at the terminal, the credentials are asked first and
// the text is awaited with a word on how to end it.
TEST_F(Program, AtATerminalTheCredentialsComeFirstThenTheText) {
  const std::string awaitText = "Type the text to seal, then Ctrl+D";
  ProgramRun sealing;
  sealing.arguments = {"encrypt"};
  sealing.textOnTerminal = true;
  sealing.terminalAnswers = {{"Password: ", Password},     {"Password again: ", Password},
                             {"PassCode: ", PassCode},     {"PassCode again: ", PassCode},
                             {awaitText, "Dear Ann,\n\tmeet me at six.\n\x04"}};
  const ProgramResult sealed = Run(sealing);
  ASSERT_EQ(sealed.exitCode, 0) << sealed.terminal;
  ExpectArmoredText(sealed.output);
  for (const std::size_t position :
       Positions(sealed.terminal, {"Password: ", "Password again: ", "PassCode: ", "PassCode again: ", awaitText})) {
    EXPECT_NE(position, std::string::npos) << sealed.terminal;
  }

  const std::string awaitBlock = "Paste the armored text, then Ctrl+D";
  ProgramRun opening;
  opening.arguments = {"decrypt"};
  opening.textOnTerminal = true;
  opening.terminalAnswers = {
      {"Password: ", Password}, {"PassCode: ", PassCode}, {awaitBlock, sealed.output + "\x04"}};
  const ProgramResult opened = Run(opening);
  EXPECT_EQ(opened.exitCode, 0) << opened.terminal;
  EXPECT_EQ(opened.output, "Dear Ann,\n\tmeet me at six.\n");
  for (const std::size_t position : Positions(opened.terminal, {"Password: ", "PassCode: ", awaitBlock})) {
    EXPECT_NE(position, std::string::npos) << opened.terminal;
  }
}

const std::string PasswordOfFive =
    "Password contains 5 Characters. Password must be between 8 and 22 characters in length.";
const std::string PassCodeOfFive = "PassCode contains 5 Characters. PassCode must be 4 characters in length.";

// A Password of the wrong length is refused as soon as it is typed, before its
// second typing is asked; a second typing that differs asks for the Password again;
// the PassCode's length is held to its rule the same way.
TEST_F(Program, AtTheTerminalAWrongLengthOrADifferentSecondTypingIsAskedAgain) {
  ProgramRun sealing;
  sealing.arguments = {"encrypt"};
  sealing.input = "text\n";
  sealing.terminalAnswers = {{"Password: ", "short"},   {"Password: ", Password},
                             {"Password again: ", "Tr0ub4dor&3y"}, {"Password: ", Password},
                             {"Password again: ", Password},       {"PassCode: ", "12345"},
                             {"PassCode: ", PassCode},             {"PassCode again: ", PassCode}};
  const ProgramResult sealed = Run(sealing);
  ASSERT_EQ(sealed.exitCode, 0) << sealed.error << sealed.terminal;
  EXPECT_EQ(sealed.error, "");
  const std::vector<std::size_t> order =
      Positions(sealed.terminal, {"Password: ", PasswordOfFive, "Password: ", "Password again: ",
                                  "The two Passwords typed differ; type the Password again.", "Password: ",
                                  "Password again: ", "PassCode: ", PassCodeOfFive, "PassCode: ", "PassCode again: "});
  for (std::size_t index = 0; index < order.size(); ++index) {
    EXPECT_NE(order[index], std::string::npos) << "step " << index << ": " << sealed.terminal;
  }
  EXPECT_EQ(sealed.terminal.find("Password again: "), order[3]) << "a short Password is never asked twice";

  // The answers that passed are the ones sealed with.
  const ProgramResult opened = Run(Command("decrypt", sealed.output));
  EXPECT_EQ(opened.exitCode, 0) << opened.error;
  EXPECT_EQ(opened.output, "text\n");
}

TEST_F(Program, ThreeRefusedAnswersEndTheRunWithTheLastRefusal) {
  const std::string other = "Tr0ub4dor&3y";
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> answers;
    std::string message;
  } cases[] = {
      {"three different second typings",
       {{"Password: ", Password}, {"Password again: ", other}, {"Password: ", Password}, {"Password again: ", other},
        {"Password: ", Password}, {"Password again: ", other}},
       "the two Passwords typed differ: type the same Password twice"},
      {"three short Passwords", {{"Password: ", "short"}, {"Password: ", "short"}, {"Password: ", "short"}},
       PasswordOfFive},
      {"a long one last",
       {{"Password: ", Password}, {"Password again: ", other}, {"Password: ", "short"},
        {"Password: ", std::string(23, 'p')}},
       "Password contains 23 Characters. Password must be between 8 and 22 characters in length."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramRun sealing;
    sealing.arguments = {"encrypt"};
    sealing.input = "text\n";
    sealing.terminalAnswers = c.answers;
    const ProgramResult result = Run(sealing);
    EXPECT_EQ(result.exitCode, 2) << result.terminal;
    EXPECT_EQ(result.error, "tessarine-cli: " + c.message + "\n");
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.terminal.find("PassCode: "), std::string::npos) << result.terminal;
  }
}

// Ctrl+D at any question ends the run at once, whatever was typed before it on the
// line; nothing is asked again.
TEST_F(Program, CtrlDAtAQuestionCancelsTheRun) {
  const struct {
    const char* what;
    const char* command;
    std::vector<std::pair<std::string, std::string>> answers;
  } cases[] = {
      {"at the Password", "encrypt", {{"Password: ", "\x04"}}},
      {"at the second Password, part typed", "encrypt", {{"Password: ", Password}, {"Password again: ", "Tr0\x04"}}},
      {"at the PassCode", "encrypt",
       {{"Password: ", Password}, {"Password again: ", Password}, {"PassCode: ", "k9\x04"}}},
      {"at decrypt's PassCode", "decrypt", {{"Password: ", Password}, {"PassCode: ", "\x04"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramRun run;
    run.arguments = {c.command};
    run.input = RuleLine + "\n";
    run.terminalAnswers = c.answers;
    const ProgramResult result = Run(run);
    EXPECT_EQ(result.exitCode, 2) << result.terminal;
    EXPECT_EQ(result.error, "tessarine-cli: cancelled\n");
    EXPECT_EQ(result.output, "");
    const std::string& lastPrompt = c.answers.back().first;
    EXPECT_EQ(result.terminal.find(lastPrompt, result.terminal.find(lastPrompt) + 1), std::string::npos)
        << "asked again: " << result.terminal;
  }
}

struct stat StatOf(const std::string& path) {
  struct stat status = {};
  EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
  return status;
}

// The results go to a directory of their own, beside the credential files.
class OutputFile : public Program {
 protected:
  void SetUp() override {
    Program::SetUp();
    output_ = outputs_.Path("result.txt");
  }
  ProgramRun WithOutput(ProgramRun run, const std::string& path) {
    run.arguments.insert(run.arguments.end(), {"-o", path});
    return run;
  }
  test::TemporaryDirectory outputs_;
  std::string output_;
};

TEST_F(OutputFile, HoldsTheWholeResultForItsOwnerAlone) {
  const ProgramResult sealed = Run(WithOutput(Command("encrypt", "to a file\n"), output_));
  ASSERT_EQ(sealed.exitCode, 0) << sealed.error;
  EXPECT_EQ(sealed.output, "");
  EXPECT_EQ(StatOf(output_).st_mode & 07777, 0600u);
  const std::string armored = test::ReadWholeFile(output_);
  ExpectArmoredText(armored);

  const std::string opened = files_.Path("opened.txt");
  ProgramRun opening = Command("decrypt", armored);
  opening.arguments.insert(opening.arguments.end(), {"--output=" + opened, "--crlf"});
  const ProgramResult result = Run(opening);
  ASSERT_EQ(result.exitCode, 0) << result.error;
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(StatOf(opened).st_mode & 07777, 0600u);
  EXPECT_EQ(test::ReadWholeFile(opened), "to a file\r\n");

  const ProgramResult toStandardOutput = Run(WithOutput(Command("decrypt", armored), "-"));
  EXPECT_EQ(toStandardOutput.exitCode, 0) << toStandardOutput.error;
  EXPECT_EQ(toStandardOutput.output, "to a file\n");
}

// An earlier file of that name is replaced in one step, not written over: whoever
// has it open still reads the old content whole, and nothing else is left behind.
TEST_F(OutputFile, ReplacesAnEarlierFileInOneStep) {
  outputs_.Write("result.txt", "the earlier content\n");
  ASSERT_EQ(chmod(output_.c_str(), 0644), 0);
  const int earlier = open(output_.c_str(), O_RDONLY);
  ASSERT_GE(earlier, 0);
  const std::vector<std::string> before = DirectoryListing(outputs_.Path(""));

  ProgramRun sealing = WithOutput(Command("encrypt", "the new content\n"), output_);
  sealing.arguments.push_back("--force");
  const ProgramResult sealed = Run(sealing);
  ASSERT_EQ(sealed.exitCode, 0) << sealed.error;
  ExpectArmoredText(test::ReadWholeFile(output_));
  EXPECT_EQ(StatOf(output_).st_mode & 07777, 0600u);
  char held[64] = {};
  EXPECT_EQ(read(earlier, held, sizeof held), 20);
  EXPECT_STREQ(held, "the earlier content\n");
  close(earlier);
  EXPECT_EQ(DirectoryListing(outputs_.Path("")), before);
}

TEST_F(OutputFile, AFailedOrRefusedRunLeavesNoFileAndAnEarlierOneAsItWas) {
  const std::string armored = Encrypt("the launch code is purple\n");
  const std::string missingDirectory = outputs_.Path("no-such-directory/result.txt");
  const struct {
    const char* what;
    ProgramRun run;
    int exitCode;
  } cases[] = {
      {"a wrong Password",
       WithOutput(Command("decrypt", armored, Sources::Descriptors, Input::StandardInput, "Tr0ub4dor&3y"), output_), 1},
      {"an empty text", WithOutput(Command("encrypt", ""), output_), 2},
      {"no armored text", WithOutput(Command("decrypt", "just words\n"), output_), 4},
      {"a directory that does not exist", WithOutput(Command("encrypt", "text\n"), missingDirectory), 2},
  };
  for (const bool earlierFile : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (earlierFile ? ", over an earlier file" : ""));
      std::filesystem::remove(output_);
      if (earlierFile) outputs_.Write("result.txt", "the earlier content\n");
      const std::vector<std::string> before = DirectoryListing(outputs_.Path(""));
      ProgramRun run = c.run;
      run.arguments.push_back("--force");
      const ProgramResult result = Run(run);
      EXPECT_EQ(result.exitCode, c.exitCode) << result.error;
      EXPECT_EQ(result.output, "");
      EXPECT_EQ(DirectoryListing(outputs_.Path("")), before);
      if (earlierFile) {
        EXPECT_EQ(test::ReadWholeFile(output_), "the earlier content\n");
      } else {
        EXPECT_FALSE(std::filesystem::exists(output_));
      }
    }
  }
  const ProgramResult unwritable = Run(WithOutput(Command("encrypt", "text\n"), missingDirectory));
  EXPECT_EQ(unwritable.error,
            "tessarine-cli: cannot write the result to '" + missingDirectory + "': No such file or directory\n");
}

// An existing FILE is replaced only when the user says so: with --force, or with a
// yes at the terminal, asked before anything else; elsewhere the run is refused.
TEST_F(OutputFile, AnExistingFileIsReplacedOnlyWithForceOrAYesAtTheTerminal) {
  const std::string question = "tessarine-cli: replace the existing file '" + output_ + "'? [y/N] ";
  const std::string refused =
      "tessarine-cli: '" + output_ + "' exists already: give --force to replace it, or another -o FILE";
  const std::string declined = "tessarine-cli: '" + output_ + "' was not replaced: nothing was written";
  const std::string awaitText = "Type the text to seal, then Ctrl+D";
  const struct {
    const char* what;
    bool force;
    bool atTerminal;
    const char* answer;  // to the question; nullptr: not asked
    bool replaced;
    std::string message;
  } cases[] = {
      {"elsewhere", false, false, nullptr, false, refused},
      {"elsewhere, with --force", true, false, nullptr, true, ""},
      {"at the terminal, answered no", false, true, "n", false, declined},
      {"at the terminal, answered with Enter alone", false, true, "", false, declined},
      {"at the terminal, answered yes", false, true, "yes", true, ""},
      {"at the terminal, with --force", true, true, nullptr, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    outputs_.Write("result.txt", "the earlier content\n");
    ProgramRun run = WithOutput(Command("encrypt", "the new content\n"), output_);
    if (c.force) run.arguments.push_back("--force");
    run.textOnTerminal = c.atTerminal;
    if (c.answer != nullptr) run.terminalAnswers.emplace_back(question, c.answer);
    if (c.atTerminal && c.replaced) run.terminalAnswers.emplace_back(awaitText, "the new content\n\x04");
    const ProgramResult result = Run(run);
    EXPECT_EQ(result.exitCode, c.replaced ? 0 : 2) << result.error << result.terminal;
    const std::string& said = c.atTerminal ? result.terminal : result.error;
    for (const std::string* message : {&refused, &declined}) {
      EXPECT_EQ(said.find(*message) != std::string::npos, *message == c.message) << said;
    }
    EXPECT_EQ(result.terminal.find("replace the existing file") != std::string::npos, c.answer != nullptr)
        << result.terminal;
    const std::string content = test::ReadWholeFile(output_);
    if (c.replaced) {
      ExpectArmoredText(content);
    } else {
      EXPECT_EQ(content, "the earlier content\n");
      EXPECT_EQ(result.terminal.find(awaitText), std::string::npos) << "nothing is read after the refusal";
    }
    EXPECT_EQ(DirectoryListing(outputs_.Path("")), std::vector<std::string>{"result.txt"});
  }

  // No question when there is nothing to replace.
  std::filesystem::remove(output_);
  ProgramRun fresh = WithOutput(Command("encrypt", "text\n"), output_);
  fresh.textOnTerminal = true;
  fresh.terminalAnswers = {{awaitText, "text\n\x04"}};
  const ProgramResult written = Run(fresh);
  EXPECT_EQ(written.exitCode, 0) << written.terminal;
  EXPECT_EQ(written.terminal.find("replace"), std::string::npos) << written.terminal;
}

// What -o names decides what is written: a file whole, a link's file with the link
// kept, a device, a pipe or a socket directly; a folder is refused. No target that
// was not a regular file ever becomes one.
struct TargetCase {
  const char* what;
  // Makes the target in the folder and returns the name given to -o.
  std::function<std::string(const std::string& folder)> make;
  bool force;
  int exitCode;
  // Checks what is there afterwards; armored is what the run wrote, or "" on refusal.
  std::function<void(const std::string& folder, const std::string& armored, const ProgramResult&)> check;
  bool unprivileged = false;
  bool outputThroughPipe = false;
};

void PrintTo(const TargetCase& c, std::ostream* out) { *out << c.what; }

mode_t TypeOf(const std::string& path) {
  struct stat status = {};
  EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
  return status.st_mode & S_IFMT;
}

std::string LinkOf(const std::string& path) {
  std::error_code error;
  return std::filesystem::read_symlink(path, error).string();
}

// What the program left for a reader: a FIFO or a socket's buffer holds the few
// bytes of a run until they are read here.
std::string DrainNonBlocking(int descriptor) {
  std::string bytes;
  char chunk[4096];
  ssize_t got = 0;
  while (descriptor >= 0 && (got = read(descriptor, chunk, sizeof chunk)) > 0) bytes.append(chunk, got);
  return bytes;
}

// Whether a user other than the owner can reach and run the program.
bool OthersCanRun(const std::filesystem::path& program) {
  for (std::filesystem::path place = program; !place.empty() && place != place.root_path();
       place = place.parent_path()) {
    struct stat status = {};
    if (stat(place.c_str(), &status) != 0 || (status.st_mode & S_IXOTH) == 0) return false;
  }
  return true;
}

class OutputTargets : public OutputFile, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(OutputTargets, EachIsWrittenAsWhatItIs) {
  const TargetCase& c = GetParam();
  if (c.unprivileged && geteuid() == 0 && !OthersCanRun(TESSARINE_CLI_PROGRAM)) {
    GTEST_SKIP() << "the user nobody cannot reach the program in this build folder";
  }
  // Where nobody may look too: the folder is open to all, the target's folder inside.
  ASSERT_EQ(chmod(outputs_.Path("").c_str(), 0755), 0);
  const std::string folder = outputs_.Path("targets");
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  const std::string target = c.make(folder);
  if (target.empty()) GTEST_SKIP() << "this target cannot be made here";
  struct stat status = {};
  const mode_t typeBefore = lstat(target.c_str(), &status) == 0 ? (status.st_mode & S_IFMT) : 0;

  // The reader is there before the run, as in: cat fifo & tessarine-cli ... -o fifo
  const std::string fifo = folder + "/fifo";
  const int fifoReader = std::filesystem::is_fifo(fifo) ? open(fifo.c_str(), O_RDONLY | O_NONBLOCK) : -1;
  const int listener = std::filesystem::is_socket(folder + "/socket")
                           ? std::stoi(test::ReadWholeFile(folder + "/listener"))
                           : -1;

  ProgramRun run = WithOutput(Command("encrypt", "to whatever is there\n", Sources::Descriptors), target);
  if (c.force) run.arguments.push_back("--force");
  run.unprivileged = c.unprivileged;
  run.outputThroughPipe = c.outputThroughPipe;
  const ProgramResult result = Run(run);
  EXPECT_EQ(result.exitCode, c.exitCode) << result.error;

  std::string written = DrainNonBlocking(fifoReader);
  if (listener >= 0) {
    const int accepted = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK);
    written = DrainNonBlocking(accepted);
    if (accepted >= 0) close(accepted);
    close(listener);
  }
  if (fifoReader >= 0) close(fifoReader);
  if (typeBefore != 0 && typeBefore != S_IFREG) {
    EXPECT_EQ(TypeOf(target), typeBefore) << "the target changed its kind";
  }
  c.check(folder, written.empty() ? result.output : written, result);
}

std::string Made(const std::string& path, int made) { return made == 0 ? path : std::string(); }

const std::string Earlier = "the earlier content\n";

INSTANTIATE_TEST_SUITE_P(Table, OutputTargets, ::testing::Values(
    TargetCase{"a new file", [](const std::string& f) { return f + "/new"; }, false, 0,
               [](const std::string& f, const std::string&, const ProgramResult&) {
                 EXPECT_EQ(TypeOf(f + "/new"), S_IFREG);
                 EXPECT_EQ(StatOf(f + "/new").st_mode & 07777, 0600u);
                 ExpectArmoredText(test::ReadWholeFile(f + "/new"));
               }},
    TargetCase{"an existing file, without --force",
               [](const std::string& f) { std::ofstream(f + "/old") << Earlier; return f + "/old"; }, false, 2,
               [](const std::string& f, const std::string&, const ProgramResult& r) {
                 EXPECT_EQ(test::ReadWholeFile(f + "/old"), Earlier);
                 EXPECT_NE(r.error.find("exists already"), std::string::npos) << r.error;
               }},
    TargetCase{"an existing file, with --force",
               [](const std::string& f) { std::ofstream(f + "/old") << Earlier; return f + "/old"; }, true, 0,
               [](const std::string& f, const std::string&, const ProgramResult&) {
                 ExpectArmoredText(test::ReadWholeFile(f + "/old"));
                 EXPECT_EQ(DirectoryListing(f), std::vector<std::string>{"old"});
               }},
    TargetCase{"a link to a file, with --force",
               [](const std::string& f) {
                 std::ofstream(f + "/named") << Earlier;
                 return Made(f + "/link", symlink("named", (f + "/link").c_str()));
               },
               true, 0,
               [](const std::string& f, const std::string&, const ProgramResult&) {
                 EXPECT_EQ(LinkOf(f + "/link"), "named") << "the link is kept";
                 ExpectArmoredText(test::ReadWholeFile(f + "/named"));
                 EXPECT_EQ(StatOf(f + "/named").st_mode & 07777, 0600u);
                 EXPECT_EQ(DirectoryListing(f), (std::vector<std::string>{"link", "named"}));
               }},
    TargetCase{"a link to a file, without --force",
               [](const std::string& f) {
                 std::ofstream(f + "/named") << Earlier;
                 return Made(f + "/link", symlink("named", (f + "/link").c_str()));
               },
               false, 2,
               [](const std::string& f, const std::string&, const ProgramResult&) {
                 EXPECT_EQ(LinkOf(f + "/link"), "named");
                 EXPECT_EQ(test::ReadWholeFile(f + "/named"), Earlier);
               }},
    TargetCase{"a dangling link",
               [](const std::string& f) { return Made(f + "/link", symlink("named", (f + "/link").c_str())); },
               false, 0,
               [](const std::string& f, const std::string&, const ProgramResult&) {
                 EXPECT_EQ(LinkOf(f + "/link"), "named") << "the link is kept";
                 ExpectArmoredText(test::ReadWholeFile(f + "/named"));
                 EXPECT_EQ(StatOf(f + "/named").st_mode & 07777, 0600u);
               }},
    TargetCase{"a device node, with --force",
               [](const std::string& f) {
                 return Made(f + "/null", mknod((f + "/null").c_str(), S_IFCHR | 0666, makedev(1, 3)));
               },
               true, 0,
               [](const std::string& f, const std::string&, const ProgramResult&) {
                 EXPECT_EQ(StatOf(f + "/null").st_rdev, makedev(1, 3));
                 EXPECT_EQ(DirectoryListing(f), std::vector<std::string>{"null"});
               }},
    TargetCase{"a FIFO with a reader, with --force",
               [](const std::string& f) { return Made(f + "/fifo", mkfifo((f + "/fifo").c_str(), 0600)); }, true, 0,
               [](const std::string& f, const std::string& written, const ProgramResult&) {
                 ExpectArmoredText(written);
                 EXPECT_EQ(DirectoryListing(f), std::vector<std::string>{"fifo"});
               }},
    TargetCase{"a listening local socket",
               [](const std::string& f) {
                 const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
                 sockaddr_un address{};
                 address.sun_family = AF_UNIX;
                 const std::string path = f + "/socket";
                 if (path.size() >= sizeof address.sun_path) return std::string();
                 std::strcpy(address.sun_path, path.c_str());
                 if (bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
                     listen(listener, 1) != 0) {
                   return std::string();
                 }
                 // Kept beside it for the test to accept on.
                 std::ofstream(f + "/listener") << listener;
                 return path;
               },
               false, 0,
               [](const std::string& f, const std::string& written, const ProgramResult&) {
                 ExpectArmoredText(written);
                 EXPECT_EQ(TypeOf(f + "/socket"), S_IFSOCK);
               }},
    TargetCase{"/dev/stdout into a pipe, with --force", [](const std::string&) { return std::string("/dev/stdout"); },
               true, 0,
               [](const std::string& f, const std::string& written, const ProgramResult&) {
                 ExpectArmoredText(written);
                 EXPECT_TRUE(DirectoryListing(f).empty());
               },
               false, true},
    TargetCase{"a folder, with --force", [](const std::string& f) { return Made(f + "/sub", mkdir((f + "/sub").c_str(), 0755)); },
               true, 2,
               [](const std::string& f, const std::string&, const ProgramResult& r) {
                 EXPECT_EQ(r.error, "tessarine-cli: '" + f + "/sub' is a folder: give -o the name of a file, or - for "
                                    "standard output\n");
                 EXPECT_TRUE(DirectoryListing(f + "/sub").empty());
               }},
    TargetCase{"a folder that its user may not write to",
               [](const std::string& f) { return Made(f + "/locked/new", mkdir((f + "/locked").c_str(), 0555)); },
               false, 2,
               [](const std::string& f, const std::string&, const ProgramResult& r) {
                 EXPECT_EQ(r.error, "tessarine-cli: cannot write the result to '" + f +
                                        "/locked/new': Permission denied\n");
                 EXPECT_TRUE(DirectoryListing(f + "/locked").empty());
               },
               true}));

TEST_F(OutputFile, TakesAnyNameThatFitsTheFolder) {
  const std::string name(250, 'n');
  const std::string path = outputs_.Path(name);
  for (const char* force : {"", "--force"}) {
    SCOPED_TRACE(*force == '\0' ? "a new file" : "over an earlier one");
    ProgramRun run = WithOutput(Command("encrypt", "a long name\n"), path);
    if (*force != '\0') run.arguments.push_back(force);
    const ProgramResult result = Run(run);
    EXPECT_EQ(result.exitCode, 0) << result.error;
    ExpectArmoredText(test::ReadWholeFile(path));
    EXPECT_EQ(DirectoryListing(outputs_.Path("")), std::vector<std::string>{name});
  }
}

// A sealed escape sequence is shown at a terminal, not obeyed: no new title, no
// cleared screen, and the shell's prompt after it starts on a line of its own.
// Files, pipes and --raw keep the bytes as sealed.
TEST_F(Program, AtATerminalTheOpenedTextIsShownNotObeyedAndEndsItsLine) {
  const std::string text = "Title\x1b]0;owned\x07 then \x1b[2J\xc2\x9b" "31m caf\xc3\xa9\tdone\x7f";
  const std::string armored = Encrypt(text);

  ProgramRun atTerminal = Command("decrypt", armored);
  atTerminal.outputOnTerminal = true;
  const ProgramResult shown = Run(atTerminal);
  EXPECT_EQ(shown.exitCode, 0) << shown.error;
  // The terminal turns the final LF into CR LF on its way to the screen.
  EXPECT_EQ(shown.terminal, "Title^[]0;owned^G then ^[[2JM-^[31m caf\xc3\xa9\tdone^?\r\n");

  // Named with -o, the terminal is shown the text all the same.
  ProgramRun named = Command("decrypt", armored);
  named.outputOnTerminal = true;
  named.arguments.insert(named.arguments.end(), {"-o", "/dev/stdout"});
  const ProgramResult shownThroughItsName = Run(named);
  EXPECT_EQ(shownThroughItsName.exitCode, 0) << shownThroughItsName.error;
  EXPECT_EQ(shownThroughItsName.terminal, shown.terminal);

  ProgramRun lines = Command("decrypt", Encrypt("one\ntwo\n"));
  lines.outputOnTerminal = true;
  EXPECT_EQ(Run(lines).terminal, "one\r\ntwo\r\n") << "a text that ends its line gets no second one";

  EXPECT_EQ(Run(Command("decrypt", armored)).output, text);
  ProgramRun raw = Command("decrypt", armored);
  raw.arguments.push_back("--raw");
  raw.outputOnTerminal = true;
  EXPECT_EQ(Run(raw).terminal, text);
  const std::string file = files_.Path("opened.txt");
  ProgramRun toFile = Command("decrypt", armored);
  toFile.arguments.insert(toFile.arguments.end(), {"-o", file});
  toFile.outputOnTerminal = true;
  EXPECT_EQ(Run(toFile).exitCode, 0);
  EXPECT_EQ(test::ReadWholeFile(file), text);
}

TEST_F(Program, SealingWithTheSampleCredentialsWarnsOnStandardErrorAndChangesNothingElse) {
  const std::string warning = std::string("tessarine-cli: ") + SampleCredentialsWarning + "\n";
  const ProgramResult sealed = Run(Command("encrypt", "for anyone\n", Sources::Files, Input::StandardInput,
                                           TESSARINE_SAMPLE_PASSWORD, TESSARINE_SAMPLE_PASSCODE));
  EXPECT_EQ(sealed.exitCode, 0);
  EXPECT_EQ(sealed.error, warning);
  ExpectArmoredText(sealed.output);

  const ProgramResult opened = Run(Command("decrypt", sealed.output, Sources::Files, Input::StandardInput,
                                           TESSARINE_SAMPLE_PASSWORD, TESSARINE_SAMPLE_PASSCODE));
  EXPECT_EQ(opened.exitCode, 0);
  EXPECT_EQ(opened.output, "for anyone\n");
  EXPECT_EQ(opened.error, "") << "opening warns of nothing";

  const ProgramResult ownPassCode = Run(Command("encrypt", "for us\n", Sources::Files, Input::StandardInput,
                                                TESSARINE_SAMPLE_PASSWORD, PassCode));
  EXPECT_EQ(ownPassCode.exitCode, 0);
  // One credential of its own is no sample pair; the sample Password, known to
  // everyone, is still the weakest of Passwords.
  EXPECT_EQ(ownPassCode.error.find(SampleCredentialsWarning), std::string::npos) << ownPassCode.error;
  EXPECT_EQ(ownPassCode.error,
            "tessarine-cli: Weak Password: less than a second to guess on one graphics card.\n");
}

}  // namespace
}  // namespace tessarine
