#pragma once
// The state of a host object of this library as JSON: only what was set.
#include <nlohmann/json.hpp>

#include "platform/unknown.h"

namespace hostlib {

// Item objects carry "name" and "kind" ("variable", "command", "menu",
// "method", "relation", "array", "collection") from their reference, then
// their attributes; other objects their attributes alone. Attributes never
// set are absent. Variants give numbers, strings or null (Empty); a null
// text gives null. An object not of this library gives null.
nlohmann::json dump(platform::IUnknown* object);

}  // namespace hostlib
