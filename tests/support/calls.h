#pragma once
// Host call traces in the variable tests: expected blocks that several
// subsystems' sequences share, and what a recorded computation stored or set.
#include <string>
#include <vector>

#include "../identity/sequence.h"

namespace identitytest {

// Entry n of an ENUMERATED type: its creation, value, description and help,
// then its place on the type.
inline Lines enumEntry(const std::string& name, int n, int value, const std::string& description) {
    const std::string entry = "EnumEntry#" + std::to_string(n);
    return Lines{"new " + entry, entry + ".SetValue(" + std::to_string(value) + ")",
                 entry + ".SetDescription(\"" + description + "\")", entry + ".SetHelp(\"\")"} +
           onType(name, "Type#1", {"SetEnumEntry(" + std::to_string(value) + ", " + entry + ")"});
}

// A new FLOAT type with its own format and range.
inline Lines floatType(const std::string& name, const std::string& format, const std::string& min,
                       const std::string& max) {
    return Lines{"new Type#1", var(name) + ".SetType(Type#1)"} + onType(name, "Type#1", {"SetTypeCode(0)"}) +
           numericDefaults(name, "Type#1") +
           onType(name, "Type#1",
                  {"SetDisplayFormat(\"" + format + "\")", "SetEditFormat(\"" + format + "\")",
                   "SetMinValue(0, " + min + ")", "SetMaxValue(0, " + max + ")"});
}

// The values of the entries one computation stored, in order.
inline std::vector<int> storedEntries(const Lines& calls) {
    std::vector<int> values;
    const std::string call = ".SetEnumEntry(";
    for (const auto& line : calls)
        if (size_t at = line.find(call); at != std::string::npos)
            values.push_back(std::stoi(line.substr(at + call.size())));
    return values;
}

// The texts one computation passed to SetConstantUnit, in order (quoted).
inline Lines unitCalls(const Lines& calls) {
    Lines texts;
    const std::string call = ".SetConstantUnit(";
    for (const auto& line : calls)
        if (size_t at = line.find(call); at != std::string::npos)
            texts.push_back(line.substr(at + call.size(), line.size() - at - call.size() - 1));
    return texts;
}

}  // namespace identitytest
