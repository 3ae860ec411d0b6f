// The program run in-process, where the test seams reach: the random source and the
// heap.
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/start_core.h"
#include "cli/cli_run.h"
#include "cli/exit_codes.h"
#include "tests/cli/program_runner.h"
#include "tests/support/fake_random.h"
#include "tests/support/heap_recorder.h"

namespace tessarine::cli {
namespace {

// Runs the command-line program inside the test process, so that a scripted random source and a
// recording heap can act on it. The fixture writes credentials and input to files, lets RunCli
// write to two more files, and returns their contents with the exit code. The tests install a fake
// or a recorder first and then call Run, so the object's lifetime covers the whole run. They check
// that each kind of failure has its own exit code and one-line message, and that heap blocks are
// released and wiped on success and on failure alike.
constexpr char Password[] = "Tr0ub4dor&3x";
constexpr char PassCode[] = "k9#Q";

struct RunResult {
  int exitCode;
  std::string output;
  std::string error;
};

class InProcess : public ::testing::Test {
 protected:
  // What the program's main does first.
  static void SetUpTestSuite() { StartCore(); }

  // The counter is raised in the first statement, so the input, output and error files of one run
  // share a number: the second run uses input-2, out-2 and err-2. The credential files keep their
  // names and are written again with the same contents.
  RunResult Run(const std::string& command, const std::string& input) {
    const std::string inputPath = files_.Write("input-" + std::to_string(++runs_), input);
    const std::string passwordPath = files_.Write("pw", std::string(Password) + "\n");
    const std::string passCodePath = files_.Write("pc", std::string(PassCode) + "\n");
    const std::string outputPath = files_.Path("out-" + std::to_string(runs_));
    const std::string errorPath = files_.Path("err-" + std::to_string(runs_));
    const int output = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int error = open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const char* argv[] = {"tessarine-cli", command.c_str(), "--password-file", passwordPath.c_str(),
                          "--passcode-file", passCodePath.c_str(), inputPath.c_str()};
    CliStreams streams;
    streams.output = output;
    streams.error = error;
    // The 7 must match the number of entries in argv, the program name included.
    const int exitCode = RunCli(7, argv, streams);
    // Both descriptors belong to this method, which closes them before the files are read back by
    // path.
    close(output);
    close(error);
    return {exitCode, test::ReadWholeFile(outputPath), test::ReadWholeFile(errorPath)};
  }

  test::TemporaryDirectory files_;
  int runs_ = 0;
};

// The second number in a script is the draw that fails, counted from 1: 1 refuses the first draw
// and 700 lets 699 succeed. A failed acquire needs no number, because no draw is reached.
struct RandomFailureCase {
  const char* what;
  test::FakeRandomScript script;
  const char* message;
};

void PrintTo(const RandomFailureCase& c, std::ostream* out) { *out << c.what; }

class RandomSourceFailure : public InProcess, public ::testing::WithParamInterface<RandomFailureCase> {};

TEST_P(RandomSourceFailure, ExitsWithThreeAndTheWindowsMessage) {
  test::ScopedFakeRandom random(GetParam().script);
  const RunResult result = Run("encrypt", "a text\n");
  EXPECT_EQ(result.exitCode, ExitRandomFailed);
  // The late failure matters most here: even after hundreds of good draws, no part of a result may
  // have reached the output.
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.error, std::string("tessarine-cli: ") + GetParam().message + "\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, RandomSourceFailure, ::testing::Values(
    RandomFailureCase{"cannot be opened", {{RandomAcquireResult::Failed}}, "No Handle from CryptAcsquireContext."},
    RandomFailureCase{"fails on the first draw", {{}, 1}, "Unable to generate Random Digits."},
    RandomFailureCase{"fails on a late draw", {{}, 700}, "Unable to generate Random Digits."}));

TEST_F(InProcess, EveryBufferIsOverwrittenBeforeItIsReleased) {
  // One recorder spans both runs, so the checks at the end cover encrypting and decrypting
  // together.
  test::HeapRecorder heap;
  const RunResult sealed = Run("encrypt", "a secret text\nover two lines\n");
  ASSERT_EQ(sealed.exitCode, ExitDone) << sealed.error;
  // The sealed text is put below a line of mail and after a quote mark, so decrypting has to find
  // it among other text.
  const RunResult opened = Run("decrypt", "Re: your mail\n\n> " + sealed.output);
  ASSERT_EQ(opened.exitCode, ExitDone) << opened.error;
  EXPECT_EQ(opened.output, "a secret text\nover two lines\n");
  EXPECT_TRUE(heap.EverythingReleased());
  EXPECT_TRUE(heap.EveryWipedReleaseHoldsOnlyF());
  // Only the block table's array of row references goes back unwiped, once a run.
  std::size_t unwiped = 0;
  for (const auto& release : heap.Releases()) unwiped += release.wiped ? 0 : 1;
  // Two runs with one unwiped release each give 2. A higher count means that some other buffer
  // went back without being wiped.
  EXPECT_EQ(unwiped, 2u);
}

using OutOfMemory = InProcess;

// A first run only records the allocations. The later runs repeat the same command and input, so
// that a position in that record names the same allocation again.
TEST_F(OutOfMemory, EachRefusedAllocationExitsWithFiveAndReleasesEverything) {
  std::vector<test::HeapEvent> allocations;
  {
    test::HeapRecorder heap;
    ASSERT_EQ(Run("encrypt", "a text\n").exitCode, ExitDone);
    // The list is copied out because the recorder ends with this scope, before the next one is
    // made.
    allocations = heap.Allocations();
  }
  std::size_t commandBuffer = 0;  // 1-based index of the command's first buffer, 10016 bytes
  for (std::size_t index = 0; index < allocations.size() && commandBuffer == 0; ++index) {
    // FailAllocation counts from 1, so a match at vector index 4 is stored as 5. Zero means not
    // found yet and keeps the loop going, which makes the first match win.
    if (allocations[index].size == 10016) commandBuffer = index + 1;
  }
  // Above 1 means that the buffer was found and is not the very first allocation, so the first two
  // cases below are different ones.
  ASSERT_GT(commandBuffer, 1u);
  // The program's own input buffer, the command's first buffer, the last block row,
  // and the very last allocation (the result box).
  for (const std::size_t refused : {std::size_t{1}, commandBuffer, allocations.size() - 1, allocations.size()}) {
    test::HeapRecorder heap;
    heap.FailAllocation(refused);
    const RunResult result = Run("encrypt", "a text\n");
    EXPECT_EQ(result.exitCode, ExitOutOfMemory) << "refused allocation " << refused;
    EXPECT_EQ(result.output, "") << "refused allocation " << refused;
    EXPECT_EQ(result.error, "tessarine-cli: Not enough memory to run this command.\n")
        << "refused allocation " << refused;
    EXPECT_TRUE(heap.EverythingReleased()) << "refused allocation " << refused;
    EXPECT_TRUE(heap.EveryWipedReleaseHoldsOnlyF()) << "refused allocation " << refused;
  }
}

// The numbers are written out instead of the named constants, so a changed constant fails here.
// Scripts that call the program see these values.
TEST(ExitCodes, ComeFromHowTheCommandEnded) {
  EXPECT_EQ(ExitCodeOf(CommandResult::Done), 0);
  EXPECT_EQ(ExitCodeOf(CommandResult::Altered), 1);
  EXPECT_EQ(ExitCodeOf(CommandResult::InputRejected), 2);
  EXPECT_EQ(ExitCodeOf(CommandResult::RandomSourceFailed), 3);
  EXPECT_EQ(ExitCodeOf(CommandResult::TooShort), 4);
  EXPECT_EQ(ExitCodeOf(CommandResult::OutOfMemory), 5);
}

}  // namespace
}  // namespace tessarine::cli
