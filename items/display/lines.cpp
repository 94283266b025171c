// The display lines: their suffixes and the lists they offer.
#include "items/display/lines.h"

namespace dd::display {

namespace {

struct Line {
    const char* suffix;
    List list;
};

constexpr std::array<Line, 6> lines{{
    {"", List::Main},
    {"MULTMAIN", List::Main},
    {"ADD", List::Additional},
    {"MULTADD", List::Additional},
    {"INFO", List::Info},
    {"MULTINFO", List::Info},
}};

}  // namespace

List listOf(LineId line) { return lines.at(line).list; }

std::string member(const char* family, LineId line) { return std::string(family) + lines.at(line).suffix; }

}  // namespace dd::display
