// Current adjustment of current outputs 1 to 3, at service access only: the
// point to trim (off, 4 mA or 20 mA), whose edit sends it and runs the trim,
// and the current a reference meter shows there.
#include "items/current_outputs/output.h"
#include "items/measurement/parameter_form.h"

namespace dd {

using namespace form;
using current_outputs::assigned;
using current_outputs::Family;
using current_outputs::member;

namespace {

// Assigned, at service access.
Validity adjustable(int n) { return current_outputs::available(n, And({assigned(n), gates::serviceAccess()})); }

// Assigned, a point selected, at service access.
Validity adjusting(int n) {
    return current_outputs::available(
        n, And({assigned(n), ne(member("CURROUTPADJSEL", n).c_str(), 0), gates::serviceAccess()}));
}

const Enumerated points{.entries = {{0, measurement::text::Off}, {1, "|en|4 mA"}, {2, "|en|20 mA"}}};

void selectionGroups(Var& v, int n) {
    v.classFlags({2});
    v.label("|en|CURRENT ADJUST|de|STROMABGLEICH|fr|ADJUST.COURANT|it|REGOLAZ.CORRENTE");
    v.readWrite();
    v.postEditActions({member("send_CURROUTPADJSEL", n).c_str(), member("TrimmCurrOutp", n).c_str()});
    v.type(points);
}

void valueGroups(Var& v, int) {
    v.classFlags({2});
    v.label("|en|VAL.CURR.ADJUST|de|WERT ABGLEICH|fr|AJUST.VALEUR|it|VAL. REGOL.CORR.");
    v.readWrite();
    v.unit(current_outputs::MilliAmpere);
    v.type(measurement::anyNumber("5.4f"));
}

const Family selection{adjustable, selectionGroups};
const Family value{adjusting, valueGroups};

}  // namespace

DD_CURRENT_OUTPUT(CURROUTPADJSEL, selection)
DD_CURRENT_OUTPUT(CURROUTPADJVAL, value)

}  // namespace dd
