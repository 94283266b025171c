#pragma once
// Building blocks of expected host call sequences, one per group of calls.
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace identitytest {

using Lines = std::vector<std::string>;

inline Lines operator+(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Long texts abbreviated: a non-empty help or description argument, and a
// description read back, read "…".
inline Lines brief(const Lines& lines) {
    Lines out;
    for (std::string line : lines) {
        for (const char* call : {".SetHelp(\"", ".SetDescription(\""}) {
            size_t at = line.find(call);
            if (at != std::string::npos && line.ends_with("\")") && line.size() > at + std::strlen(call) + 2)
                line = line.substr(0, at + std::strlen(call) - 1) + "…)";
        }
        if (size_t at = line.find(".GetDescription() -> \""); at != std::string::npos)
            line = line.substr(0, at) + ".GetDescription() -> …";
        out.push_back(line);
    }
    return out;
}

inline std::string var(const std::string& name) { return "Variable<" + name + ">"; }

// ClearClassFlags, then each flag set on a fresh GetClass.
inline Lines classFlags(const std::string& name, std::initializer_list<int> flags) {
    const std::string get = var(name) + ".GetClass() -> ClassFlags<" + name + ">";
    Lines lines{get};
    for (int i = 0; i <= 12; ++i) lines.push_back("ClassFlags<" + name + ">.SetFlag(" + std::to_string(i) + ", False)");
    for (int flag : flags) {
        lines.push_back(get);
        lines.push_back("ClassFlags<" + name + ">.SetFlag(" + std::to_string(flag) + ", True)");
    }
    return lines;
}

// ClearHandling, then the flags set in this order.
inline Lines handling(const std::string& name, std::initializer_list<int> flags) {
    Lines lines{var(name) + ".SetHandling(0, False)", var(name) + ".SetHandling(1, False)"};
    for (int flag : flags) lines.push_back(var(name) + ".SetHandling(" + std::to_string(flag) + ", True)");
    return lines;
}

// Calls on the type object, each after its own GetType.
inline Lines onType(const std::string& name, const std::string& type, std::initializer_list<std::string> calls) {
    Lines lines;
    for (const auto& call : calls) {
        lines.push_back(var(name) + ".GetType() -> " + type);
        lines.push_back(type + "." + call);
    }
    return lines;
}

// The scaling factor, "%G" formats and arithmetic flag of a numeric type.
inline Lines numericDefaults(const std::string& name, const std::string& type) {
    return onType(name, type,
                  {"SetScalingFactor(Integer 1)", "SetDisplayFormat(\"%G\")", "SetEditFormat(\"%G\")",
                   "SetArithmeticFlag(0)"});
}

// A reference to an item: its creation and target.
inline Lines itemRef(int n, const std::string& name, int kind) {
    const std::string ref = "ItemRef#" + std::to_string(n);
    return {"new " + ref, ref + ".SetTarget(\"" + name + "\", " + std::to_string(kind) + ")"};
}

// One read of a variable's value.
inline Lines read(int refNumber, const std::string& name, const std::string& value) {
    return itemRef(refNumber, name, 0) +
           Lines{"Kernel.GetVariable(ItemRef#" + std::to_string(refNumber) + ") -> " + var(name),
                 var(name) + ".GetValue() -> " + value};
}

}  // namespace identitytest
