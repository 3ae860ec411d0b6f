#include "cli/cli_run.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "app/commands.h"
#include "app/credential_strength.h"
#include "app/guess_estimator.h"
#include "app/input_checks.h"
#include "app/sample_credentials.h"
#include "app/pasted_blocks.h"
#include "cli/arguments.h"
#include "cli/cli_dialog.h"
#include "cli/cli_platform.h"
#include "cli/credentials.h"
#include "cli/exit_codes.h"
#include "cli/line_breaks.h"
#include "cli/message_fold.h"
#include "cli/secret_text.h"
#include "cli/terminal_rendering.h"
#include "cli/version_text.h"
#include "resources/control_ids.h"
#include "runtime/secure_fill.h"
#include "runtime/text_encoding.h"

namespace tessarine::cli {

namespace {

constexpr char ProgramName[] = "tessarine-cli";
constexpr std::size_t ReadChunk = 4096;

constexpr char HelpText[] =
    "Usage: tessarine-cli encrypt [OPTION]... [FILE]\n"
    "       tessarine-cli decrypt [OPTION]... [FILE]\n"
    "       tessarine-cli suggest [-q]\n"
    "\n"
    "Seals a text into an armored text, or opens one, with a Password (8 to 22\n"
    "characters) and a PassCode (4 characters). The text comes from FILE, or from\n"
    "standard input when FILE is missing or \"-\"; the result goes to standard output,\n"
    "or to the file given with -o. Decrypt also finds the armored text inside a\n"
    "longer one, such as a mail reply, however quoted, indented or re-wrapped, and\n"
    "opens a body pasted without its dashed lines. Of several in a conversation it\n"
    "opens the one quoted least (the reply), and refuses a paste in which several\n"
    "are quoted least alike (a chat log): choose one with --block. A text saved as\n"
    "UTF-16 with a byte-order mark is read as UTF-8.\n"
    "\n"
    "Credentials are never taken from the command line. Without these options the\n"
    "program asks for them on the terminal, each twice for encrypt:\n"
    "  --password-file PATH  the Password is the first line of PATH\n"
    "  --passcode-file PATH  the PassCode is the first line of PATH\n"
    "  --password-fd N       the Password is the first line read from descriptor N\n"
    "  --passcode-fd N       the PassCode is the first line read from descriptor N\n"
    "On the terminal a Password or PassCode of the wrong length, or a second typing\n"
    "that differs, is refused at once and asked again, three times in all; Ctrl+D\n"
    "at a question cancels the run. When the text itself comes from the terminal,\n"
    "it is typed after the credentials and ended with Ctrl+D (Ctrl+Z, then Enter,\n"
    "on Windows).\n"
    "\n"
    "Options may be bundled (-fo FILE), joined to their values (-oFILE,\n"
    "--output=FILE) and shortened (--out), as getopt_long takes them.\n"
    "\n"
    "Encrypt estimates the Password as a guesser who holds the armored text would\n"
    "try it, and says on standard error how soon one graphics card would find a\n"
    "weak one (see security.md). Suggest prints a new Password of 90 bits in\n"
    "groups of four and a PassCode, drawn from the system's random source, as\n"
    "\"Password: ...\" and \"PassCode: ...\" lines; pass them on by another channel\n"
    "than the armored text.\n"
    "\n"
    "Other options:\n"
    "  -o, --output FILE     write the result to FILE, for its owner's eyes only,\n"
    "                        whole or not at all: a failed run leaves FILE as it\n"
    "                        was; a device, a pipe or /dev/stdout is written as\n"
    "                        it is; \"-\" is standard output\n"
    "  -f, --force           let -o replace an existing FILE; without it the\n"
    "                        program asks at a terminal and refuses elsewhere\n"
    "  --crlf                write CR LF line breaks\n"
    "  --raw                 decrypt: write the opened bytes exactly as sealed\n"
    "  --block N             decrypt: open the Nth armored text of the input (1 for\n"
    "                        the first), where it holds several\n"
    "  -q, --quiet           no notes on standard error: neither the Password's\n"
    "                        strength nor suggest's reminder\n"
    "  -h, --help            show this help and exit\n"
    "  -V, --version         show the version, its commit and engines, and exit\n"
    "\n"
    "The text is sealed with CR LF line breaks, as the window seals it. Both\n"
    "commands write the platform's line breaks (LF on Linux, CR LF on Windows)\n"
    "unless --crlf is given; every Tessarine opens an armored text with either.\n"
    "Decrypt writes UTF-8: a text sealed in an 8-bit Windows code page is read as\n"
    "Windows-1252. At a terminal its control characters are shown as ^[ or M-^[\n"
    "rather than obeyed, bidi controls and invisible characters as <U+202E> and\n"
    "the like, and a final line break is added. With --raw it writes the bytes as\n"
    "they were sealed, CR LF included, wherever they go.\n"
    "\n"
    "Exit status:\n"
    "  0  done\n"
    "  1  the armored text has been altered, or the Password or PassCode is wrong\n"
    "  2  bad input or usage: a length limit, a NUL byte, a missing file, an option,\n"
    "     a result that cannot be written\n"
    "  3  the random source failed\n"
    "  4  the armored text is too short, none was found, or several were found\n"
    "  5  not enough memory\n"
    "\n"
    "Example:\n"
    "  printf 'hello\\n' | tessarine-cli encrypt --password-file pw --passcode-file pc -o block.txt\n"
    "  tessarine-cli decrypt --password-file pw --passcode-file pc block.txt\n";

// Where the build has no estimator (tessarine-cli.exe), the help says so.
constexpr char NoEstimateNote[] =
    "\n"
    "This build has no Password estimate: zxcvbn, the library that makes it, cannot\n"
    "be had for it. Encrypt says nothing of the Password's strength here; the Linux\n"
    "programs and the page do.\n";

constexpr char SuggestReminder[] =
    "pass the Password and the PassCode on by another channel than the armored text, and not together";

class CliRun {
 public:
  CliRun(const CliOptions& options, const CliStreams& streams) : options_(options), streams_(streams) {}
  ~CliRun() {
    if (inputFromFile_) {
      CloseDescriptor(inputDescriptor_);
    }
    if (directOutput_ >= 0) {
      CloseDescriptor(directOutput_);
    }
  }
  CliRun(const CliRun&) = delete;
  CliRun& operator=(const CliRun&) = delete;

  int Run() {
    const bool encrypt = options_.action == CliAction::Encrypt;
    if (!MayWriteOutput() || !OpenInput()) {
      return exitCode_;
    }
    // At a terminal the credentials are asked first and the text is typed last, once
    // the user has been told what is awaited; from a file or a pipe the text is read
    // first, so that a bad input ends the run before anyone is asked anything.
    const bool ready = IsTerminal(inputDescriptor_)
                           ? PlaceCredentials(encrypt) && SayWhatIsAwaited(encrypt) && ReadInput(encrypt) &&
                                 PlaceText(encrypt)
                           : ReadInput(encrypt) && PlaceText(encrypt) && PlaceCredentials(encrypt);
    if (!ready) {
      return exitCode_;
    }
    const CommandResult result = encrypt ? RunEncryptCommand(dialog_) : RunDecryptCommandOnBlock(dialog_, options_.blockNumber);
    if (!dialog_.EveryReplacementKept()) {
      OutOfMemory();
      return exitCode_;
    }
    if (result != CommandResult::Done) {
      const SecretText& resultBox = *dialog_.Box(encrypt ? ID_ENCRYPTED_TEXT : ID_PLAIN_TEXT);
      Error(result == CommandResult::TooShort && blocks_ == 0 ? inputName_ + " holds no armored text: no dashed "
                                                                             "rule line of it has a body and its "
                                                                             "period beside it"
            : result == CommandResult::SeveralBlocks
                ? inputName_ + " holds " + std::to_string(blocks_) +
                      " armored texts, none quoted less than the others: give --block N (1 to " +
                      std::to_string(blocks_) + ") to choose one"
                : FoldMessage(resultBox.Data()));
      return ExitCodeOf(result);
    }
    if (encrypt) {
      WarnOfSampleCredentials();
      const int exitCode = WriteArmoredText();
      if (exitCode == ExitDone) {
        WarnOfWeakPassword();
      }
      return exitCode;
    }
    return WriteOpenedText();
  }

 private:
  bool OpenInput() {
    inputFromFile_ = !options_.inputPath.empty();
    inputName_ = inputFromFile_ ? "'" + options_.inputPath + "'" : std::string("standard input");
    inputDescriptor_ = inputFromFile_ ? OpenFileForReading(options_.inputPath.c_str()) : streams_.input;
    if (inputDescriptor_ < 0) {
      const char* reason = std::strerror(errno);
      return Fail(ExitBadInput, "cannot open " + inputName_ + ": " + reason);
    }
    return true;
  }

  // What -o names is looked at first. An existing file is replaced only with --force
  // or when the user says so at the terminal, asked before anything else; elsewhere
  // the run is refused at once. A device, a pipe or a socket is written as it is,
  // with no question, as a shell writes it; a folder is refused.
  bool MayWriteOutput() {
    const std::string& path = options_.outputPath;
    replaceOutput_ = options_.force;
    if (path.empty()) {
      return true;
    }
    if (!ExamineOutput(path.c_str(), output_)) {
      const char* reason = std::strerror(errno);
      return Fail(ExitBadInput, "cannot write the result to '" + path + "': " + reason);
    }
    switch (output_.kind) {
      case OutputKind::Directory:
        return Fail(ExitBadInput, "'" + path + "' is a folder: give -o the name of a file, or - for standard output");
      case OutputKind::Absent:
      case OutputKind::Direct:
      case OutputKind::Descriptor:
        return true;
      case OutputKind::Regular:
        break;
    }
    if (options_.force) {
      return true;
    }
    if (IsTerminal(streams_.input)) {
      const std::string question = std::string(ProgramName) + ": replace the existing file '" + path + "'? [y/N] ";
      switch (ConfirmOnTerminal(question.c_str())) {
        case Confirmation::Yes:
          replaceOutput_ = true;
          return true;
        case Confirmation::No:
          return Fail(ExitBadInput, "'" + path + "' was not replaced: nothing was written");
        case Confirmation::NoTerminal:
          break;
      }
    }
    return Fail(ExitBadInput, ExistsMessage());
  }

  std::string ExistsMessage() const {
    return "'" + options_.outputPath + "' exists already: give --force to replace it, or another -o FILE";
  }

  // The block is the same as under any other credentials; only the user is told.
  void WarnOfSampleCredentials() {
    const SecretText& password = *dialog_.Box(ID_PASSWORD);
    const SecretText& passCode = *dialog_.Box(ID_PASSCODE);
    sampleCredentials_ = UsesSampleCredentials(password.Data(), password.Size(), passCode.Data(), passCode.Size());
    if (sampleCredentials_) {
      Error(SampleCredentialsWarning);
    }
  }

  // One line for a Password that a guesser would find within the Strong class's
  // time; nothing for a strong one, nothing with --quiet or the sample credentials.
  void WarnOfWeakPassword() {
    // The sample credentials' own warning says more than any time to guess.
    if (options_.quiet || sampleCredentials_) {
      return;
    }
    const SecretText& password = *dialog_.Box(ID_PASSWORD);
    const PasswordStrength strength = EstimatePasswordStrength(password.Data(), password.Size());
    if (StrengthWarns(strength)) {
      char line[StrengthTextCapacity];
      DescribePasswordStrength(strength, line, sizeof line);
      Error(line);
    }
  }

  bool SayWhatIsAwaited(bool encrypt) {
    const std::string line =
        std::string(encrypt ? "Type the text to seal, then " : "Paste the armored text, then ") + EndOfTextKeys() + "\n";
    WriteDescriptor(streams_.error, line.data(), line.size());
    return true;
  }

  bool ReadInput(bool encrypt) {
    const bool fromFile = inputFromFile_;
    const std::string& where = inputName_;
    const int descriptor = inputDescriptor_;
    bool complete = true;
    for (;;) {
      char* place = input_.Spare(ReadChunk);
      if (place == nullptr) {
        complete = OutOfMemory();
        break;
      }
      const long got = ReadDescriptor(descriptor, place, ReadChunk);
      if (got < 0) {
        const char* reason = std::strerror(errno);
        complete = Fail(ExitBadInput, "cannot read " + where + ": " + reason);
        break;
      }
      if (got == 0) {
        break;
      }
      input_.Commit(static_cast<std::size_t>(got));
      if (input_.Size() > InputMaximum) {
        complete = Fail(ExitBadInput, where + " holds more than " + std::to_string(InputMaximum) + " bytes" +
                                          (encrypt ? "; a text to encrypt may have at most " +
                                                         std::to_string(PlainTextMaximum) + " bytes"
                                                   : std::string(", more than is read to find an armored text in")));
        break;
      }
    }
    if (fromFile) {
      CloseDescriptor(descriptor);
      inputFromFile_ = false;
    }
    if (!complete) {
      return false;
    }
    if (!ReadUtf16AsUtf8()) {
      return false;
    }
    // In the terms of the input rather than of the window's boxes.
    if (input_.Size() == 0) {
      return Fail(ExitBadInput, where + " is empty: there is no " +
                                    (encrypt ? "text to seal" : "armored text to open"));
    }
    const auto* nul = static_cast<const char*>(std::memchr(input_.Data(), '\0', input_.Size()));
    if (nul != nullptr) {
      return Fail(ExitBadInput, where + " holds a NUL byte (at byte " + std::to_string(nul - input_.Data()) + "); " +
                                    (encrypt ? "only a text without NUL bytes can be sealed"
                                             : "an armored text holds none"));
    }
    return true;
  }

  // A text saved as UTF-16 with its byte-order mark (Windows Notepad's "Unicode") is
  // read as the UTF-8 it spells, as every other text is.
  bool ReadUtf16AsUtf8() {
    const ByteOrderMark order = Utf16ByteOrderMarkOf(input_.Data(), input_.Size());
    if (order == ByteOrderMark::None) {
      return true;
    }
    std::size_t length = 0;
    if (!Utf16ToUtf8(input_.Data(), input_.Size(), order, nullptr, 0, &length)) {
      return Fail(ExitBadInput, inputName_ + " starts with a UTF-16 byte-order mark but is not well-formed UTF-16");
    }
    SecretText converted;
    char* place = converted.Spare(length);
    if (place == nullptr) {
      return OutOfMemory();
    }
    Utf16ToUtf8(input_.Data(), input_.Size(), order, place, length, &length);
    converted.Commit(length);
    input_.Release();
    return input_.Assign(converted.Data(), converted.Size()) || OutOfMemory();
  }

  // The text goes into its box in the form the window holds it: CR LF line breaks.
  bool PlaceText(bool encrypt) {
    if (encrypt) {
      const SecretText& box = *dialog_.Box(ID_PLAIN_TEXT);
      if (!ConvertToCrLf(input_.Data(), input_.Size(), *dialog_.Box(ID_PLAIN_TEXT))) {
        return OutOfMemory();
      }
      // The window's limit, said in bytes of the input: its line breaks count two.
      if (box.Size() > PlainTextMaximum) {
        return Fail(ExitBadInput, inputName_ + " holds " + std::to_string(box.Size()) +
                                      " bytes with each line break counted as CR LF, as it is sealed; a text to "
                                      "seal may have at most " +
                                      std::to_string(PlainTextMaximum));
      }
    } else {
      // The whole input goes into the box, as a paste into the window: the command
      // reads it strictly first, and measures a longer one by the block it finds.
      SecretText& box = *dialog_.Box(ID_ENCRYPTED_TEXT);
      if (!ConvertToCrLf(input_.Data(), input_.Size(), box)) {
        return OutOfMemory();
      }
      blocks_ = CountPastedBlocks(box.Data(), static_cast<std::uint32_t>(box.Size()));
      if (options_.blockNumber > blocks_) {
        return Fail(ExitBadInput, "--block " + std::to_string(options_.blockNumber) + ": " + inputName_ +
                                      " holds " + std::to_string(blocks_) + " armored text" +
                                      (blocks_ == 1 ? "" : "s"));
      }
    }
    input_.Release();
    return true;
  }

  bool PlaceCredentials(bool encrypt) {
    CredentialFailure failure;
    if (!ObtainCredential(options_.password, Credential::Password, encrypt, *dialog_.Box(ID_PASSWORD), failure) ||
        !ObtainCredential(options_.passCode, Credential::PassCode, encrypt, *dialog_.Box(ID_PASSCODE), failure)) {
      return Fail(failure.exitCode, failure.message);
    }
    return true;
  }

  // The window's CR LF lines, written with the platform's line breaks unless CR LF
  // is asked for: every front end opens either.
  int WriteArmoredText() {
    const SecretText& armored = *dialog_.Box(ID_ENCRYPTED_TEXT);
    SecretText converted;
    if (!ConvertCrLfTo(armored.Data(), armored.Size(), options_.crlf ? "\r\n" : PlatformLineBreak(), converted)) {
      OutOfMemory();
      return exitCode_;
    }
    return Write(converted.Data(), converted.Size());
  }

  // UTF-8 with the chosen line breaks: an opened text that is not UTF-8 is read as
  // Windows-1252, as every window shows it. --raw writes the bytes as sealed.
  int WriteOpenedText() {
    const SecretText& opened = *dialog_.Box(ID_PLAIN_TEXT);
    if (options_.raw) {
      return Write(opened.Data(), opened.Size());
    }
    const char* lineBreak = options_.crlf ? "\r\n" : PlatformLineBreak();
    LineBreakConversion conversion{lineBreak, {}, true};
    ShowAsUtf8(opened.Data(), ConvertLineBreaks, &conversion);
    if (!conversion.complete) {
      OutOfMemory();
      return exitCode_;
    }
    const SecretText& converted = conversion.converted;
    // A device named with -o is opened once, here, to see whether it is a terminal.
    const bool direct = !options_.outputPath.empty() &&
                        (output_.kind == OutputKind::Direct || output_.kind == OutputKind::Descriptor);
    if (direct) {
      directOutput_ = OpenOutputDirectly(output_);
      if (directOutput_ < 0) {
        return CannotWrite();
      }
    }
    const bool toTerminal = options_.outputPath.empty() ? IsTerminal(streams_.output)
                            : direct                    ? IsTerminal(directOutput_)
                                                        : false;
    if (!toTerminal) {
      return Write(converted.Data(), converted.Size());
    }
    // At a terminal the text is shown, not obeyed, and the shell's prompt that
    // follows starts on a line of its own.
    SecretText shown;
    const bool endsLine = converted.Size() != 0 && converted.Data()[converted.Size() - 1] == '\n';
    if (!AppendForTerminal(converted.Data(), converted.Size(), shown) ||
        (!endsLine && !shown.Append(lineBreak, std::strlen(lineBreak)))) {
      OutOfMemory();
      return exitCode_;
    }
    return Write(shown.Data(), shown.Size());
  }

  struct LineBreakConversion {
    const char* lineBreak;
    SecretText converted;
    bool complete;
  };

  static void ConvertLineBreaks(const char* utf8, void* context) {
    auto* conversion = static_cast<LineBreakConversion*>(context);
    conversion->complete = ConvertCrLfTo(utf8, std::strlen(utf8), conversion->lineBreak, conversion->converted);
  }

  int Write(const char* bytes, std::size_t count) {
    const std::string& path = options_.outputPath;
    bool written = false;
    if (directOutput_ >= 0) {
      written = WriteAndCloseOutput(directOutput_, bytes, count);
      directOutput_ = -1;
    } else {
      written = path.empty() ? WriteDescriptor(streams_.output, bytes, count)
                             : WriteOutput(output_, bytes, count, replaceOutput_);
    }
    if (!written) {
      if (!path.empty() && errno == EEXIST) {
        // It appeared while the run went on.
        Fail(ExitBadInput, ExistsMessage());
        return exitCode_;
      }
      return CannotWrite();
    }
    return ExitDone;
  }

  int CannotWrite() {
    const std::string& path = options_.outputPath;
    const char* reason = std::strerror(errno);
    Fail(ExitBadInput,
         (path.empty() ? std::string("cannot write the result: ") : "cannot write the result to '" + path + "': ") +
             reason);
    return exitCode_;
  }

  // The commands' own out-of-memory message, for the program's own buffers too.
  bool OutOfMemory() { return Fail(ExitOutOfMemory, FoldMessage(CommandOutOfMemoryText)); }

  bool Fail(int exitCode, const std::string& message) {
    exitCode_ = exitCode;
    Error(message);
    return false;
  }

  void Error(const std::string& message) {
    const std::string line = std::string(ProgramName) + ": " + message + "\n";
    WriteDescriptor(streams_.error, line.data(), line.size());
  }

  const CliOptions& options_;
  const CliStreams& streams_;
  CliDialog dialog_;
  SecretText input_;
  std::uint32_t blocks_ = 0;  // decrypt: the blocks found in the input
  bool sampleCredentials_ = false;
  int inputDescriptor_ = -1;
  bool inputFromFile_ = false;  // inputDescriptor_ is a file of ours to close
  bool replaceOutput_ = false;  // -o FILE may replace an existing FILE
  OutputTarget output_;         // what -o FILE names
  int directOutput_ = -1;       // that device, opened, until it is written
  std::string inputName_;
  int exitCode_ = ExitDone;
};

// The pair on standard output, the reminder on standard error; every copy is wiped.
int Suggest(const CliOptions& options, const CliStreams& streams) {
  SuggestedCredentials suggestion{};
  char failure[SuggestionFailureBufferSize] = {};
  if (!SuggestCredentials(suggestion, failure)) {
    const std::string line = std::string(ProgramName) + ": " + FoldMessage(failure) + "\n";
    WriteDescriptor(streams.error, line.data(), line.size());
    return ExitRandomFailed;
  }
  const std::size_t passwordLength = std::strlen(suggestion.password);
  SecretText lines;
  const bool built = lines.Append("Password: ", 10) && lines.Append(suggestion.password, passwordLength) &&
                     lines.Append("\nPassCode: ", 11) &&
                     lines.Append(suggestion.passCode, SuggestedPassCodeLength) && lines.Append("\n", 1);
  SecureZero(&suggestion, sizeof suggestion);
  if (!built) {
    const std::string line = std::string(ProgramName) + ": " + FoldMessage(CommandOutOfMemoryText) + "\n";
    WriteDescriptor(streams.error, line.data(), line.size());
    return ExitOutOfMemory;
  }
  if (!WriteDescriptor(streams.output, lines.Data(), lines.Size())) {
    const char* reason = std::strerror(errno);
    const std::string line = std::string(ProgramName) + ": cannot write the result: " + reason + "\n";
    WriteDescriptor(streams.error, line.data(), line.size());
    return ExitBadInput;
  }
  if (!options.quiet) {
    const std::string line = std::string(ProgramName) + ": " + SuggestReminder + "\n";
    WriteDescriptor(streams.error, line.data(), line.size());
  }
  return ExitDone;
}

}  // namespace

int RunCli(int argc, const char* const argv[], const CliStreams& streams) {
  const ParsedArguments parsed = ParseArguments(argc, argv);
  if (!parsed.valid) {
    const std::string line = std::string(ProgramName) + ": " + parsed.error + "\n";
    WriteDescriptor(streams.error, line.data(), line.size());
    return ExitBadInput;
  }
  switch (parsed.options.action) {
    case CliAction::ShowHelp: {
      const bool written = WriteDescriptor(streams.output, HelpText, sizeof HelpText - 1) &&
                           (GuessEstimatorAvailable() ||
                            WriteDescriptor(streams.output, NoEstimateNote, sizeof NoEstimateNote - 1));
      return written ? ExitDone : ExitBadInput;
    }
    case CliAction::ShowVersion: {
      const std::string version = VersionText();
      return WriteDescriptor(streams.output, version.data(), version.size()) ? ExitDone : ExitBadInput;
    }
    case CliAction::Suggest:
      return Suggest(parsed.options, streams);
    case CliAction::Encrypt:
    case CliAction::Decrypt:
      break;
  }
  return CliRun(parsed.options, streams).Run();
}

}  // namespace tessarine::cli
