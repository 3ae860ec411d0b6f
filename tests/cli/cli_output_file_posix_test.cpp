// The file that -o names, under each way of writing it: nothing shows under any name
// until the whole file is on disk, not even when a signal ends the run halfway.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/cli_platform.h"
#include "tests/cli/program_runner.h"

namespace tessarine::cli {
namespace {

struct WayCase {
  const char* what;
  bool named;    // as on a filesystem without anonymous files
  bool replace;  // over an earlier file
  std::size_t nameLength;
};

void PrintTo(const WayCase& c, std::ostream* out) { *out << c.what; }

class WholeFile : public ::testing::TestWithParam<WayCase> {
 protected:
  void SetUp() override {
    if (GetParam().named) named_.emplace();
    name_ = std::string(GetParam().nameLength, 'r');
    path_ = folder_.Path(name_);
    if (GetParam().replace) folder_.Write(name_, "the earlier content\n");
    before_ = test::DirectoryListing(folder_.Path(""));
  }
  test::TemporaryDirectory folder_;
  std::optional<ScopedNamedOutputFiles> named_;
  std::string name_;
  std::string path_;
  std::vector<std::string> before_;
};

TEST_P(WholeFile, IsLeftNowhereWhenASignalEndsTheRunWhileItWrites) {
  const pid_t child = fork();
  if (child == 0) {
    // The write goes past the size limit: SIGXFSZ, whose default ends the process.
    const rlimit noCore{0, 0};
    const rlimit small{4096, 4096};
    setrlimit(RLIMIT_CORE, &noCore);
    setrlimit(RLIMIT_FSIZE, &small);
    const std::string bytes(1 << 16, 'x');
    WriteWholeFile(path_.c_str(), bytes.data(), bytes.size(), GetParam().replace);
    _exit(0);
  }
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "status " << status;
  EXPECT_EQ(test::DirectoryListing(folder_.Path("")), before_);
  if (GetParam().replace) {
    EXPECT_EQ(test::ReadWholeFile(path_), "the earlier content\n");
  }
}

TEST_P(WholeFile, AppearsWholeForItsOwnerAloneAndReplacesOnlyWhenAsked) {
  const mode_t umaskBefore = umask(0);
  const std::string content = "the whole result\n";
  const bool written = WriteWholeFile(path_.c_str(), content.data(), content.size(), GetParam().replace);
  umask(umaskBefore);
  ASSERT_TRUE(written) << std::strerror(errno);
  EXPECT_EQ(test::ReadWholeFile(path_), content);
  struct stat status = {};
  ASSERT_EQ(stat(path_.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0600u);
  EXPECT_EQ(test::DirectoryListing(folder_.Path("")), std::vector<std::string>{name_});

  errno = 0;
  EXPECT_FALSE(WriteWholeFile(path_.c_str(), "other", 5, false));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(test::ReadWholeFile(path_), content);
  EXPECT_EQ(test::DirectoryListing(folder_.Path("")), std::vector<std::string>{name_});
}

INSTANTIATE_TEST_SUITE_P(Ways, WholeFile, ::testing::Values(
    WayCase{"anonymous, a new file", false, false, 10},
    WayCase{"anonymous, over an earlier file", false, true, 10},
    WayCase{"anonymous, a 250-character name", false, true, 250},
    WayCase{"named, a new file", true, false, 10},
    WayCase{"named, over an earlier file", true, true, 10},
    WayCase{"named, a 250-character name", true, false, 250}));

TEST(WholeFile, AFolderThatDoesNotExistIsAnErrorAndLeavesNothing) {
  test::TemporaryDirectory folder;
  for (const bool named : {false, true}) {
    std::optional<ScopedNamedOutputFiles> guard;
    if (named) guard.emplace();
    errno = 0;
    EXPECT_FALSE(WriteWholeFile(folder.Path("missing/result").c_str(), "x", 1, true));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_TRUE(test::DirectoryListing(folder.Path("")).empty());
  }
}

// A run killed where no handler can clean up (SIGKILL) leaves its temporary name; the
// next write into that folder removes such names once their process has gone, and
// nothing else.
TEST(WholeFile, RemovesTheTemporaryNamesOfProcessesThatNoLongerRun) {
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  ASSERT_GT(gone, 0);
  ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
  const std::string goneName = ".tessarine-" + std::to_string(gone) + "-0";
  const std::string liveName = ".tessarine-" + std::to_string(getppid()) + "-1";
  for (const bool named : {false, true}) {
    SCOPED_TRACE(named ? "named" : "anonymous");
    std::optional<ScopedNamedOutputFiles> guard;
    if (named) guard.emplace();
    test::TemporaryDirectory folder;
    folder.Write(goneName, "a whole opened text");
    folder.Write(".tessarine-" + std::to_string(gone) + "-12", "");
    folder.Write(liveName, "another run's, still going");
    folder.Write(".tessarine-" + std::to_string(gone) + "-x", "not one of ours");
    folder.Write(".tessarine-" + std::to_string(gone), "nor this");
    folder.Write("notes", "kept");
    ASSERT_EQ(mkdir(folder.Path(".tessarine-" + std::to_string(gone) + "-3").c_str(), 0700), 0);
    ASSERT_EQ(symlink("notes", folder.Path(".tessarine-" + std::to_string(gone) + "-4").c_str()), 0);
    ASSERT_TRUE(WriteWholeFile(folder.Path("result").c_str(), "x", 1, true)) << std::strerror(errno);
    std::vector<std::string> expected = {
        ".tessarine-" + std::to_string(gone),        ".tessarine-" + std::to_string(gone) + "-3",
        ".tessarine-" + std::to_string(gone) + "-4", ".tessarine-" + std::to_string(gone) + "-x",
        liveName,                                    "notes",
        "result"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(test::DirectoryListing(folder.Path("")), expected);
  }
}

// A target that turned from a file into something else while the run went on is
// not replaced.
TEST(WholeFile, ReplacesOnlyAFile) {
  test::TemporaryDirectory folder;
  const std::string path = folder.Path("fifo");
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  for (const bool named : {false, true}) {
    std::optional<ScopedNamedOutputFiles> guard;
    if (named) guard.emplace();
    EXPECT_FALSE(WriteWholeFile(path.c_str(), "x", 1, true));
    struct stat status = {};
    ASSERT_EQ(lstat(path.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_EQ(test::DirectoryListing(folder.Path("")), std::vector<std::string>{"fifo"});
  }
}

}  // namespace
}  // namespace tessarine::cli
