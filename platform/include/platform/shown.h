#pragma once
// Texts shown in messages and trace lines, one style for every part of the
// system: no character that a terminal would act on is left raw.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/export.h"

namespace platform {

// A text for a message or a plain line: each byte that cannot be shown (a C0
// control character, NUL, DEL) as \xNN, each C1 character (U+0080 to U+009F,
// the bytes C2 80 to C2 9F) as \u00NN; the rest as it is (a stream that
// prints it makes it valid UTF-8).
PLATFORM_API std::string shownText(std::string_view text);

// Quoted input longer than this many bytes is shortened.
inline constexpr size_t kQuotedInputLimit = 200;

// Input quoted for a message: 'text', shown as shownText shows it. Longer
// than kQuotedInputLimit bytes, only its first 100 and last 50 bytes show
// (never a character cut in two), with its length:
// '1000…0000' (10000001 bytes).
PLATFORM_API std::string quotedInput(std::string_view text);

// A text as a JSON string: quoted, with the escapes of JSON (\", \\, \n, \t,
// \u001b ...), and DEL and the C1 characters escaped as \u007f and \u0080 to
// \u009f, so that nothing is left raw that shownText would escape in another
// style. Other bytes stay as they are.
PLATFORM_API std::string jsonQuoted(std::string_view text);

// JSON text with DEL and the C1 characters, which JSON leaves raw, escaped as
// \u007f and \u0080 to \u009f. Outside its texts JSON is ASCII, so the text
// stays valid JSON and reads back the same.
PLATFORM_API std::string escapedDelAndC1(std::string_view json);

// A word for a one-line command that a message suggests, quoted so that any
// POSIX shell, dash and zsh included, reads it back as these bytes: as it is
// when it holds only letters, digits and _@%+=:,./- and does not start with
// "=" (which zsh expands to a command's path); else in single quotes, bytes
// beyond ASCII included; else, where it holds a control character (C0, DEL,
// C1) or bytes that are no UTF-8, those bytes as "$(printf '\ooo')" between
// the single-quoted runs, so that nothing in it is left for shownText to
// escape or for a UTF-8 stream to replace. None for a word that ends in a
// line break, which a command substitution would drop and quotes would put
// on a line of its own.
PLATFORM_API std::optional<std::string> shellQuoted(std::string_view word);
// A path for such a command: quoted as shellQuoted quotes it, after "./" when
// it starts with "-", so that no command takes it for an option.
PLATFORM_API std::optional<std::string> shellQuotedPath(std::string_view path);

// Why shellQuoted gives no word, for a message that names the text.
inline constexpr const char* kNoShellWord =
    "ends in a line break, which no word on one line gives in every POSIX shell (a command substitution drops the line "
    "breaks that end it)";

}  // namespace platform
