#pragma once
// The variables a computation read through the host, in order.
#include <regex>
#include <string>
#include <vector>

#include "fixture.h"

namespace identitytest {

// Names of the variables read by GetVariable + GetValue in recorded lines.
inline std::vector<std::string> readsIn(const Lines& lines) {
    static const std::regex value(R"(^Variable<(\w+)>\.GetValue\(\))");
    std::vector<std::string> names;
    std::smatch m;
    for (const auto& line : lines)
        if (std::regex_search(line, m, value)) names.push_back(m[1]);
    return names;
}

}  // namespace identitytest
