#pragma once
// The common form of the variable procedures.
//
// Every variable has two procedures, VarAttrs_X and VarValidity_X. Each is a
// short sequence of calls on a Var, one call per attribute group, in the
// order of the variable's groups. Each call issues the host calls of its
// group at once, in their fixed order:
//
//   validity(v)          Validity::none(): nothing; ::always(): SetValidity(true);
//                        ::when(c): SetValidity(true), evaluate c, SetValidity(result)
//   classFlags({2, 9})   GetClass, ClearClassFlags, then a fresh GetClass + SetFlag(i, true) per flag, in order
//   label(t), help(t)    SetLabel, SetHelp
//   readOnly() readWrite() writeOnly()
//                        ClearHandling, then SetHandling read (1) before write (0)
//   readWriteWhen(c)     ClearHandling, evaluate c, read, then write only while c holds
//   clearHandling() setHandling(flag) holds(c)
//                        the pieces, for handling of another shape
//   unit(t)              one SetConstantUnit
//   unitChain(rule)      SetConstantUnit(""), then SetConstantUnit(text) if the rule chooses one
//   preEditActions({"a", "b"}) postEditActions postReadActions postWriteActions
//                        a new list; methods added last to first at position 1, so it ends a, b
//   type(Float{..})      and Integer, UnsignedInteger, Enumerated, BitEnumerated, Index, Ascii,
//                        PackedAscii, Date: a new type object for Float and Integer only; code; size
//                        (all but Float); scaling 1, "%G" twice, arithmetic 0, then the own format
//                        twice, min, max (numeric types); bound and entries; every call on the object
//                        that GetType returns at that moment. The TypeHandle it returns takes later
//                        single calls: .editFormat(t), .displayFormat(t), .scalingFactor(b).
//   done()               Obj, the procedure's result
//
// Conditions (shell/form/condition.h) are data: building one reads nothing.
// Define a variable's condition once and use it in both its procedures.
//   eq ne ge le gt lt    on Operands: "NAME" reads the variable (new reference, GetVariable, GetValue,
//                        at every evaluation), 96 is a 16-bit constant, 0.9 a double,
//                        Operand("NAME") * 1.1 a value times a factor. Compared by number
//                        (Empty is 0); a value with no number (Null, NaN, other texts, objects)
//                        equals nothing: only ne holds. Raises nothing.
//   And({..}) Or({..})   every operand evaluated, in the order written
//   IfThen(a, b)         if a holds then b else false; b is read only when a holds
// Texts (shell/form/text.h): a constant; textOf("NAME"), the variable's value as text (through
// GetItem/GetVariable/GetValue; Empty gives ""); copyOf("TABLE") for an entry description copied
// from the table variable's entry of the same value. Unit rules: a text, noUnit(),
// select("SEL", {{{0}, "|en|g/s"}, {{24, 25}, textOf("ARB")}}, otherwise) reads SEL once and the
// first equal value wins; firstOf({{cond, rule}, ..}, otherwise) tests in order. Rules nest.
// Entries (shell/form/type.h): {value, description, help = ""}; when(c, {..}) a block stored only
// while c holds (the enumeration upper bound follows the entries by upperBound(), whatever c
// gives); copiedEntries("TABLE", {{1, 74}, 100}); BitEntry {bit, description, StatusClass{{flags},
// {{kind, manual, bad}}}} or NoStatusClass. Bounds: I16(2), I32(16777215), F64(1e21), passed as
// exactly that variant subtype.
// Errors: an empty host result raises automation error 91 (a copied description whose table entry
// does not exist, an unknown variable or array), a value that cannot be compared 13.
//
// Example:
//
//   using namespace dd::form;
//   namespace {
//   // Valid while the device carries the density function and it is percent mass.
//   const Validity targetMassValid = Validity::when(
//       And({eq("VERSIONINFOPCARDDENSFCT", 1), eq("DENSITYPARADENSFUNCTIONASSIGN", 1)}));
//   const UnitRule massFlowUnit =
//       select("SYSUNITMASSFLOW", {{{0}, "|en|g/s"}, {{24, 25, 26, 27}, textOf("SYSUNITARBITRARYMASS")}});
//   }  // namespace
//
//   Ref<IHostVariable> VarAttrs_MEASVARTARGMASSFLOW(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
//                                                   Ref<IHostVariable>& Obj) {
//       Var v(Kernel, ComponentModel, Obj);
//       v.validity(targetMassValid);
//       v.classFlags({2, 9});
//       v.label("|en|TARG.MASS FLOW|de|ZIEL MASSEFLUSS|fr|TARG.MASS FLOW|it|PORT.MASS.TARGET");
//       v.readOnly();
//       v.unitChain(massFlowUnit);
//       v.type(Float{.format = "5.4f", .min = F64(-1e21), .max = F64(1e21)});
//       return v.done();
//   }
//   Ref<IHostVariable> VarValidity_MEASVARTARGMASSFLOW(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
//                                                      Ref<IHostVariable>& Obj) {
//       return Var(Kernel, ComponentModel, Obj).validity(targetMassValid).done();
//   }
#include <cstdint>
#include <initializer_list>

#include "host/interfaces.h"
#include "shell/form/condition.h"
#include "shell/form/text.h"
#include "shell/form/type.h"

namespace dd::form {

using host::IHostComponentModel;
using host::IHostType;
using host::IHostVariable;

class Var;

// Later single calls on the variable's type, each on the object that GetType
// returns at that moment.
class TypeHandle {
public:
    explicit TypeHandle(Var& var) : var_(var) {}
    TypeHandle& displayFormat(const Text& format);
    TypeHandle& editFormat(const Text& format);
    TypeHandle& scalingFactor(const Bound& factor);

private:
    Var& var_;
};

// The variable a procedure fills: its host object with the procedure's Kernel
// and ComponentModel.
class Var {
public:
    Var(IHostKernel* Kernel, IHostComponentModel* ComponentModel, Ref<IHostVariable>& Obj)
        : kernel_(Kernel), model_(ComponentModel), obj_(Obj) {}

    Var& validity(const Validity& validity);
    Var& classFlags(std::initializer_list<int32_t> flags);
    Var& label(const Text& text);
    Var& help(const Text& text);

    Var& readOnly();
    Var& readWrite();
    Var& writeOnly();
    Var& readWriteWhen(const Condition& writable);
    Var& clearHandling();
    Var& setHandling(int32_t flag);

    Var& unit(const Text& text);
    Var& unitChain(const UnitRule& rule);

    Var& preEditActions(std::initializer_list<const char*> methods);
    Var& postEditActions(std::initializer_list<const char*> methods);
    Var& postReadActions(std::initializer_list<const char*> methods);
    Var& postWriteActions(std::initializer_list<const char*> methods);

    TypeHandle type(const Float& t);
    TypeHandle type(const Integer& t);
    TypeHandle type(const UnsignedInteger& t);
    TypeHandle type(const Enumerated& t);
    TypeHandle type(const BitEnumerated& t);
    TypeHandle type(const Index& t);
    TypeHandle type(const Ascii& t);
    TypeHandle type(const PackedAscii& t);
    TypeHandle type(const Date& t);

    // For groups of another shape.
    bool holds(const Condition& condition) const { return condition.holds(kernel_); }
    IHostKernel* kernel() const { return kernel_; }
    IHostComponentModel* model() const { return model_; }
    // The host object; error 91 when it is empty.
    IHostVariable& obj() const;
    // The type object the variable holds at this moment; error 91 when it has none.
    Ref<IHostType> currentType() const;

    // The procedure's result: Obj itself.
    Ref<IHostVariable> done() const { return obj_; }

private:
    Var& actions(void (IHostVariable::*install)(host::IHostItemRefList*), std::initializer_list<const char*> methods);
    void newType();
    void typeCode(int32_t code);
    void size(int16_t size);
    void numeric(const std::optional<Text>& format, const std::optional<Bound>& min, const std::optional<Bound>& max);
    void storeEntries(const Entries& entries);
    void storeBit(const BitEntry& entry);

    IHostKernel* kernel_;
    IHostComponentModel* model_;
    Ref<IHostVariable>& obj_;
};

}  // namespace dd::form
