// The traps of the common form, on procedures written with it against a
// registered variable: reads, And/Or, the nested form, comparisons by number,
// conditional entries and their bound, unit chains, action lists, handling,
// type objects, INDEX types and the errors raised.
#include <cmath>
#include <limits>

#include "fixture.h"
#include "host/classes.h"
#include "sequence.h"
#include "shell/form.h"

namespace identitytest {
namespace {

using namespace dd::form;
using platform::err::ObjectNotSet;

// On top of the shared set-up, arrays are registered, so the INDEX test can find
// arrVarParams1SubIdx1 by kind Array.
class Form : public IdentityTest {
protected:
    Form() { model->InitArrays(cm.get(), host.commandList().get(), host.relationList().get()); }

    // The host object every procedure here fills.
    Ref<host::IHostVariable> obj = variable("header_state").query<host::IHostVariable>();

    // A new wrapper is made on each call from the current obj. Reassigning obj, as the
    // conditional-entry test does, redirects every later var() call.
    Var var() { return Var(kernel.get(), cm.get(), obj); }
    nlohmann::json state() { return hostlib::dump(obj.get()); }
    // The host stores validity as a number, and any nonzero value counts as valid.
    bool valid() { return obj->GetValidity() != 0; }
    // Evaluates a condition directly against the host through the kernel, outside any procedure.
    bool holds(const Condition& c) { return c.holds(kernel.get()); }
};

// ---- conditions ----

TEST_F(Form, EveryReadMakesItsOwnReferenceAndAsksTheHostAgain) {
    host.setValue("HWBLOCKTABLEENTRY2", Variant(int16_t(96)));
    // Two identical comparisons in one And.
    Lines lines = record([&] { holds(And({eq("HWBLOCKTABLEENTRY2", 96), eq("HWBLOCKTABLEENTRY2", 96)})); });
    // Two reads are recorded, with references #1 and #2. The second comparison neither reuses the
    // first reference nor reuses the value already read.
    EXPECT_EQ(lines, read(1, "HWBLOCKTABLEENTRY2", "Integer 96") + read(2, "HWBLOCKTABLEENTRY2", "Integer 96"));
}

TEST_F(Form, AndAndOrEvaluateEveryOperandInTheOrderWritten) {
    host.setValue("HWBLOCKTABLEENTRY2", Variant(int16_t(1)));
    host.setValue("HWBLOCKTABLEENTRY3", Variant(int16_t(2)));
    host.setValue("HWBLOCKTABLEENTRY4", Variant(int16_t(3)));
    // Every case must produce this same recording of all three reads, whatever its result.
    const Lines all = read(1, "HWBLOCKTABLEENTRY2", "Integer 1") + read(2, "HWBLOCKTABLEENTRY3", "Integer 2") +
                      read(3, "HWBLOCKTABLEENTRY4", "Integer 3");
    struct Case {
        const char* what;
        Condition condition;
        bool result;
    };
    // The first operand already decides the And in the first case and the Or in the second, yet
    // the later ones are still read. There is no short-circuit.
    const Case cases[] = {
        {"And, first false", And({eq("HWBLOCKTABLEENTRY2", 0), eq("HWBLOCKTABLEENTRY3", 2), eq("HWBLOCKTABLEENTRY4", 3)}), false},
        {"Or, first true", Or({eq("HWBLOCKTABLEENTRY2", 1), eq("HWBLOCKTABLEENTRY3", 0), eq("HWBLOCKTABLEENTRY4", 0)}), true},
        {"nested", Or({And({eq("HWBLOCKTABLEENTRY2", 1), eq("HWBLOCKTABLEENTRY3", 0)}), eq("HWBLOCKTABLEENTRY4", 3)}), true},
    };
    for (const Case& c : cases) {
        bool result = false;
        // The condition's value is captured inside the recorded call, so the reads and the result
        // can be checked separately.
        EXPECT_EQ(record([&] { result = holds(c.condition); }), all) << c.what;
        EXPECT_EQ(result, c.result) << c.what;
    }
}

TEST_F(Form, TheNestedFormReadsItsSecondPartOnlyWhenTheFirstHolds) {
    // Unlike And and Or, this form stops after its first part when that part is false.
    const Condition c = IfThen(eq("HWBLOCKTABLEENTRY2", 96), eq("HWBLOCKTABLEENTRY3", 68));
    host.setValue("HWBLOCKTABLEENTRY2", Variant(int16_t(0)));
    // With the first part false, only one read is recorded and the whole form is false.
    EXPECT_EQ(record([&] { EXPECT_FALSE(holds(c)); }), read(1, "HWBLOCKTABLEENTRY2", "Integer 0"));
    host.setValue("HWBLOCKTABLEENTRY2", Variant(int16_t(96)));
    host.setValue("HWBLOCKTABLEENTRY3", Variant(int16_t(68)));
    EXPECT_EQ(record([&] { EXPECT_TRUE(holds(c)); }),
              read(1, "HWBLOCKTABLEENTRY2", "Integer 96") + read(2, "HWBLOCKTABLEENTRY3", "Integer 68"));
}

// Every condition compares by number. Each row: a current value and what
// =, <>, <, <=, >, >= give against 0 and then against 5 (1 holds, 0 does not),
// with values at, just below and just above each constant. A value with no
// number equals no constant: only <> holds.
TEST_F(Form, AValueComparesByItsNumberAndAValueWithNoNumberEqualsNoConstant) {
    const char* x = "HWBLOCKTABLEENTRY2";
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        Variant value;
        // For int16_t(5), the first group gives = false, <> true, < false, <= false, > true, >=
        // true, i.e. "010011". Against 5 it gives "100101".
        const char* results;  // =0 <>0 <0 <=0 >0 >=0  =5 <>5 <5 <=5 >5 >=5
    } rows[] = {
        {Variant(), "100101 011100"},  // Empty is 0
        {Variant::boolean(true), "011100 011100"},
        {Variant::boolean(false), "100101 011100"},
        {Variant(int16_t(5)), "010011 100101"},
        {Variant(int16_t(4)), "010011 011100"},
        {Variant(int16_t(6)), "010011 010011"},
        {Variant(int32_t(-1)), "011100 011100"},
        {Variant(int32_t(1)), "010011 011100"},
        {Variant(4.999), "010011 011100"},
        {Variant(5.001), "010011 010011"},
        {Variant(-0.001), "011100 011100"},
        {Variant(0.001f), "010011 011100"},
        {Variant(int32_t(70000)), "010011 010011"},
        {Variant(5.0f), "010011 100101"},
        {Variant(-2.5), "011100 011100"},
        {Variant::byte(0), "100101 011100"},
        {Variant::currency(50000), "010011 100101"},
        {Variant::date(5.0), "010011 100101"},
        {Variant::decimal(0.5), "010011 011100"},
        {Variant(inf), "010011 010011"},
        {Variant(-inf), "011100 011100"},
        {Variant(" 5 "), "010011 100101"},  // a numeric text is its number
        {Variant("-0"), "100101 011100"},
        // No number: Null, NaN, texts that are none or beyond the Double
        // range, an Error value, objects, an array.
        {Variant::null(), "010000 010000"},
        {Variant(std::nan("")), "010000 010000"},
        {Variant(std::nanf("")), "010000 010000"},
        {Variant("abc"), "010000 010000"},
        {Variant(""), "010000 010000"},
        {Variant("1E+400"), "010000 010000"},
        {Variant::error(5), "010000 010000"},
        {Variant(Ref<platform::IUnknown>(obj)), "010000 010000"},
        {Variant(Ref<platform::IUnknown>()), "010000 010000"},
        {Variant::array({int16_t(5)}), "010000 010000"},
    };
    // The same variable is overwritten for each row, so every row is read fresh through the host.
    for (const auto& row : rows) {
        host.setValue(x, row.value);
        std::string got;
        // The two groups of six results are joined by one space, matching the layout of the
        // results strings.
        for (int constant : {0, 5}) {
            if (!got.empty()) got += ' ';
            for (const Condition& c : {eq(x, constant), ne(x, constant), lt(x, constant), le(x, constant),
                                       gt(x, constant), ge(x, constant)})
                got += holds(c) ? '1' : '0';
        }
        // describe() names the failing row's value in the message.
        EXPECT_EQ(got, row.results) << row.value.describe();
    }
}

TEST_F(Form, CombinationsAndFactors) {
    struct Case {
        Variant value;
        Condition condition;
        bool holds;
    };
    const char* x = "HWBLOCKTABLEENTRY2";
    const Case cases[] = {
        {Variant(int32_t(70000)), gt(x, 32767), true},  // a Long against an Integer
        {Variant(2.5), ge(x, 2), true},
        {Variant::null(), Or({eq(x, 0), eq(1, 1)}), true},
        {Variant::null(), And({ne(x, 0), ne(x, 96)}), true},
        {Variant("abc"), Or({ne(x, 0), eq(1, 1)}), true},
        {Variant("abc"), IfThen(ne(x, 0), eq(x, 0)), false},
        {Variant(10.0), ge(Operand(x) * 1.1, 11), true},  // a value times a factor
        {Variant(10.0), le(Operand(x) * 0.9, 8.9), false},
        {Variant(), eq(Operand(x) * 0.9, 0), true},
        // A product of a value with no number has none either.
        {Variant(std::nan("")), le(Operand(x) * 0.9, 1), false},
        {Variant("abc"), ge(Operand(x) * 0.9, 1), false},
        {Variant("abc"), ne(Operand(x) * 0.9, 1), true},
        // Two values read: either without a number makes only <> hold.
        {Variant::null(), eq(x, Operand(x)), false},
        {Variant::null(), ne(x, Operand(x)), true},
        {Variant(3.0), eq(x, Operand(x)), true},
        // A product beyond the Double range is an infinity of its sign.
        {Variant(1.7e308), gt(Operand(x) * 1.1, 1.7e308), true},
        {Variant(-1.7e308), lt(Operand(x) * 1.1, -1.7e308), true},
        {Variant(std::numeric_limits<double>::infinity()), ge(x, 1e308), true},
    };
    for (const Case& c : cases) {
        // Each case sets the value and evaluates directly, with no procedure in between.
        host.setValue(x, c.value);
        EXPECT_EQ(holds(c.condition), c.holds) << c.value.describe();
    }
}

TEST_F(Form, AValueWithNoNumberMakesAnEqualityFalseAndAnInequalityTrue) {
    host.setValue("HWBLOCKTABLEENTRY2", Variant("abc"));
    // The same text value makes an equality validity False and an inequality validity True.
    for (const auto& [validity, result] : {std::pair{Validity::when(eq("HWBLOCKTABLEENTRY2", 96)), "False"},
                                           std::pair{Validity::when(ne("HWBLOCKTABLEENTRY2", 96)), "True"}}) {
        // The procedure sets True first, reads once and then sets the outcome, even when that
        // outcome is False.
        EXPECT_EQ(record([&] { var().validity(validity); }),
                  Lines{"Variable<header_state>.SetValidity(True)"} + read(1, "HWBLOCKTABLEENTRY2", "String \"abc\"") +
                      Lines{std::string("Variable<header_state>.SetValidity(") + result + ")"});
    }
}

TEST_F(Form, AValidityFollowsTheValuesItReadsInBothProcedures) {
    // One definition for both procedures, as every variable keeps it.
    const Validity outputTwo = Validity::when(Or({eq("HWBLOCKTABLEENTRY2", 96), eq("HWBLOCKTABLEENTRY3", 96)}));
    // The attribute procedure and the validity procedure share one definition, as variables in the
    // component do.
    auto attrsProc = [&] { var().validity(outputTwo).classFlags({2}).label("|en|X"); };
    auto validityProc = [&] { var().validity(outputTwo); };

    // The values 96, 68, 96 make the validity change both ways, so a result that is stuck would
    // fail.
    for (int16_t slot3 : {96, 68, 96}) {
        host.setValue("HWBLOCKTABLEENTRY3", Variant(slot3));
        Lines lines = record(validityProc);
        // HWBLOCKTABLEENTRY2 is never set in this test, so it reads as Empty. The second operand
        // is still read, in line with And and Or evaluating every operand.
        EXPECT_EQ(lines, Lines{"Variable<header_state>.SetValidity(True)"} +
                             read(1, "HWBLOCKTABLEENTRY2", "Empty") +
                             read(2, "HWBLOCKTABLEENTRY3", "Integer " + std::to_string(slot3)) +
                             Lines{std::string("Variable<header_state>.SetValidity(") + (slot3 == 96 ? "True" : "False") + ")"});
        EXPECT_EQ(valid(), slot3 == 96);
        // Sets the opposite validity before the attribute procedure runs. The next check then
        // passes only if that procedure recomputes validity itself and does not keep what was left
        // over.
        obj->SetValidity(slot3 == 96 ? platform::VFalse : platform::VTrue);
        attrsProc();
        EXPECT_EQ(valid(), slot3 == 96);
    }
}

// ---- enumeration entries ----

TEST_F(Form, UpperBoundRule) {
    // upperBound receives no kernel, so this condition is never evaluated here. Each bound depends
    // only on the shape and values of the list.
    const Condition c = eq("HWBLOCKTABLEENTRY2", 1);
    // Builds plain entries with a placeholder description for each value.
    auto entries = [](std::initializer_list<int> values) {
        Entries e;
        for (int v : values) e.emplace_back(v, "x");
        return e;
    };
    // Joins plain and conditional parts into one flat list, in the order given.
    auto cat = [](std::initializer_list<Entries> parts) {
        Entries e;
        for (const auto& p : parts) e.insert(e.end(), p.begin(), p.end());
        return e;
    };
    struct Case {
        const char* what;
        Entries list;
        int32_t bound;
    };
    const Case cases[] = {
        {"252, 0, 1", entries({252, 0, 1}), 252},
        {"0, {1}, 2", cat({entries({0}), {when(c, entries({1}))}, entries({2})}), 3},
        {"0..6, {7}, 8, {9, 10, 11}", cat({entries({0, 1, 2, 3, 4, 5, 6}), {when(c, entries({7}))}, entries({8}), {when(c, entries({9, 10, 11}))}}), 18},
        {"0, 1, 2, {3}", cat({entries({0, 1, 2}), {when(c, entries({3}))}}), 3},
        {"{{58, 59}, 52..55}", {when(c, cat({{when(c, entries({58, 59}))}, entries({52, 53, 54, 55})}))}, 114},
        {"none", {}, 0},
    };
    for (const Case& k : cases) EXPECT_EQ(upperBound(k.list), k.bound) << k.what;
}

TEST_F(Form, AConditionalEntryIsStoredOnlyWhileItsConditionHoldsUnderTheSameBound) {
    // An entry with value 1 appears only while HWBLOCKTABLEENTRY2 is 1.
    const Enumerated type{.entries = {{0, "|en|OFF"}, when(eq("HWBLOCKTABLEENTRY2", 1), {{1, "|en|SYMMETRY"}}), {2, "|en|ON"}}};
    for (int16_t flag : {1, 0}) {
        // A fresh host object is used each time, so entries from the flag = 1 pass cannot show up
        // in the flag = 0 result.
        auto fresh = platform::create<host::IHostVariable>(host::clsid::HostVariable);  // no entries left over
        obj = fresh;
        host.setValue("HWBLOCKTABLEENTRY2", Variant(flag));
        // Works on the fresh object, because var() builds its wrapper from obj at each call.
        var().type(type);
        nlohmann::json t = state()["type"];
        // The bound stays 3 even when entry 1 is left out. It does not shrink to fit the entries
        // actually stored.
        EXPECT_EQ(t["enumUpperBound"], 3);
        std::vector<int> values;
        for (const auto& e : t["enum"]) values.push_back(e["value"]);
        EXPECT_EQ(values, flag == 1 ? std::vector<int>({0, 1, 2}) : std::vector<int>({0, 2})) << flag;
    }
}

TEST_F(Form, ACopiedDescriptionWithoutItsTableEntryRaisesObjectNotSet) {
    // The table has not been computed yet: the host holds no entry 0.
    EXPECT_EQ(errorOf([&] { attrs("physical_signaling_code"); }), ObjectNotSet);
    // Computing the table first gives the host its rows, so the same call then raises no error.
    attrs("physical_signaling_codes");
    EXPECT_EQ(errorOf([&] { attrs("physical_signaling_code"); }), 0);
    // Outside the table's rows there is none either.
    EXPECT_EQ(errorOf([&] { var().type(Enumerated{.entries = copiedEntries("physical_signaling_codes", {4})}); }),
              ObjectNotSet);
}

TEST_F(Form, ACopiedDescriptionIsTheTablesTextAsItStandsNow) {
    attrs("flag_assignment");
    auto table = variable("flag_assignment").query<host::IHostVariable>();
    // Changes the table's row on the host after the table was computed and before device_flags is
    // computed.
    table->GetType()->GetEnumEntry(2)->SetDescription("changed|de|geändert");
    nlohmann::json bits = attrs("device_flags")["type"]["bitEnum"];
    // The second bit entry takes the changed text, so descriptions are read from the host when the
    // copy is made, not from the definitions.
    EXPECT_EQ(bits[1]["description"], "changed|de|geändert");
    EXPECT_EQ(bits[0]["help"], "");  // the row's help is not copied
}

// ---- units ----

TEST_F(Form, AUnitChainSetsTheEmptyTextFirstAndStopsAtTheFirstMatch) {
    // The last value list copies its unit from OFFVALUE's current value.
    const UnitRule massFlow = select("HWBLOCKTABLEENTRY2", {{{0}, "|en|g/s"}, {{6}, "|en|kg/h"}, {{24, 25}, textOf("OFFVALUE")}});
    host.setValue("HWBLOCKTABLEENTRY2", Variant(int16_t(6)));
    // The unit is cleared to "" before the value is read, so a value that matches nothing still
    // leaves an empty unit.
    EXPECT_EQ(record([&] { var().unitChain(massFlow); }),
              Lines{"Variable<header_state>.SetConstantUnit(\"\")"} + read(1, "HWBLOCKTABLEENTRY2", "Integer 6") +
                  Lines{"Variable<header_state>.SetConstantUnit(\"|en|kg/h\")"});

    // A text read through the variable's item, as the host reports it; Empty gives "".
    host.setValue("HWBLOCKTABLEENTRY2", Variant(int16_t(25)));
    // A text value is copied as it stands, and Empty becomes "".
    for (Variant text : {Variant("ABCD"), Variant()}) {
        host.setValue("OFFVALUE", text);
        Lines lines = record([&] { var().unitChain(massFlow); });
        // The unit text is reached by the same chain as a copied description: a new reference, the
        // kernel's variable, its item and back, and then the value.
        const Lines expected = Lines{"Variable<header_state>.SetConstantUnit(\"\")"} +
                               read(1, "HWBLOCKTABLEENTRY2", "Integer 25") + itemRef(2, "OFFVALUE", 0) +
                               Lines{"Kernel.GetVariable(ItemRef#2) -> Variable<OFFVALUE>",
                                     "Variable<OFFVALUE>.GetItem() -> Item<OFFVALUE>",
                                     "Item<OFFVALUE>.GetVariable() -> Variable<OFFVALUE>",
                                     "Variable<OFFVALUE>.GetValue() -> " + text.describe(),
                                     "Variable<header_state>.SetConstantUnit(\"" + text.toText().str() + "\")"};
        EXPECT_EQ(lines, expected);
    }

    // No match: the unit stays the empty text.
    host.setValue("HWBLOCKTABLEENTRY2", Variant(int16_t(28)));
    // Value 28 matches no list, so only the initial empty text is set.
    var().unitChain(massFlow);
    EXPECT_EQ(state()["unit"], "");
}

TEST_F(Form, AUnitChainOfTestsReadsOnlyUpToTheFirstThatHolds) {
    // Each test is tried in order, and the otherwise text applies when none holds.
    const UnitRule rule = firstOf({{eq("HWBLOCKTABLEENTRY2", 96), "|en|mA"}, {eq("HWBLOCKTABLEENTRY3", 96), "|en|Hz"}},
                                  UnitRule("|en|"));
    host.setValue("HWBLOCKTABLEENTRY2", Variant(int16_t(96)));
    // The first test holds, so HWBLOCKTABLEENTRY3 is never read.
    EXPECT_EQ(record([&] { var().unitChain(rule); }),
              Lines{"Variable<header_state>.SetConstantUnit(\"\")"} + read(1, "HWBLOCKTABLEENTRY2", "Integer 96") +
                  Lines{"Variable<header_state>.SetConstantUnit(\"|en|mA\")"});
    host.setValue("HWBLOCKTABLEENTRY2", Variant(int16_t(0)));
    var().unitChain(rule);
    // When no test holds, the otherwise text replaces the initial empty text.
    EXPECT_EQ(state()["unit"], "|en|");  // the otherwise text
}

// ---- action lists, handling, type objects ----

TEST_F(Form, AnActionListIsBuiltLastToFirstAndEndsInTheOrderGiven) {
    Lines lines = record([&] { var().postEditActions({"first", "second", "third"}); });
    // References are created and added last to first: ItemRef#1 names "third" and ItemRef#3 names
    // "first". Each is added with the same 1, 0 arguments.
    const Lines expected = Lines{"new ItemRefList#1"} + itemRef(1, "third", 4) + Lines{"ItemRefList#1.Add(ItemRef#1, 1, 0)"} +
                           itemRef(2, "second", 4) + Lines{"ItemRefList#1.Add(ItemRef#2, 1, 0)"} + itemRef(3, "first", 4) +
                           Lines{"ItemRefList#1.Add(ItemRef#3, 1, 0)", "Variable<header_state>.SetPostEditActions(ItemRefList#1)"};
    EXPECT_EQ(lines, expected);
    // Even though the list was built backwards, the stored actions come out in the order given.
    EXPECT_EQ(state()["actions"]["postEdit"], nlohmann::json({"first", "second", "third"}));
}

TEST_F(Form, ConditionalHandlingIsReadWriteWhileItsConditionHoldsElseReadOnly) {
    const Condition access = Or({eq("HWBLOCKTABLEENTRY2", 2), eq("HWBLOCKTABLEENTRY2", 3)});
    for (int16_t level : {3, 0}) {
        host.setValue("HWBLOCKTABLEENTRY2", Variant(level));
        var().readWriteWhen(access);
        // Read is always granted. Write follows the condition: level 3 matches the Or and level 0
        // does not.
        EXPECT_EQ(state()["handling"], nlohmann::json({{"read", true}, {"write", level == 3}})) << level;
    }
}

TEST_F(Form, FloatAndIntegerGetANewTypeObjectTheOthersKeepTheHosts) {
    // References held, so that no address is reused.
    auto typeAfter = [&](auto&& setType) {
        // Each result is kept as a reference, so a freed type's address cannot be reused and make
        // two different objects compare equal.
        setType();
        return obj->GetType();
    };
    auto first = typeAfter([&] { var().type(Float{.format = "5.4f"}); });
    auto second = typeAfter([&] { var().type(Float{.format = "5.4f"}); });
    auto integer = typeAfter([&] { var().type(Integer{}); });
    // Two identical Float definitions still produce two distinct type objects.
    EXPECT_NE(second.get(), first.get());
    EXPECT_NE(integer.get(), second.get());
    // UnsignedInteger keeps the type object left by the Integer call rather than making a new one.
    EXPECT_EQ(typeAfter([&] { var().type(UnsignedInteger{.size = 1}); }).get(), integer.get());
    // Enumerated also keeps that same type object.
    EXPECT_EQ(typeAfter([&] { var().type(Enumerated{.entries = {{0, "x"}}}); }).get(), integer.get());
}

TEST_F(Form, AnIndexTypeOffersTheElementIndicesOfItsArrayInElementOrder) {
    auto array = host.find("arrVarParams1SubIdx1", host::ItemKind::Array).query<host::IHostArray>();
    // Replaces the array's element list on the host with elements that carry only these indices.
    auto setElements = [&](std::initializer_list<int16_t> indices) {
        auto list = platform::create<host::IHostArrayElementList>(host::clsid::HostArrayElementList);
        for (int16_t i : indices) {
            auto element = platform::create<host::IHostArrayElement>(host::clsid::HostArrayElement);
            element->SetIndex(i);
            list->Add(element.get(), 0, 0);
        }
        array->SetElements(list.get());
    };
    // The indices are deliberately out of numeric order.
    setElements({8037, 2, 16493});
    var().type(Index{.array = "arrVarParams1SubIdx1"});
    // A second computation must not add the indices again.
    var().type(Index{.array = "arrVarParams1SubIdx1"});  // rebuilt, not appended
    nlohmann::json t = state()["type"];
    EXPECT_EQ(t["code"], 6);
    EXPECT_EQ(t["size"], 2);
    EXPECT_EQ(t["indexedArray"], "arrVarParams1SubIdx1");
    // The indices come out in element order, unsorted and without duplicates from the repeat.
    EXPECT_EQ(t["validIndices"], nlohmann::json({8037, 2, 16493}));

    // An array with no elements gives an empty index list rather than an error.
    setElements({});
    var().type(Index{.array = "arrVarParams1SubIdx1"});
    EXPECT_EQ(state()["type"]["validIndices"], nlohmann::json::array());

    // An array name that is not registered raises ObjectNotSet.
    EXPECT_EQ(errorOf([&] { var().type(Index{.array = "noSuchArray"}); }), ObjectNotSet);
}

}  // namespace
}  // namespace identitytest
