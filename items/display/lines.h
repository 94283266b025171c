#pragma once
// The six display lines: the main, the additional and the information line,
// each with its multiplex twin. A line's variables are named by their family
// and the line's suffix ("HMIFORMAT" + "ADD"); each family is described once,
// for any line, by a function that ofLine makes once per line:
//
//   Choice format(LineId line) { return {.validity = .., .label = "|en|FORMAT..", ..}; }
//   DD_PARAMETER(HMIFORMATADD, display::ofLine<format>(display::Add))
//
// A line's variables read only that line's assignment.
#include <array>
#include <string>

#include "items/measurement/parameter_form.h"

namespace dd::display {

// The lines, in the order of their suffixes.
enum LineId { Main, MultMain, Add, MultAdd, Info, MultInfo };

// The assignment list a line offers: the main, additional or information
// line's; a multiplex twin offers its line's.
enum class List { Main, Additional, Info };
List listOf(LineId line);

// The member of a line: family followed by the line's suffix.
std::string member(const char* family, LineId line);

// The line's assignment variable.
inline std::string assignment(LineId line) { return member("HMIASSIGNLINE", line); }

// The description of a line that make gives, made once per line.
template <auto make>
const auto& ofLine(LineId line) {
    static const std::array all{make(Main), make(MultMain), make(Add), make(MultAdd), make(Info), make(MultInfo)};
    return all.at(line);
}

}  // namespace dd::display
