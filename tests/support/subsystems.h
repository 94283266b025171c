/*
 * Gathers, by expanding each entry of shell/catalogue.def through the macros defined below, the
 * names of the variables whose subsystem equals the one asked for.
 */
#pragma once
// The variables the catalogue gives one subsystem.
#include <set>
#include <string>

namespace ddsupport {

inline std::set<std::string> variablesOf(int wanted) {
    std::set<std::string> names;
#define DD_VARIABLE(name, subsystem) \
    if (subsystem == wanted) names.insert(#name);
// Every other kind of entry expands to nothing, so only DD_VARIABLE entries add names, and a name
// listed twice is kept once in the set.
#define DD_OTHER_ITEM(name, subsystem)
#define DD_COMMAND DD_OTHER_ITEM
#define DD_MENU DD_OTHER_ITEM
#define DD_METHOD DD_OTHER_ITEM
#define DD_RELATION DD_OTHER_ITEM
#define DD_ARRAY DD_OTHER_ITEM
#define DD_COLLECTION DD_OTHER_ITEM
#include "shell/catalogue.def"
#undef DD_VARIABLE
#undef DD_COMMAND
#undef DD_MENU
#undef DD_METHOD
#undef DD_RELATION
#undef DD_ARRAY
#undef DD_COLLECTION
#undef DD_OTHER_ITEM
    return names;
}

}  // namespace ddsupport
