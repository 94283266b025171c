// The relay family's conditions and the lists that relays, status input and
// display lines share.
#include "items/relay_status_input/relay.h"

#include "items/relay_status_input/lists.h"

namespace dd {

using namespace form;

namespace relay {

// Only n == 1 selects relay 1's gate; every other n, 2 or not, gets relay 2's, so callers pass 1
// or 2, as ofRelay does.
Condition fitted(int n) { return n == 1 ? gates::relayOutput1Fitted() : gates::relayOutput2Fitted(); }

std::string assignment(int n) { return numbered("STATERELOUTPASSIGN", n); }

Validity whenFitted(Condition module, Condition test) {
    return Validity::when(IfThen(std::move(module), std::move(test)));
}

Condition assigned(const std::string& assignment) { return ne(assignment.c_str(), 0); }

Condition simulated(const std::string& assignment, const std::string& simulation) {
    return And({assigned(assignment), eq(simulation.c_str(), 1)});
}

Condition limitAssigned(const std::string& assignment, int lower) {
    const char* a = assignment.c_str();
    // With lower = 6, the assignment 6 passes the first pair. With lower = 7 it fails both pairs.
    // The value 25 fails both pairs for any lower, since it lies between 21 and 30.
    return Or({And({ge(a, lower), le(a, 21)}), And({ge(a, 30), le(a, 89)})});
}

Validity assignedRelay(int n) { return whenFitted(fitted(n), assigned(assignment(n))); }

Validity limitRelay(int n, int lower) { return whenFitted(fitted(n), limitAssigned(assignment(n), lower)); }

}  // namespace relay

namespace lists {

const Entries& contactStates() {
    // Built on the first call and returned by reference, so every caller shares one list; keys 0
    // to 3 each hold a four-language text.
    static const Entries states = {
        {0, "|en|MAKE CONT.CLOSED|de|SCHLIESS.GESCHL.|fr|CONT.TRAV.FERME|it|CONT.N.A. CHIUSO"},
        {1, "|en|MAKE CONT. OPEN|de|SCHLIESSER OFFEN|fr|CONT.TRAV.OUVERT|it|CONT.N.A. APERTO"},
        {2, "|en|BREAK CON.CLOSED|de|öFFNER GESCHL.|fr|CONT.REPO.FERME|it|CONT.N.C. CHIUSO"},
        {3, "|en|BREAK CONT.OPEN|de|öFFNER OFFEN|fr|CONT.REPO.OUVERT|it|CONT.N.C. APERTO"},
    };
    return states;
}

const Entries& terminals() {
    // Built once on first use in the same way; each key from 0 to 3 carries only an English
    // segment.
    static const Entries pairs = {
        {0, "|en|26+ / 27-"},
        {1, "|en|24+ / 25-"},
        {2, "|en|22+ / 23-"},
        {3, "|en|20+ / 21-"},
    };
    return pairs;
}

}  // namespace lists

}  // namespace dd
