#pragma once
// The relay outputs 1 and 2 and the status input. A relay's variables are
// members of families named by the family and the relay number
// ("STATERELOUTPASSIGN" + n); each family is described once, for any relay
// n, by a function that ofRelay makes once per relay:
//
//   Choice simulation(int n) { return {.validity = relay::assignedRelay(n), .label = "..", ..}; }
//   DD_PARAMETER(STATERELOUTPSIMMODE1, relay::ofRelay<simulation>(1))
//
// Relay 1 exists while one of slots 2 to 4 holds a relay module, relay 2
// while two of them do; the status input while slot 4 holds its module. A
// validity condition behind the module reads its variables only while the
// module is fitted.
#include <array>
#include <string>

#include "items/identity/gates.h"
#include "items/measurement/parameter_form.h"

namespace dd::relay {

using form::Condition;
using form::Validity;

// The name prefix followed by the digit n ("STATERELOUTPASSIGN" + 2).
using family::numbered;

// The description of relay n that make gives, made once per relay.
template <auto make>
const auto& ofRelay(int n) {
    static const std::array all{make(1), make(2)};
    return all.at(n - 1);
}

// Relay n is fitted (the slots read as gates.h says).
Condition fitted(int n);

// Relay n's assignment variable.
std::string assignment(int n);

// If the module is fitted, the test, else false; the test is read only
// while the module is fitted.
Validity whenFitted(Condition module, Condition test);

// The assignment is not 0 (off).
Condition assigned(const std::string& assignment);

// The assignment is not 0, and the simulation is 1 (on); both read.
Condition simulated(const std::string& assignment, const std::string& simulation);

// The assignment is a limit: (lower to 21) or (30 to 89), each bound read
// anew, lower bound first. The switch-on side counts the flow direction (6).
Condition limitAssigned(const std::string& assignment, int lower);
inline constexpr int FlowDirection = 6;
inline constexpr int FirstLimit = 7;

// Relay n is fitted, then its assignment is not 0.
Validity assignedRelay(int n);
// Relay n is fitted, then its assignment is a limit from `lower` on.
Validity limitRelay(int n, int lower);

}  // namespace dd::relay
