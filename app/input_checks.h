// The length checks that every command runs before it allocates its buffers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "app/dialog.h"
#include "runtime/text_encoding.h"

namespace tessarine {

enum class DialogCommand { Encrypt, Decrypt };

inline constexpr std::uint32_t PlainTextMaximum = 10000;
inline constexpr std::uint32_t EncryptedTextMaximum = 30000;
// The longest paste a front end that takes long pastes hands over: tessarine-cli's
// 1 MiB of input with every line break made CR LF.
inline constexpr std::uint32_t EncryptedTextPasteMaximum = 2 * 1024 * 1024;
inline constexpr std::uint32_t PasswordMinimum = 8;
inline constexpr std::uint32_t PasswordMaximum = 22;
inline constexpr std::uint32_t PassCodeLength = 4;
inline constexpr std::uint32_t CheckMessageBufferSize = 512;
inline constexpr std::uint32_t CheckMessageCapacity = 510;

// The messages for a count that is of characters as much as of bytes: ASCII, a
// credential read as Windows-1252, or a text of an 8-bit code page.
inline constexpr char CheckPlainTextFormat[] =
    "\r\n\tText-to-Encrypt contains %u Characters.\r\n\r\n\tText-to-Encrypt must be between 1 and 10000 characters.\r\n";
inline constexpr char CheckEncryptedTextFormat[] =
    "\r\n\tEncrypted-Text contains %u Characters.\r\n\r\n\tEncrypted-Text must be between 1 and 30000 characters.\r\n";
inline constexpr char CheckPasswordFormat[] =
    "\r\n\tPassword contains %u Characters.\r\n\r\n\tPassword must be between 8 and 22 characters in length.\r\n";
inline constexpr char CheckPassCodeFormat[] =
    "\r\n\tPassCode contains %u Characters.\r\n\r\n\tPassCode must be 4 characters in length.\r\n";

// The same messages where UTF-8 characters beyond ASCII make the bytes more than the
// characters: the first "%u" is the bytes, the second ("%%u" until the first is
// expanded) the characters.
inline constexpr char CheckPlainTextBytesFormat[] =
    "\r\n\tText-to-Encrypt contains %u bytes (%%u characters).\r\n\r\n\tText-to-Encrypt must be between 1 and 10000 "
    "bytes.\r\n";
inline constexpr char CheckEncryptedTextBytesFormat[] =
    "\r\n\tEncrypted-Text contains %u bytes (%%u characters).\r\n\r\n\tEncrypted-Text must be between 1 and 30000 "
    "bytes.\r\n";
inline constexpr char CheckPasswordBytesFormat[] =
    "\r\n\tPassword contains %u bytes (%%u characters).\r\n\r\n\tPassword must be between 8 and 22 bytes in "
    "length.\r\n";
inline constexpr char CheckPassCodeBytesFormat[] =
    "\r\n\tPassCode contains %u bytes (%%u characters).\r\n\r\n\tPassCode must be 4 bytes in length.\r\n";

// Which readings of the typed Password and PassCode (text_encoding.h) passed.
struct CheckedReadings {
  bool first;    // both first readings: what Encrypt seals, and Decrypt tries first
  bool other;    // both other readings, where they are not the same bytes as the first
  bool asTyped;  // both as typed, where NFC changed either: Decrypt's last try
};

// The reading a command starts with: the first, unless only the other passed.
inline CredentialReading FirstReadingThatPassed(const CheckedReadings& readings) {
  return readings.first ? CredentialReading::First : CredentialReading::Other;
}

// The box that receives the command's result and all its messages.
int ResultBoxOf(DialogCommand command);

// The three checks of the command, in order: the text box's length, then the
// Password's and the PassCode's, counted in the bytes of their readings. Encrypt
// takes the first readings; Decrypt takes the credentials when any reading of
// both passes. Where the front end takes long pastes, Decrypt measures a paste
// over the Encrypted-Text limit by the block found in it (ArmoredTextLength of its
// body; the whole paste when none is found), read into a buffer of the command heap
// that is wiped and released at once. On the first failure its message replaces the result box and the
// result is false; otherwise *readings (when given) says which readings passed.
// The credentials are read into storage of the checks' own, zeroed before they
// return; a failing text is read, to count its characters, into a buffer of the
// command heap that is wiped and released at once. Nothing else is allocated.
bool CheckInputs(DialogInterface& dialog, DialogCommand command, CheckedReadings* readings = nullptr);

// The check of one typed credential on its own (ID_PASSWORD or ID_PASSCODE), for a
// front end that asks for it before the command runs: true when a reading that the
// command can take passes; otherwise false with the command's message for it in
// message, NUL-terminated, capacity CheckMessageCapacity.
bool CheckTypedCredential(DialogCommand command, int controlId, const char* typed, std::size_t length,
                          char (&message)[CheckMessageBufferSize]);

}  // namespace tessarine
