// tessarine-cli's console in UTF-8, on a console of the test's own: what is written
// there lands in the console's cells as UTF-16, what is typed there (keys put into
// its input) arrives as UTF-8.
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/cli_platform.h"
#include "cli/console_windows.h"
#include "cli/secret_text.h"

namespace tessarine::cli {
namespace {

std::string Str(const SecretText& text) { return std::string(text.Data(), text.Size()); }

// Gives the test a console of its own. Under Wine, AllocConsole starts a conhost.exe
// and connects to it, and on a loaded machine that start has failed once in hundreds
// (error 1 within milliseconds, the error it also gives when conhost.exe cannot be
// started at all). None of tessarine-cli runs before the console exists, so a failed
// start is tried again, a bounded number of times with a growing wait; every failed
// try is named, in the failure output if none succeeds and on standard error if a
// later one did.
::testing::AssertionResult OpenOwnConsole() {
  constexpr int Tries = 5;
  std::string failed;
  for (int attempt = 1; attempt <= Tries; ++attempt) {
    FreeConsole();
    if (AllocConsole()) {
      if (!failed.empty()) std::fprintf(stderr, "AllocConsole succeeded at try %d after%s\n", attempt, failed.c_str());
      return ::testing::AssertionSuccess();
    }
    failed += " error " + std::to_string(GetLastError());
    Sleep(static_cast<DWORD>(100 * attempt));
  }
  return ::testing::AssertionFailure() << "AllocConsole failed " << Tries << " times:" << failed;
}

class Console : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(OpenOwnConsole());
    input_ = CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(input_, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(IsConsoleHandle(input_));
    ASSERT_TRUE(FlushConsoleInputBuffer(input_));
  }
  void TearDown() override {
    if (input_ != INVALID_HANDLE_VALUE) CloseHandle(input_);
    FreeConsole();
  }

  // Puts the units into the console's input as keys pressed and released; "\r" is
  // the Enter key.
  void Type(const std::u16string& units) {
    std::vector<INPUT_RECORD> records;
    for (const char16_t unit : units) {
      for (const BOOL down : {TRUE, FALSE}) {
        INPUT_RECORD record = {};
        record.EventType = KEY_EVENT;
        record.Event.KeyEvent.bKeyDown = down;
        record.Event.KeyEvent.wRepeatCount = 1;
        record.Event.KeyEvent.wVirtualKeyCode = unit == u'\r' ? VK_RETURN : 0;
        record.Event.KeyEvent.uChar.UnicodeChar = static_cast<WCHAR>(unit);
        records.push_back(record);
      }
    }
    DWORD written = 0;
    ASSERT_TRUE(WriteConsoleInputW(input_, records.data(), static_cast<DWORD>(records.size()), &written));
    ASSERT_EQ(written, records.size());
  }

  HANDLE input_ = INVALID_HANDLE_VALUE;
};

TEST_F(Console, OutputLandsInTheCellsAsTheCharactersOfItsUtf8) {
  const HANDLE screen = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                  nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
  ASSERT_NE(screen, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(IsConsoleHandle(screen));
  // 1023 letters put the emoji across the end of the first chunk of units.
  const std::string text = std::string(1023, 'a') + "\xf0\x9f\x98\x80 Gr\xc3\xbc\xc3\x9f" "e \xe6\x97\xa5\xe6\x9c\xac \xff!";
  const std::u16string expected = std::u16string(1023, u'a') + u"\U0001F600 Gr\u00fc\u00dfe \u65e5\u672c \uFFFD!";
  ASSERT_TRUE(WriteUtf8ToConsole(screen, text.data(), text.size()));
  std::vector<wchar_t> cells(expected.size() + 8, L'\0');
  DWORD read = 0;
  ASSERT_TRUE(ReadConsoleOutputCharacterW(screen, cells.data(), static_cast<DWORD>(expected.size()), COORD{0, 0},
                                          &read));
  ASSERT_EQ(read, expected.size());
  EXPECT_EQ(std::u16string(cells.begin(), cells.begin() + read), expected);
  CloseHandle(screen);
}

TEST_F(Console, IsNotAFileOrAPipe) {
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, nullptr, 0));
  EXPECT_FALSE(IsConsoleHandle(readEnd));
  EXPECT_FALSE(IsConsoleHandle(writeEnd));
  EXPECT_FALSE(IsConsoleHandle(INVALID_HANDLE_VALUE));
  CloseHandle(readEnd);
  CloseHandle(writeEnd);
}

struct TypedCase {
  const char* what;
  std::u16string typed;  // the keys, Enter included
  std::size_t maximum;
  TerminalAnswer result;
  std::string answer;
};

void PrintTo(const TypedCase& c, std::ostream* out) { *out << c.what; }

class TypedCredential : public Console, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TypedCredential, IsItsUtf8Bytes) {
  // A second line behind the first is not taken with it.
  Type(GetParam().typed + u"next\r");
  SecretText answer;
  EXPECT_EQ(AskOnTerminal("Password: ", answer, GetParam().maximum), GetParam().result);
  EXPECT_EQ(Str(answer), GetParam().answer);
  EXPECT_EQ(AskOnTerminal("Password again: ", answer, 64), TerminalAnswer::Answered);
  EXPECT_EQ(Str(answer), "next");
}

INSTANTIATE_TEST_SUITE_P(Cases, TypedCredential, ::testing::Values(
    TypedCase{"ASCII", u"Password1\r", 64, TerminalAnswer::Answered, "Password1"},
    TypedCase{"letters beyond ASCII and an emoji", u"P\u00e4ssw\u00f6rd \U0001F600\r", 64, TerminalAnswer::Answered,
              "P\xc3\xa4ssw\xc3\xb6rd \xf0\x9f\x98\x80"},
    TypedCase{"a PassCode with a two-byte letter", u"\u00e412\r", 4, TerminalAnswer::Answered, "\xc3\xa4" "12"},
    TypedCase{"a lone high surrogate", std::u16string{u'a', 0xD83D, u'b', u'\r'}, 64, TerminalAnswer::Answered,
              "a\xef\xbf\xbd" "b"},
    TypedCase{"a high surrogate that ends the line", std::u16string{u'a', 0xD83D, u'\r'}, 64,
              TerminalAnswer::Answered, "a\xef\xbf\xbd"},
    TypedCase{"a lone low surrogate", std::u16string{0xDE00, u'b', u'\r'}, 64, TerminalAnswer::Answered,
              "\xef\xbf\xbd" "b"},
    TypedCase{"the maximum counts bytes", u"\u00e4\u00e4\u00e4\r", 5, TerminalAnswer::TooLong, ""},
    TypedCase{"exactly the maximum in bytes", u"\u00e4\u00e4\u00e4\r", 6, TerminalAnswer::Answered,
              "\xc3\xa4\xc3\xa4\xc3\xa4"},
    TypedCase{"an empty line", u"\r", 64, TerminalAnswer::Answered, ""},
    TypedCase{"Ctrl+D cancels", u"\x04\r", 64, TerminalAnswer::Cancelled, ""},
    TypedCase{"Ctrl+Z cancels, also behind what was typed", u"Pass\x1A\r", 64, TerminalAnswer::Cancelled, ""}));

// Reads until the end with buffers of the given size, as a text is read.
std::string ReadToEnd(HANDLE input, std::size_t bufferSize) {
  std::string text;
  std::vector<char> buffer(bufferSize);
  for (int reads = 0; reads < 1000; ++reads) {
    const long got = ReadConsoleAsUtf8(input, buffer.data(), buffer.size());
    EXPECT_GE(got, 0);
    if (got <= 0) break;
    EXPECT_LE(static_cast<std::size_t>(got), bufferSize);
    text.append(buffer.data(), static_cast<std::size_t>(got));
  }
  return text;
}

TEST_F(Console, TypedTextIsUtf8UpToALineThatBeginsWithCtrlZ) {
  const std::u16string typed = u"Gr\u00fc\u00dfe \u65e5\u672c\r\U0001F600 and \U0001F600\r\r\x1A\r";
  const std::string expected =
      "Gr\xc3\xbc\xc3\x9f" "e \xe6\x97\xa5\xe6\x9c\xac\r\n\xf0\x9f\x98\x80 and \xf0\x9f\x98\x80\r\n\r\n";
  // Buffers smaller than one character's bytes too: what does not fit comes next.
  for (const std::size_t bufferSize : {std::size_t{1}, std::size_t{2}, std::size_t{5}, std::size_t{4096}}) {
    // Wine's console hands the Ctrl+Z over at once, before the Enter behind it: that
    // Enter is dropped with its line, and nothing of one round reaches the next.
    Type(typed);
    EXPECT_EQ(ReadToEnd(input_, bufferSize), expected) << "buffer of " << bufferSize;
  }
}

TEST_F(Console, WritingThroughTheStandardDescriptorsReachesTheConsole) {
  // The test's own standard output is not a console; a descriptor on the console's
  // screen is, and WriteDescriptor turns its UTF-8 into characters there.
  const HANDLE screen = CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(screen, INVALID_HANDLE_VALUE);
  CONSOLE_SCREEN_BUFFER_INFO info;
  ASSERT_TRUE(GetConsoleScreenBufferInfo(screen, &info));
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(screen), 0);
  ASSERT_GE(descriptor, 0);
  const std::string text = "\xc3\xa4\xf0\x9f\x98\x80";
  ASSERT_TRUE(WriteDescriptor(descriptor, text.data(), text.size()));
  wchar_t cells[3] = {};
  DWORD read = 0;
  ASSERT_TRUE(ReadConsoleOutputCharacterW(screen, cells, 3, info.dwCursorPosition, &read));
  EXPECT_EQ(std::u16string(cells, cells + read), u"\u00e4\U0001F600");
  _close(descriptor);
}

// The temporary file of -o and a console event that ends the run while it exists.
// The test runs itself again as the writer, on the same console, which it pauses
// once its temporary file is whole; then sends the event to the console.
constexpr char WriterVariable[] = "TESSARINE_TEST_OUTPUT_WRITER";
constexpr char PausedVariable[] = "TESSARINE_TEST_OUTPUT_PAUSED";

HANDLE writerPaused = nullptr;

void PauseForTheEvent() {
  SetEvent(writerPaused);
  Sleep(INFINITE);
}

// The writer's part: the test program started with the variable set is the writer
// alone, before any test runs, and never returns from here.
const bool writerStarted = [] {
  const char* path = std::getenv(WriterVariable);
  const char* pausedName = std::getenv(PausedVariable);
  if (path == nullptr || pausedName == nullptr) return false;
  SetConsoleCtrlHandler(nullptr, FALSE);  // Ctrl+C is this process's again
  writerPaused = OpenEventA(EVENT_MODIFY_STATE, FALSE, pausedName);
  if (writerPaused == nullptr) ExitProcess(2);
  SetOutputPauseForTests(PauseForTheEvent);
  WriteWholeFile(path, "the opened text", 15, false);
  ExitProcess(3);  // the write went on past its pause
}();

// The swallowing handler keeps this process alive when the event goes to the console.
BOOL WINAPI SwallowConsoleEvent(DWORD) { return TRUE; }

std::vector<std::string> Listing(const std::string& directory) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  const HANDLE search = FindFirstFileA((directory + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = found.cFileName;
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return names;
}

// What -o names: a new file, an existing one replaced only when asked, a folder
// refused, a device (NUL) written as it is and never replaced.
TEST(OutputTarget, IsWrittenAsWhatItIs) {
  char base[MAX_PATH] = {};
  ASSERT_NE(GetTempPathA(MAX_PATH, base), 0u);
  const std::string directory = std::string(base) + "tessarine-targets-" + std::to_string(GetCurrentProcessId());
  CreateDirectoryA(directory.c_str(), nullptr);
  const std::string file = directory + "\\result.txt";
  DeleteFileA(file.c_str());

  OutputTarget target;
  ASSERT_TRUE(ExamineOutput(file.c_str(), target));
  EXPECT_EQ(target.kind, OutputKind::Absent);
  ASSERT_TRUE(WriteOutput(target, "first", 5, false));
  ASSERT_TRUE(ExamineOutput(file.c_str(), target));
  EXPECT_EQ(target.kind, OutputKind::Regular);
  errno = 0;
  EXPECT_FALSE(WriteOutput(target, "second", 6, false));
  EXPECT_EQ(errno, EEXIST);
  ASSERT_TRUE(WriteOutput(target, "second", 6, true));
  const HANDLE read = CreateFileA(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(read, INVALID_HANDLE_VALUE);
  char content[16] = {};
  DWORD got = 0;
  ReadFile(read, content, sizeof content, &got, nullptr);
  CloseHandle(read);
  EXPECT_EQ(std::string(content, got), "second");

  ASSERT_TRUE(ExamineOutput(directory.c_str(), target));
  EXPECT_EQ(target.kind, OutputKind::Directory);

  ASSERT_TRUE(ExamineOutput("NUL", target));
  EXPECT_EQ(target.kind, OutputKind::Direct);
  EXPECT_TRUE(WriteOutput(target, "gone", 4, true));
  const int device = OpenOutputDirectly(target);
  ASSERT_GE(device, 0);
  EXPECT_FALSE(IsTerminal(device));
  EXPECT_TRUE(WriteAndCloseOutput(device, "gone", 4));

  DeleteFileA(file.c_str());
  RemoveDirectoryA(directory.c_str());
}

// No console event but TerminateProcess, which no handler sees.
constexpr DWORD Terminated = 0xFFFF;

TEST(OutputTemporaryFile, IsRemovedWhenAConsoleEventEndsTheRun) {
  char self[MAX_PATH] = {};
  ASSERT_NE(GetModuleFileNameA(nullptr, self, MAX_PATH), 0u);
  char base[MAX_PATH] = {};
  ASSERT_NE(GetTempPathA(MAX_PATH, base), 0u);
  ASSERT_TRUE(OpenOwnConsole());
  ASSERT_TRUE(SetConsoleCtrlHandler(SwallowConsoleEvent, TRUE));
  for (const DWORD event : {DWORD{CTRL_C_EVENT}, DWORD{CTRL_BREAK_EVENT}, Terminated}) {
    SCOPED_TRACE(event == CTRL_C_EVENT ? "Ctrl+C" : event == CTRL_BREAK_EVENT ? "Ctrl+Break" : "TerminateProcess");
    const std::string directory =
        std::string(base) + "tessarine-console-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(event);
    for (const std::string& name : Listing(directory)) DeleteFileA((directory + "\\" + name).c_str());
    RemoveDirectoryA(directory.c_str());  // what an earlier run that was cut short left
    ASSERT_TRUE(CreateDirectoryA(directory.c_str(), nullptr)) << GetLastError();
    const std::string path = directory + "\\result.txt";
    const std::string pausedName =
        "tessarine-paused-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(event);
    const HANDLE paused = CreateEventA(nullptr, TRUE, FALSE, pausedName.c_str());
    ASSERT_NE(paused, nullptr) << GetLastError();

    ASSERT_TRUE(SetEnvironmentVariableA(WriterVariable, path.c_str()));
    ASSERT_TRUE(SetEnvironmentVariableA(PausedVariable, pausedName.c_str()));
    std::string command = "\"" + std::string(self) + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION writer = {};
    // Ctrl+Break goes to the writer's own process group, Ctrl+C to the whole console.
    const DWORD group = event != CTRL_C_EVENT ? CREATE_NEW_PROCESS_GROUP : 0;
    ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, group, nullptr, nullptr, &startup,
                               &writer))
        << GetLastError();
    SetEnvironmentVariableA(WriterVariable, nullptr);
    SetEnvironmentVariableA(PausedVariable, nullptr);

    ASSERT_EQ(WaitForSingleObject(paused, 60000), WAIT_OBJECT_0) << "the writer never paused";
    const std::vector<std::string> during = Listing(directory);
    ASSERT_EQ(during.size(), 1u);
    EXPECT_EQ(during[0].rfind(".tessarine-" + std::to_string(writer.dwProcessId) + "-", 0), 0u) << during[0];

    if (event == Terminated) {
      ASSERT_TRUE(TerminateProcess(writer.hProcess, 1));
      ASSERT_EQ(WaitForSingleObject(writer.hProcess, 60000), WAIT_OBJECT_0);
      EXPECT_EQ(Listing(directory), during) << "a killed process leaves its name";
      // The next write there removes it, as its process is gone.
      ASSERT_TRUE(WriteWholeFile((directory + "\\next.txt").c_str(), "x", 1, false));
      EXPECT_EQ(Listing(directory), std::vector<std::string>{"next.txt"});
      DeleteFileA((directory + "\\next.txt").c_str());
    } else if (!GenerateConsoleCtrlEvent(event, group != 0 ? writer.dwProcessId : 0)) {
      // Wine 8 sends no Ctrl+Break (ERROR_INVALID_HANDLE); Windows does.
      EXPECT_EQ(event, DWORD{CTRL_BREAK_EVENT}) << GetLastError();
      TerminateProcess(writer.hProcess, 1);
      WaitForSingleObject(writer.hProcess, 60000);
      for (const std::string& name : Listing(directory)) DeleteFileA((directory + "\\" + name).c_str());
    } else {
      ASSERT_EQ(WaitForSingleObject(writer.hProcess, 60000), WAIT_OBJECT_0) << "the event did not end the writer";
      EXPECT_TRUE(Listing(directory).empty()) << "left: " << (Listing(directory).empty() ? "" : Listing(directory)[0]);
    }
    CloseHandle(writer.hThread);
    CloseHandle(writer.hProcess);
    CloseHandle(paused);
    RemoveDirectoryA(directory.c_str());
  }
  SetConsoleCtrlHandler(SwallowConsoleEvent, FALSE);
  FreeConsole();
}

}  // namespace
}  // namespace tessarine::cli
