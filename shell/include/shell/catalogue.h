/*
 * Builds one constexpr array of names per item kind by including catalogue.def seven times. Each
 * time, only that kind's macro is mapped onto DD_ITEM_NAME and is undefined right after, so the
 * next inclusion picks out another kind.
 */
#pragma once
// The item names of the description by kind, in registration order, taken
// from catalogue.def. Registration and the name switches share these lists.
#include <cstddef>
#include <span>
#include <string_view>

namespace dd::catalogue {

// Turns an entry into its quoted name followed by a comma and drops the subsystem;
// DD_VARIABLE(ABC, meas) becomes std::string_view("ABC"),.
#define DD_ITEM_NAME(name, subsystem) std::string_view(#name),

#define DD_VARIABLE DD_ITEM_NAME
inline constexpr std::string_view variables[] = {
#include "shell/catalogue.def"
};
#undef DD_VARIABLE

#define DD_COMMAND DD_ITEM_NAME
inline constexpr std::string_view commands[] = {
#include "shell/catalogue.def"
};
#undef DD_COMMAND

#define DD_MENU DD_ITEM_NAME
inline constexpr std::string_view menus[] = {
#include "shell/catalogue.def"
};
#undef DD_MENU

#define DD_METHOD DD_ITEM_NAME
inline constexpr std::string_view methods[] = {
#include "shell/catalogue.def"
};
#undef DD_METHOD

#define DD_RELATION DD_ITEM_NAME
inline constexpr std::string_view relations[] = {
#include "shell/catalogue.def"
};
#undef DD_RELATION

#define DD_ARRAY DD_ITEM_NAME
inline constexpr std::string_view arrays[] = {
#include "shell/catalogue.def"
};
#undef DD_ARRAY

#define DD_COLLECTION DD_ITEM_NAME
inline constexpr std::string_view collections[] = {
#include "shell/catalogue.def"
};
#undef DD_COLLECTION

#undef DD_ITEM_NAME

// Adding or removing a catalogue.def line of any kind stops the build until the count for that
// kind here is changed to match.
static_assert(std::size(variables) == 650 && std::size(commands) == 24 && std::size(menus) == 186 &&
              std::size(methods) == 33 && std::size(relations) == 56 && std::size(arrays) == 10 &&
              std::size(collections) == 34);

}  // namespace dd::catalogue
