// The Windows side of the interop checks: seals or opens texts in a running
// tessarine.exe, typed into its boxes and read back through the wide window
// messages, as a Unicode keyboard or the clipboard hands them over. The files hold
// UTF-8.
//   tests_windows_interop seal|open INPUT OUTPUT [PASSWORD_FILE PASSCODE_FILE]
// seal: INPUT is the text, OUTPUT receives the armored text from the Encrypted-Text
// box; open: INPUT is an armored text, OUTPUT receives the Text-to-Encrypt box. The
// credentials are the first lines of their files; without them the template's
// sample credentials stay.
//   tests_windows_interop batch JOBS
// batch: each line of JOBS is "seal|open INPUT OUTPUT PASSWORD_FILE PASSCODE_FILE",
// all run in one start of the program.
//   tests_windows_interop show INPUT READY
// show: seals INPUT and leaves the dialog open for a screenshot; READY receives the
// dialog's screen rectangle as WIDTHxHEIGHT+X+Y, and the tool waits until the
// program ends.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "resources/control_ids.h"
#include "tests/support/file_bytes.h"
#include "tests/windows/driven_dialog.h"

namespace {

using tessarine::test::ReadFileBytes;
using tessarine::test::WriteFileBytes;
using tessarine::windows_test::DrivenDialog;
using tessarine::windows_test::Utf8FromWide;
using tessarine::windows_test::WideFromUtf8;
using tessarine::windows_test::WindowsPath;

struct Job {
  bool seal;
  std::string input;
  std::string output;
  std::string passwordFile;  // empty: the sample credentials
  std::string passCodeFile;
};

bool FirstLine(const std::string& path, std::string& line) {
  if (!ReadFileBytes(WindowsPath(path), line)) return false;
  line = line.substr(0, line.find('\n'));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

// Runs one job in the running program; false, with a line on standard error, when a
// file cannot be read or written.
bool RunJob(DrivenDialog& program, const Job& job) {
  std::string input;
  if (!ReadFileBytes(WindowsPath(job.input), input)) {
    std::fprintf(stderr, "cannot read %s\n", job.input.c_str());
    return false;
  }
  if (!job.passwordFile.empty()) {
    std::string password, passCode;
    if (!FirstLine(job.passwordFile, password) || !FirstLine(job.passCodeFile, passCode)) {
      std::fprintf(stderr, "cannot read the credentials of %s\n", job.input.c_str());
      return false;
    }
    program.TypeWide(ID_PASSWORD, WideFromUtf8(password));
    program.TypeWide(ID_PASSCODE, WideFromUtf8(passCode));
  }
  const int resultBox = job.seal ? ID_ENCRYPTED_TEXT : ID_PLAIN_TEXT;
  program.TypeWide(resultBox, L"");
  program.TypeWide(job.seal ? ID_PLAIN_TEXT : ID_ENCRYPTED_TEXT, WideFromUtf8(input));
  program.Click(job.seal ? ID_ENCRYPT_BUTTON : ID_DECRYPT_BUTTON);
  const std::string result = Utf8FromWide(program.TextWide(resultBox));
  if (result.empty()) {
    std::fprintf(stderr, "%s of %s: the result box is still empty after the button's command\n",
                 job.seal ? "seal" : "open", job.input.c_str());
    return false;
  }
  if (!WriteFileBytes(WindowsPath(job.output), result)) {
    std::fprintf(stderr, "cannot write %s\n", job.output.c_str());
    return false;
  }
  return true;
}

bool ReadJobs(const std::string& path, std::vector<Job>& jobs) {
  std::string text;
  if (!ReadFileBytes(WindowsPath(path), text)) return false;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    std::istringstream fields(line);
    std::string command;
    Job job;
    if (!(fields >> command >> job.input >> job.output >> job.passwordFile >> job.passCodeFile) ||
        (command != "seal" && command != "open")) {
      return false;
    }
    job.seal = command == "seal";
    jobs.push_back(job);
  }
  return true;
}

int Usage(const char* program) {
  std::fprintf(stderr,
               "usage: %s seal|open INPUT OUTPUT [PASSWORD_FILE PASSCODE_FILE]\n"
               "       %s batch JOBS\n"
               "       %s show INPUT READY\n",
               program, program, program);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage(argv[0]);
  const std::string command = argv[1];
  std::vector<Job> jobs;
  if (command == "batch" && argc == 3) {
    if (!ReadJobs(argv[2], jobs)) {
      std::fprintf(stderr, "cannot read the jobs in %s\n", argv[2]);
      return 2;
    }
  } else if ((command == "seal" || command == "open") && (argc == 4 || argc == 6)) {
    jobs.push_back({command == "seal", argv[2], argv[3], argc == 6 ? argv[4] : "", argc == 6 ? argv[5] : ""});
  } else if (command != "show" || argc != 4) {
    return Usage(argv[0]);
  }

  DrivenDialog program;
  if (!program.Start()) {
    std::fprintf(stderr, "no dialog from %s (%s)\n", tessarine::windows_test::ProgramPath().c_str(),
                 program.Running() ? "still running" : "not running");
    return 1;
  }
  if (command == "show") {
    std::string input;
    if (!ReadFileBytes(WindowsPath(argv[2]), input)) {
      std::fprintf(stderr, "cannot read %s\n", argv[2]);
      return 2;
    }
    program.TypeWide(ID_PLAIN_TEXT, WideFromUtf8(input));
    program.Click(ID_ENCRYPT_BUTTON);
    SetForegroundWindow(program.Dialog());
    RECT rect = {};
    GetWindowRect(program.Dialog(), &rect);
    const std::string geometry = std::to_string(rect.right - rect.left) + "x" + std::to_string(rect.bottom - rect.top) +
                                 "+" + std::to_string(rect.left) + "+" + std::to_string(rect.top) + "\n";
    if (!WriteFileBytes(WindowsPath(argv[3]), geometry)) return 2;
    while (program.Running()) Sleep(200);
    return 0;
  }
  for (const Job& job : jobs) {
    if (!RunJob(program, job)) return 2;
  }
  const long exitCode = program.CloseAndWait();
  if (exitCode != 0) {
    std::fprintf(stderr, "the program did not close with exit code 0 but %ld (-2: still running)\n", exitCode);
    return 1;
  }
  return 0;
}
