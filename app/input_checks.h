// The length checks that every command runs before it allocates or reads anything.
#pragma once

#include <cstdint>

#include "app/dialog.h"

namespace tessarine {

enum class DialogCommand { Encrypt, Decrypt };

inline constexpr std::uint32_t PlainTextMaximum = 10000;
inline constexpr std::uint32_t EncryptedTextMaximum = 30000;
inline constexpr std::uint32_t PasswordMinimum = 8;
inline constexpr std::uint32_t PasswordMaximum = 22;
inline constexpr std::uint32_t PassCodeLength = 4;
inline constexpr std::uint32_t CheckMessageBufferSize = 512;
inline constexpr std::uint32_t CheckMessageCapacity = 510;

inline constexpr char CheckPlainTextFormat[] =
    "\r\n\tText-to-Encrypt contains %u Characters.\r\n\r\n\tText-to-Encrypt must be between 1 and 10000 characters.\r\n";
inline constexpr char CheckEncryptedTextFormat[] =
    "\r\n\tEncrypted-Text contains %u Characters.\r\n\r\n\tEncrypted-Text must be between 1 and 30000 characters.\r\n";
inline constexpr char CheckPasswordFormat[] =
    "\r\n\tPassword contains %u Characters.\r\n\r\n\tPassword must be between 8 and 22 characters in length.\r\n";
inline constexpr char CheckPassCodeFormat[] =
    "\r\n\tPassCode contains %u Characters.\r\n\r\n\tPassCode must be 4 characters in length.\r\n";

// The box that receives the command's result and all its messages.
int ResultBoxOf(DialogCommand command);

// The three checks of the command, in order, on the boxes' lengths only. On the
// first failure its message replaces the result box and the result is false.
bool CheckInputs(DialogInterface& dialog, DialogCommand command);

}  // namespace tessarine
