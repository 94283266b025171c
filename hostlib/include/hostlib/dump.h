#pragma once
// The state of a host object of this library as JSON: only what was set.
#include <nlohmann/json.hpp>

#include "platform/unknown.h"
#include "platform/variant.h"

namespace hostlib {

// Item objects carry "name" and "kind" ("variable", "command", "menu",
// "method", "relation", "array", "collection") from their reference, then
// their attributes; other objects their attributes alone. Attributes never
// set are absent. Variants give what valueJson gives; a null text gives null.
// An object not of this library gives null.
nlohmann::json dump(platform::IUnknown* object);

// A value as a values file spells it: null for Empty, numbers, texts,
// true/false, and "@null", "@nan", "@inf", "@-inf" (a Single as a Double);
// other subtypes as their description ("Currency 1.5").
nlohmann::json valueJson(const platform::Variant& value);

}  // namespace hostlib
