/*
 * Scans lines for two call shapes anchored at each line's start: reads of a variable's value,
 * giving its name, and enum entries set on a type, giving their integer values, in line order.
 */
#include "../identity/reads.h"

#include <regex>

namespace identitytest {

std::vector<std::string> readsIn(const Lines& lines) {
    static const std::regex value(R"(^Variable<(\w+)>\.GetValue\(\))");
    std::vector<std::string> names;
    std::smatch m;
    for (const auto& line : lines)
        if (std::regex_search(line, m, value)) names.push_back(m[1]);
    return names;
}

std::vector<int> enumEntriesIn(const Lines& lines) {
    // Only the first argument is taken, with its sign: "Type#3.SetEnumEntry(-2, x)" gives -2.
    static const std::regex entry(R"(^Type#\d+\.SetEnumEntry\((-?\d+), )");
    std::vector<int> values;
    std::smatch m;
    for (const auto& line : lines)
        if (std::regex_search(line, m, entry)) values.push_back(std::stoi(m[1]));
    return values;
}

}  // namespace identitytest
