// The calls of the Windows process hardening, recorded in this process: what each is
// asked, in which order, and that a Windows without some of them still gets the rest.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/process_hardening_win32.h"

namespace tessarine {
namespace {

// One recorded call. The recorders fill it and ExpectCalls compares it field by field, so the
// tests can write their expectations as plain lists.
struct Call {
  std::string name;
  unsigned long value;  // the flags, the policy, or the path's length
  // Stays 0 for the two directory calls, which carry no policy buffer.
  DWORD policyFlags;
};

// Shared by the three recorders, which get no context argument; Harden empties it before each run.
std::vector<Call> calls;
// What every recorder returns, so a single value makes all calls succeed or all be refused.
int answer = TRUE;

int RecordDefaultDirectories(unsigned long flags) {
  calls.push_back({"SetDefaultDllDirectories", flags, 0});
  return answer;
}

int RecordDllDirectory(const wchar_t* path) {
  // A null path is recorded as ~0ul to keep it apart from the empty path, whose length is 0: null
  // would restore the default search order, while empty takes the current directory out of it.
  calls.push_back({"SetDllDirectoryW", path == nullptr ? ~0ul : static_cast<unsigned long>(wcslen(path)), 0});
  return answer;
}

int RecordPolicy(int policy, void* buffer, std::size_t length) {
  // Every policy this program sets is one DWORD of flags.
  EXPECT_EQ(length, sizeof(DWORD)) << "policy " << policy;
  // The flags are copied out during the call, because the buffer belongs to the caller.
  calls.push_back({"SetProcessMitigationPolicy", static_cast<unsigned long>(policy), *static_cast<DWORD*>(buffer)});
  return answer;
}

// Returns a copy of the record, which the next run's clear leaves untouched.
std::vector<Call> Harden(const WindowsHardeningCalls& with, int answerOfEach) {
  calls.clear();
  answer = answerOfEach;
  HardenProcessWith(with);
  return calls;
}

void ExpectCalls(const std::vector<Call>& seen, const std::vector<Call>& expected, const char* what) {
  // Stops here on a length mismatch, since the loop indexes both lists by the size of one.
  ASSERT_EQ(seen.size(), expected.size()) << what;
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].name, expected[i].name) << what << ", call " << i;
    EXPECT_EQ(seen[i].value, expected[i].value) << what << ", call " << i;
    EXPECT_EQ(seen[i].policyFlags, expected[i].policyFlags) << what << ", call " << i << std::hex;
  }
}

// The order counts, as ExpectCalls compares by position.
const std::vector<Call> Policies = {
    {"SetProcessMitigationPolicy", ProcessDynamicCodePolicy, 0x1},            // ProhibitDynamicCode
    {"SetProcessMitigationPolicy", ProcessExtensionPointDisablePolicy, 0x1},  // DisableExtensionPoints
    {"SetProcessMitigationPolicy", ProcessImageLoadPolicy, 0x3},  // NoRemoteImages, NoLowMandatoryLabelImages
    {"SetProcessMitigationPolicy", ProcessStrictHandleCheckPolicy, 0x3},  // raise, permanently
};

TEST(WindowsHardening, LibrariesFromTheSystemFolderFirstThenEveryPolicy) {
  std::vector<Call> expected = {{"SetDefaultDllDirectories", LOAD_LIBRARY_SEARCH_SYSTEM32, 0},
                                {"SetDllDirectoryW", 0, 0}};
  expected.insert(expected.end(), Policies.begin(), Policies.end());
  const WindowsHardeningCalls all = {RecordDefaultDirectories, RecordDllDirectory, RecordPolicy};
  ExpectCalls(Harden(all, TRUE), expected, "every call answers");
  // A refusal must not end the sequence: the same 2 + 4 = 6 calls are expected.
  ExpectCalls(Harden(all, FALSE), expected, "every call refused");
}

// A null entry stands for a function this Windows lacks; it is skipped and the others still run,
// so the first case expects 1 + 4 = 5 calls.
TEST(WindowsHardening, AnOlderWindowsGetsWhatItHas) {
  std::vector<Call> withoutDefaults = {{"SetDllDirectoryW", 0, 0}};
  withoutDefaults.insert(withoutDefaults.end(), Policies.begin(), Policies.end());
  ExpectCalls(Harden({nullptr, RecordDllDirectory, RecordPolicy}, TRUE), withoutDefaults,
              "without SetDefaultDllDirectories");
  ExpectCalls(Harden({RecordDefaultDirectories, RecordDllDirectory, nullptr}, TRUE),
              {{"SetDefaultDllDirectories", LOAD_LIBRARY_SEARCH_SYSTEM32, 0}, {"SetDllDirectoryW", 0, 0}},
              "without SetProcessMitigationPolicy");
  ExpectCalls(Harden({nullptr, nullptr, nullptr}, TRUE), {}, "with none of them");
}

}  // namespace
}  // namespace tessarine
