#pragma once
// Current values given on the command line or in a values file.
#include <istream>
#include <string>
#include <utility>
#include <vector>

#include "platform/variant.h"

namespace ddhost {

// "VAR=VALUE": VALUE is a 32-bit integer, a decimal number or a text; "VAR="
// is the empty value. Throws std::invalid_argument when malformed.
std::pair<std::string, platform::Variant> parseSet(const std::string& arg);

// The variant a VALUE text stands for.
platform::Variant parseValue(const std::string& text);

// A JSON object of names to values: integers, numbers, texts, true/false, or
// null for the empty value. Throws std::invalid_argument when malformed.
std::vector<std::pair<std::string, platform::Variant>> parseValuesFile(std::istream& in, const std::string& fileName);

}  // namespace ddhost
