// Whether a window still holds the sample credentials that every copy of Tessarine
// starts with: a block sealed under them opens in anyone's copy.
#pragma once

#include <cstddef>

#include "app/dialog.h"

namespace tessarine {

// Shown, or written to standard error, while the sample credentials are in use. The
// block itself is the same as under any other credentials.
inline constexpr char SampleCredentialsWarning[] =
    "The sample Password and PassCode are in use: anyone with Tessarine can open this block.";

// True when the Password and PassCode bytes (lengths without a NUL) are exactly the
// sample ones. Reads no byte beyond either length; nullptr with length 0 is allowed.
bool UsesSampleCredentials(const char* password, std::size_t passwordLength, const char* passCode,
                           std::size_t passCodeLength);

// True while the dialog's Password and PassCode boxes hold the sample credentials,
// judged on the bytes the commands read from them: the front ends' one test for the
// warning. A box whose length differs from the sample's is not read at all; the
// copies of the others are zeroed before the answer returns.
bool HoldsSampleCredentials(DialogInterface& dialog);

}  // namespace tessarine
