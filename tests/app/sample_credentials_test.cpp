#include "app/sample_credentials.h"

#include <cstring>

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tessarine
