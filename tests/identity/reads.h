#pragma once
// What a computation did through the host, read from its recorded lines.
// Defined once for every test program (tests/support/reads.cpp): each use of
// <regex> costs each file that holds it seconds to compile.
#include <string>
#include <vector>

#include "fixture.h"

namespace identitytest {

// Names of the variables read by GetVariable + GetValue in recorded lines, in order.
std::vector<std::string> readsIn(const Lines& lines);

// The values of the enumeration entries stored (SetEnumEntry) in recorded lines, in order.
std::vector<int> enumEntriesIn(const Lines& lines);

}  // namespace identitytest
