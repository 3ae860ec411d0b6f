#include "app/sample_credentials.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "resources/control_ids.h"
#include "tests/support/memory_dialog.h"

namespace tessarine {
namespace {

struct SampleCase {
  const char* what;
  const char* password;
  const char* passCode;
  bool sample;
};

void PrintTo(const SampleCase& c, std::ostream* out) { *out << c.what; }

class SampleCredentials : public ::testing::TestWithParam<SampleCase> {};

TEST_P(SampleCredentials, AreRecognisedOnlyWhenBothMatchExactly) {
  const SampleCase& c = GetParam();
  EXPECT_EQ(UsesSampleCredentials(c.password, std::strlen(c.password), c.passCode, std::strlen(c.passCode)),
            c.sample);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SampleCredentials,
    ::testing::Values(SampleCase{"both sample", "%^& (tEa7, k1Ng) &^%", "HJKM", true},
                      SampleCase{"own PassCode", "%^& (tEa7, k1Ng) &^%", "HJKN", false},
                      SampleCase{"own Password", "%^& (tEa7, k1Ng) &^!", "HJKM", false},
                      SampleCase{"sample Password with a blank more", "%^& (tEa7, k1Ng) &^% ", "HJKM", false},
                      SampleCase{"sample PassCode cut short", "%^& (tEa7, k1Ng) &^%", "HJK", false},
                      SampleCase{"empty boxes", "", "", false}));

TEST(SampleCredentials, ReadsNoByteBeyondTheGivenLengths) {
  // The boxes' buffers need not end with a NUL; the sample's own text follows here.
  const char password[] = "%^& (tEa7, k1Ng) &^%xyz";
  const char passCode[] = "HJKMxyz";
  EXPECT_TRUE(UsesSampleCredentials(password, 20, passCode, 4));
  EXPECT_FALSE(UsesSampleCredentials(password, 21, passCode, 4));
}

// The boxes as the front ends hold them, read through the dialog as the commands read
// them. A box of another length than the sample's is never copied: there is nothing
// to compare, and a credential copy is one more to wipe.
TEST(HoldsSampleCredentials, OnlyWhileBothBoxesHoldTheSampleBytes) {
  const std::string password = TESSARINE_SAMPLE_PASSWORD;
  const std::string passCode = TESSARINE_SAMPLE_PASSCODE;
  const struct {
    const char* what;
    std::string password;
    std::string passCode;
    bool sample;
    int unreadBox;  // a box whose length tells it apart, or 0
  } cases[] = {
      {"the sample pair", password, passCode, true, 0},
      {"own Password of the sample's length", "%^& (tEa7, k1Ng) &^!", passCode, false, 0},
      {"own PassCode of the sample's length", password, "HJKm", false, 0},
      {"Password a byte longer", password + "%", passCode, false, ID_PASSWORD},
      {"Password a byte shorter", password.substr(0, password.size() - 1), passCode, false, ID_PASSWORD},
      {"PassCode a byte longer", password, passCode + "M", false, ID_PASSCODE},
      {"PassCode a byte shorter", password, passCode.substr(0, passCode.size() - 1), false, ID_PASSCODE},
      {"the sample pair swapped", passCode, password, false, ID_PASSWORD},
      {"empty boxes", "", "", false, ID_PASSWORD},
      {"empty PassCode", password, "", false, ID_PASSCODE},
  };
  for (const auto& c : cases) {
    test::MemoryDialog dialog;
    dialog.Type(ID_PASSWORD, c.password);
    dialog.Type(ID_PASSCODE, c.passCode);
    EXPECT_EQ(HoldsSampleCredentials(dialog), c.sample) << c.what;
    if (c.unreadBox != 0) {
      EXPECT_EQ(dialog.Reads(c.unreadBox), 0) << c.what;
    }
    EXPECT_EQ(dialog.Text(ID_PASSWORD), c.password) << c.what;
    EXPECT_EQ(dialog.Text(ID_PASSCODE), c.passCode) << c.what;
    EXPECT_EQ(dialog.TotalChanges(), 0) << c.what;
  }
}

}  // namespace
}  // namespace tessarine
