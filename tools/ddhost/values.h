#pragma once
// What ddhost reads from its arguments and from values files: current values,
// the user's answers, the simulated device's response codes and replies.
// Pure functions of their text, and the reader of a values file; any input
// gives a result or a UsageError.
#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/variant.h"

namespace ddhost {

// Input that ddhost cannot use; the message quotes it as quotedInput does:
// each byte that cannot be shown (a control character, NUL) as \xNN, a C1
// character as \u00NN, a long input shortened.
struct UsageError : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

// A number in decimal notation: an optional sign, digits with an optional
// fraction, an optional exponent ("12", "-1.5", "+6", ".5", "2e-3"). Written
// without fraction and exponent, a number in the 32-bit range is a Long
// ("-0" is the Long 0); any other number is the Double nearest to it. Nothing
// for a text that is no number; UsageError for a number that no Double
// holds: beyond its range (1e400), or not 0 but closer to 0 than its
// smallest step (1e-400), which a Double would turn into 0.
std::optional<platform::Variant> parseNumber(std::string_view text);

// "@null", "@nan", "@inf", "@-inf": Null, NaN and the infinities as Double.
std::optional<platform::Variant> specialValue(std::string_view text);

// The variant a VALUE text stands for: "" the empty value, a special value,
// a number, else the text itself.
platform::Variant parseValue(std::string_view text);

using Assignment = std::pair<std::string, platform::Variant>;

// "VAR=VALUE"; "VAR=" is the empty value.
Assignment parseSet(const std::string& arg);

// A JSON object of variable names to values: numbers (read as parseNumber
// reads them), texts (the special values spelled as texts, "@null" ...),
// true/false, or null for the empty value. A name may appear once.
std::vector<Assignment> parseValuesFile(std::istream& in, const std::string& fileName);

// The most bytes a values file may hold.
constexpr size_t kValuesFileLimit = size_t(64) << 20;
// Reads the values file at path as parseValuesFile does, parsing as it reads:
// the first byte that is no JSON ends the reading (so /dev/zero or an endless
// pipe is refused at once). UsageError naming the file when it cannot be
// opened or read (the system's reason), holds more than limit bytes, or the
// memory runs out.
std::vector<Assignment> readValuesFile(const std::string& path, size_t limit = kValuesFileLimit);

// "CMD=CODE": the response code, 0 to 255, that the device answers a command with.
struct Respond {
    int16_t command;
    uint8_t code;
};
Respond parseRespond(const std::string& arg);

// "CMD[.TRANS]:VAR=VALUE": a value the device sends back with a command.
struct Reply {
    int16_t command;
    std::optional<int16_t> transaction;
    Assignment value;
};
Reply parseReply(const std::string& arg);

// --abort-at N: the interaction, from 1, during which the user aborts.
int32_t parseAbortAt(const std::string& arg);
// --device-status N: the device status byte, 0 to 255.
uint8_t parseDeviceStatus(const std::string& arg);

// A value for --answer: as parseValue reads it.
platform::Variant parseAnswer(const std::string& arg);

// Throws UsageError, prefixed with context, unless name is one of variables;
// the message names those that differ from it only in letter case.
void requireVariable(const std::string& name, const std::vector<std::string>& variables, const std::string& context);
// " (did you mean 'A', 'B' or 'C'?)", naming `names`; "" when there are none.
std::string didYouMean(const std::vector<std::string>& names);
// Whether a and b are the same text without regard to ASCII letter case.
bool sameIgnoringCase(std::string_view a, std::string_view b);
// Whether `name` ends in "." and `last`, without regard to ASCII letter case
// ("Lib.Class" ends in ".class").
bool endsWithPart(std::string_view name, std::string_view last);

}  // namespace ddhost
