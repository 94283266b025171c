// The value and choice shapes of the parameters.
#include "items/measurement/parameter_form.h"

namespace dd::measurement {

using namespace form;

namespace {

// Sets the class group, the label and the handling, in that order; both attrs overloads call it
// right after the validity group. A dynamic parameter gets class flags 2 and 9, any other gets 2
// alone; any handling other than ReadWrite falls to readOnly.
void classAndHandling(Var& v, bool dynamic, const Text& label, Handling handling) {
    if (dynamic)
        v.classFlags({2, 9});
    else
        v.classFlags({2});
    v.label(label);
    if (handling == Handling::ReadWrite)
        v.readWrite();
    else
        v.readOnly();
}

}  // namespace

void Unit::apply(Var& v) const {
    // The variant holds exactly one of its two alternatives, so when the Text test fails the
    // std::get branch reaches the UnitRule.
    if (const auto* text = std::get_if<Text>(&unit_))
        v.unit(*text);
    else
        v.unitChain(std::get<UnitRule>(unit_));
}

Ref<IHostVariable> attrs(Var v, const Value& value) {
    // The validity comes first and the type last; done() closes the chain and gives the caller its
    // result.
    v.validity(value.validity);
    classAndHandling(v, value.dynamic, value.label, value.handling);
    value.unit.apply(v);
    // With updateNotice false the post-edit group is left out entirely, not set empty.
    if (value.updateNotice) v.postEditActions({UpdateNotice});
    v.type(value.type);
    return v.done();
}

// Same order as the Value overload but with no unit step; the entries are copied into a fresh
// Enumerated type.
Ref<IHostVariable> attrs(Var v, const Choice& choice) {
    v.validity(choice.validity);
    classAndHandling(v, choice.dynamic, choice.label, choice.handling);
    if (choice.updateNotice) v.postEditActions({UpdateNotice});
    v.type(Enumerated{.entries = choice.entries});
    return v.done();
}

// Both bounds are F64 and symmetric: anyNumber("5.4f") gives format "5.4f" over -1e21 to 1e21.
Float anyNumber(const char* format) { return Float{.format = format, .min = F64(-1e21), .max = F64(1e21)}; }

// Only the lower bound is a 16-bit integer, so fromZero("5.4f") runs from I16(0) up to F64(1e21).
Float fromZero(const char* format) { return Float{.format = format, .min = I16(0), .max = F64(1e21)}; }

const Entries& offOn() {
    // A function-local static is built once, on the first call, with thread-safe initialisation.
    // Every caller gets a reference to the same list, which stays valid for the rest of the
    // program.
    static const Entries entries = {{0, text::Off}, {1, text::On}};
    return entries;
}

// Wraps whatever family::numbered gives for the kind and n in "is_" and "Symmetry"; symmetryMethod
// below uses the same middle part, so the flag and the method stay paired.
std::string symmetryFlag(const char* kind, int n) { return "is_" + family::numbered(kind, n) + "Symmetry"; }

std::string symmetryMethod(const char* kind, int n) { return "Is" + family::numbered(kind, n) + "Symmetry"; }

Entries standardOrSymmetry(const char* kind, int n) {
    // Entry 0 is always offered. Entry 1 sits inside a when block on the flag, so it is offered
    // only while that flag equals 1.
    return {{0, text::Standard}, when(eq(symmetryFlag(kind, n).c_str(), 1), {{1, text::Symmetry}})};
}

}  // namespace dd::measurement
