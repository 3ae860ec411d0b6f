#include "cli/credentials.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "app/input_checks.h"
#include "cli/cli_platform.h"
#include "cli/exit_codes.h"
#include "cli/message_fold.h"
#include "resources/control_ids.h"
#include "runtime/secure_fill.h"

namespace tessarine::cli {

namespace {

struct CredentialNames {
  const char* name;
  const char* fileFlag;
  const char* descriptorFlag;
  const char* prompt;
  const char* confirmPrompt;
  const char* rule;
};

const CredentialNames& NamesOf(Credential credential) {
  static const CredentialNames password{"Password", "--password-file", "--password-fd", "Password: ",
                                        "Password again: ",
                                        "a Password has 8 to 22 characters"};
  static const CredentialNames passCode{"PassCode", "--passcode-file", "--passcode-fd", "PassCode: ",
                                        "PassCode again: ",
                                        "a PassCode has 4 characters"};
  return credential == Credential::Password ? password : passCode;
}

bool Fail(CredentialFailure& failure, int exitCode, std::string message) {
  failure.exitCode = exitCode;
  failure.message = std::move(message);
  return false;
}

std::string TooLongMessage(const CredentialNames& names, const std::string& where) {
  return "the " + std::string(names.name) + " " + where + " is longer than " + std::to_string(CredentialLineMaximum) +
         " bytes; " + names.rule;
}

bool FromDescriptorLine(int descriptor, const CredentialNames& names, const std::string& where, SecretText& value,
                        CredentialFailure& failure) {
  switch (ReadFirstLine(descriptor, value, CredentialLineMaximum)) {
    case LineRead::Read:
      return true;
    case LineRead::Failed: {
      const char* reason = std::strerror(errno);
      return Fail(failure, ExitBadInput, "cannot read the " + std::string(names.name) + " " + where + ": " + reason);
    }
    case LineRead::TooLong:
      return Fail(failure, ExitBadInput, TooLongMessage(names, where));
    case LineRead::OutOfMemory:
      break;
  }
  return Fail(failure, ExitOutOfMemory, "not enough memory to read the " + std::string(names.name));
}

bool FromFile(const CredentialOption& option, const CredentialNames& names, SecretText& value,
              CredentialFailure& failure) {
  const int descriptor = OpenFileForReading(option.path.c_str());
  if (descriptor < 0) {
    const char* reason = std::strerror(errno);
    return Fail(failure, ExitBadInput,
                "cannot open the " + std::string(names.name) + " file '" + option.path + "' (" + names.fileFlag +
                    "): " + reason);
  }
  const bool read = FromDescriptorLine(descriptor, names, "in '" + option.path + "'", value, failure);
  CloseDescriptor(descriptor);
  return read;
}

bool Ask(const char* prompt, const CredentialNames& names, SecretText& value, CredentialFailure& failure) {
  switch (AskOnTerminal(prompt, value, CredentialLineMaximum)) {
    case TerminalAnswer::Answered:
      return true;
    case TerminalAnswer::NoTerminal:
      return Fail(failure, ExitBadInput,
                  "no " + std::string(names.name) + " given and no terminal to ask for it on: use " + names.fileFlag +
                      " PATH or " + names.descriptorFlag + " N");
    case TerminalAnswer::Failed: {
      const char* reason = std::strerror(errno);
      return Fail(failure, ExitBadInput,
                  "cannot read the " + std::string(names.name) + " from the terminal: " + reason + "; use " +
                      names.fileFlag + " PATH or " + names.descriptorFlag + " N");
    }
    case TerminalAnswer::TooLong:
      return Fail(failure, ExitBadInput, TooLongMessage(names, "typed"));
    case TerminalAnswer::Cancelled:
      return Fail(failure, ExitBadInput, "cancelled");
    case TerminalAnswer::OutOfMemory:
      break;
  }
  return Fail(failure, ExitOutOfMemory, "not enough memory to read the " + std::string(names.name));
}

// The window's own message when a typed credential's length breaks its rule, in
// the bytes of the reading the command takes, folded into one line; empty when it
// is accepted. Encrypt is the command that confirms.
std::string LengthRefusal(Credential credential, bool confirm, const SecretText& value) {
  char message[CheckMessageBufferSize];
  const bool accepted =
      CheckTypedCredential(confirm ? DialogCommand::Encrypt : DialogCommand::Decrypt,
                           credential == Credential::Password ? ID_PASSWORD : ID_PASSCODE, value.Data(), value.Size(),
                           message);
  return accepted ? std::string() : FoldMessage(message);
}

// Asks until an answer passes its length rule and, when confirming, is typed the
// same twice; each refusal is said on the terminal in front of the next question.
// After the last attempt the refusal ends the run.
bool FromTerminal(Credential credential, const CredentialNames& names, bool confirm, SecretText& value,
                  CredentialFailure& failure) {
  std::string refusal;
  for (int attempt = 1; attempt <= TerminalAttempts; ++attempt) {
    const std::string prompt = refusal.empty() ? names.prompt : refusal + "\n" + names.prompt;
    if (!Ask(prompt.c_str(), names, value, failure)) {
      return false;
    }
    refusal = LengthRefusal(credential, confirm, value);
    if (!refusal.empty()) {
      value.Clear();
      failure.message = refusal;
      continue;
    }
    if (!confirm) {
      return true;
    }
    SecretText again;
    if (!Ask(names.confirmPrompt, names, again, failure)) {
      value.Clear();
      return false;
    }
    if (again.Equals(value)) {
      return true;
    }
    value.Clear();
    failure.message =
        "the two " + std::string(names.name) + "s typed differ: type the same " + names.name + " twice";
    refusal = "The two " + std::string(names.name) + "s typed differ; type the " + names.name + " again.";
  }
  return Fail(failure, ExitBadInput, failure.message);
}

}  // namespace

LineRead ReadFirstLine(int descriptor, SecretText& line, std::size_t maximum) {
  line.Clear();
  LineRead result = LineRead::Read;
  char byte = 0;
  for (;;) {
    const long got = ReadDescriptor(descriptor, &byte, 1);
    if (got < 0) {
      result = LineRead::Failed;
      break;
    }
    if (got == 0 || byte == '\n') {
      break;
    }
    // Room for a CR that turns out to belong to the line break.
    if (line.Size() == maximum + 1) {
      result = LineRead::TooLong;
      break;
    }
    if (!line.Append(byte)) {
      result = LineRead::OutOfMemory;
      break;
    }
  }
  const bool crLf = byte == '\n' && line.Size() != 0 && line.Data()[line.Size() - 1] == '\r';
  SecureZero(&byte, sizeof byte);
  if (crLf) {
    line.Truncate(line.Size() - 1);
  }
  if (result == LineRead::Read && line.Size() > maximum) {
    result = LineRead::TooLong;
  }
  if (result != LineRead::Read) {
    line.Clear();
  }
  return result;
}

bool ObtainCredential(const CredentialOption& option, Credential credential, bool confirm, SecretText& value,
                      CredentialFailure& failure) {
  const CredentialNames& names = NamesOf(credential);
  bool obtained = false;
  switch (option.from) {
    case CredentialFrom::File:
      obtained = FromFile(option, names, value, failure);
      break;
    case CredentialFrom::Descriptor:
      obtained = FromDescriptorLine(option.descriptor, names,
                                    "from descriptor " + std::to_string(option.descriptor) + " (" +
                                        names.descriptorFlag + ")",
                                    value, failure);
      break;
    case CredentialFrom::Terminal:
      obtained = FromTerminal(credential, names, confirm, value, failure);
      break;
  }
  if (obtained && std::memchr(value.Data(), '\0', value.Size()) != nullptr) {
    value.Clear();
    return Fail(failure, ExitBadInput, "the " + std::string(names.name) + " holds a NUL byte; it must be plain text");
  }
  return obtained;
}

}  // namespace tessarine::cli
