// The system units and system parameters through DDDataModel: the unit
// selections' entries and action lists, the arbitrary texts and factors, and
// the parameters' ranges.
#include "../identity/fixture.h"
#include "../identity/sequence.h"

namespace identitytest {
namespace {

using nlohmann::json;
using System = IdentityTest;

// Looks up an enumeration row by code. It walks the "enum" array of a dumped variable and returns
// the "description" of the first row whose "value" equals the code. A code with no row gives JSON
// null, which never equals a string, so a missing row fails the comparison instead of throwing.
json entry(const json& variable, int value) {
    for (const auto& e : variable["type"]["enum"])
        if (e["value"] == value) return e["description"];
    return nullptr;
}

// One unit selection as the test expects it: its name, its highest enumeration code and the
// pre-edit action that reads its arbitrary text.
struct Selection {
    std::string name;
    // The enumeration must hold exactly upperBound + 1 rows, so 27 for SYSUNITMASSFLOW means 28
    // rows and 6 for SYSUNITMASS means 7.
    int upperBound;
    std::string readArbitrary;  // "" when it has no arbitrary code
};

// Every selection must come out valid, in class 2, readable and writable, and typed as a one-byte
// enumeration of type code 4 covering its whole table. It must also give the update notice after
// edits and carry no unit.
TEST_F(System, UnitSelectionsAreEditableEnumerationsOfTheirWholeTable) {
    const std::vector<Selection> selections = {
        {"SYSUNITMASSFLOW", 27, "rd_SYSUNITARBITRARYMASS"},   {"SYSUNITMASS", 6, "rd_SYSUNITARBITRARYMASS"},
        {"SYSUNITVOLFLOW", 87, "rd_SYSUNITARBITRARYVOL"},     {"SYSUNITVOL", 21, "rd_SYSUNITARBITRARYVOL"},
        {"SYSUNITSTDVOLFLOW", 15, ""},                        {"SYSUNITSTDVOL", 3, ""},
        {"SYSUNITDENSITY", 20, "rd_SYSUNITARBITRARYDENSITY"}, {"SYSUNITSTDDENSITY", 4, ""},
        {"SYSUNITTEMPERATURE", 3, ""},                        {"SYSUNITNOMINALDIAMETER", 1, ""},
        {"SYSUNITPRESSURE", 3, ""},
    };
    for (const Selection& s : selections) {
        // The eleven selections share one set of assertions, so the trace names the selection a
        // failure belongs to.
        SCOPED_TRACE(s.name);
        json j = attrs(s.name);
        EXPECT_EQ(j["valid"], true);
        EXPECT_EQ(j["class"], json({2}));
        EXPECT_EQ(j["handling"], json({{"read", true}, {"write", true}}));
        EXPECT_EQ(j["type"]["code"], 4);
        EXPECT_EQ(j["type"]["size"], 1);
        EXPECT_EQ(j["type"]["enumUpperBound"], s.upperBound);
        EXPECT_EQ(j["type"]["enum"].size(), size_t(s.upperBound + 1));
        EXPECT_EQ(j["actions"]["postEdit"], json({"give_update_notice"}));
        // A selection without arbitrary text must have no preEdit key at all; an empty list would
        // fail here too.
        EXPECT_EQ(j["actions"].contains("preEdit"), !s.readArbitrary.empty());
        if (!s.readArbitrary.empty()) {
            EXPECT_EQ(j["actions"]["preEdit"], json({s.readArbitrary}));
        }
        EXPECT_FALSE(j.contains("unit"));
    }
}

TEST_F(System, EntryTextsKeepTheirOwnSpelling) {
    // The text is set before the attributes are computed, because its rows take their description
    // from it at that time.
    host.setValue("SYSUNITARBITRARYMASS", "ABCD");
    json massFlow = attrs("SYSUNITMASSFLOW");
    // Codes 24 to 27 of mass flow are all arbitrary rows and show the same text.
    for (int code : {24, 25, 26, 27}) EXPECT_EQ(entry(massFlow, code), "ABCD") << code;
    EXPECT_EQ(entry(massFlow, 6), "|en|kg/h");
    // Clearing the text leaves the row in place with an empty description; a missing row would
    // give null from entry, not "".
    host.setValue("SYSUNITARBITRARYMASS", Variant());
    EXPECT_EQ(entry(attrs("SYSUNITMASSFLOW"), 27), "");

    EXPECT_EQ(entry(attrs("SYSUNITVOL"), 10), "|en|oz f");
    EXPECT_EQ(entry(attrs("SYSUNITVOLFLOW"), 40), "|en|ozf/s");
    host.setValue("SYSUNITARBITRARYDENSITY", "dd");
    json density = attrs("SYSUNITDENSITY");
    // Rows keep the enumeration's own spelling, which can differ from the unit lookup's text for
    // the same code, e.g. code 11 here against "|en|lb/cf" there.
    EXPECT_EQ(entry(density, 4), "|en|kg/m³");
    EXPECT_EQ(entry(density, 5), "|en|SD4øC");
    EXPECT_EQ(entry(density, 10), "|en|SG20øC");
    EXPECT_EQ(entry(density, 11), "|en|lb/ft³");
    EXPECT_EQ(entry(density, 12), "|en|lb/US gal");
    EXPECT_EQ(entry(density, 20), "dd");
    EXPECT_EQ(entry(attrs("SYSUNITTEMPERATURE"), 0), "|en|øC (CELSIUS)");
    EXPECT_EQ(entry(attrs("SYSUNITPRESSURE"), 2), "|en|BAR G");
    EXPECT_EQ(entry(attrs("SYSUNITNOMINALDIAMETER"), 1), "|en|INCH");
}

// Records every host call made while the attributes of SYSUNITMASS are computed and compares the
// whole list, so an extra, missing or reordered call fails.
TEST_F(System, UnitMassCallSequence) {
    host.setValue("SYSUNITARBITRARYMASS", "ABCD");
    const std::string n = "SYSUNITMASS", arb = "SYSUNITARBITRARYMASS";
    // Expected calls for one action list: a new list numbered k, a reference of kind 4 to the
    // method, its addition and its installation with the given setter. The numbers follow creation
    // order, so the pre-edit list must be built before the post-edit one.
    auto list = [&](int k, const std::string& method, const std::string& install) {
        const std::string l = "ItemRefList#" + std::to_string(k), r = "ItemRef#" + std::to_string(k);
        return Lines{"new " + l} + itemRef(k, method, 4) +
               Lines{l + ".Add(" + r + ", 1, 0)", var(n) + "." + install + "(" + l + ")"};
    };
    // Expected calls for one row, shadowing the file's entry helper. Rows are numbered from 1 in
    // code order, so code 0 is EnumEntry#1 and code 6 is EnumEntry#7. Any reads for the
    // description come between SetValue and SetDescription.
    auto entry = [&](int value, const std::string& description, const Lines& read = {}) {
        const std::string e = "EnumEntry#" + std::to_string(value + 1);
        return Lines{"new " + e, e + ".SetValue(" + std::to_string(value) + ")"} + read +
               Lines{e + ".SetDescription(\"" + description + "\")", e + ".SetHelp(\"\")"} +
               onType(n, "Type#1", {"SetEnumEntry(" + std::to_string(value) + ", " + e + ")"});
    };
    Lines expected = Lines{var(n) + ".SetValidity(True)"} + classFlags(n, {2}) +
                     Lines{var(n) + ".SetLabel(\"|en|UNIT MASS|de|EINHEIT MASSE|fr|UNITE MASSE|it|UNITA  MASSA\")"} +
                     handling(n, {1, 0}) + list(1, "rd_SYSUNITARBITRARYMASS", "SetPreEditActions") +
                     list(2, "give_update_notice", "SetPostEditActions") +
                     onType(n, "Type#1", {"SetTypeCode(4)", "SetSize(1)", "SetEnumUpperBound(6)"}) +
                     entry(0, "|en|g") + entry(1, "|en|kg") + entry(2, "|en|t") + entry(3, "|en|oz (US)") +
                     entry(4, "|en|lb") + entry(5, "|en|ton") +
                     entry(6, "ABCD",
                           itemRef(3, arb, 0) +
                               Lines{"Kernel.GetVariable(ItemRef#3) -> " + var(arb),
                                     var(arb) + ".GetItem() -> Item<" + arb + ">",
                                     "Item<" + arb + ">.GetVariable() -> " + var(arb),
                                     var(arb) + ".GetValue() -> String \"ABCD\""});
    EXPECT_EQ(recordAttrs(n), expected);
}

struct Parameter {
    std::string name;
    json type;         // the keys the type must hold
    std::string unit;  // "" when none is set
    // Minimum then maximum setter call; empty skips the range check.
    std::vector<std::string> range;
    bool postEdit;
};

TEST_F(System, TextsFactorsAndSystemParameters) {
    // Factors are reals of type code 0 shown as 7.6f, ranged from integer 0 to double 1e+21, with
    // a unit and no actions.
    auto factor = [](const std::string& name, const std::string& unit) {
        return Parameter{name, {{"code", 0}, {"displayFormat", "7.6f"}, {"editFormat", "7.6f"}}, unit,
                         {"SetMinValue(0, Integer 0)", "SetMaxValue(0, Double 1e+21)"}, false};
    };
    // Texts are four-character strings of type code 7, without unit or range, and announce each
    // edit.
    auto text = [](const std::string& name) { return Parameter{name, {{"code", 7}, {"size", 4}}, "", {}, true}; };
    // Dampings are reals shown as 5.2f, in seconds, ranged from integer 0 to integer 100.
    auto damping = [](const std::string& name) {
        return Parameter{name, {{"code", 0}, {"displayFormat", "5.2f"}, {"editFormat", "5.2f"}}, "|en|s",
                         {"SetMinValue(0, Integer 0)", "SetMaxValue(0, Integer 100)"}, false};
    };
    // Choices are one-byte enumerations with codes 0 and 1 only.
    auto choice = [](const std::string& name) {
        return Parameter{name, {{"code", 4}, {"size", 1}, {"enumUpperBound", 1}}, "", {}, false};
    };
    const std::vector<Parameter> parameters = {
        text("SYSUNITARBITRARYMASS"),    factor("SYSUNITARBITRARYMASSFACTOR", "|en|/kg"),
        text("SYSUNITARBITRARYVOL"),     factor("SYSUNITARBITRARYVOLFACTOR", "|en|/l"),
        text("SYSUNITARBITRARYDENSITY"), factor("SYSUNITARBITRARYDENSITYFACTOR", "|en|/gc"),
        text("SYSUNITARBITRARYCONC"),    factor("SYSUNITARBITRARYCONCFACTOR", "|en|/%"),
        choice("SYSPARAINSTALLEDDIRECTION"), damping("SYSPARADENSITYDAMPING"),
        damping("SYSPARAFLOWDAMPING"),       choice("SYSPARAPOSITIVEZERORETURN"),
    };
    for (const Parameter& p : parameters) {
        SCOPED_TRACE(p.name);
        // The calls are recorded first; the dump then reads what those calls set up.
        Lines calls = recordAttrs(p.name);
        json j = hostlib::dump(variable(p.name).get());
        EXPECT_EQ(j["valid"], true);
        EXPECT_EQ(j["class"], json({2}));
        EXPECT_EQ(j["handling"], json({{"read", true}, {"write", true}}));
        // Only the keys the parameter names are compared; other keys of the type are ignored.
        for (const auto& [key, value] : p.type.items()) EXPECT_EQ(j["type"][key], value) << key;
        EXPECT_EQ(j.contains("unit"), !p.unit.empty());
        if (!p.unit.empty()) {
            EXPECT_EQ(j["unit"], p.unit);
        }
        EXPECT_EQ(j.contains("actions"), p.postEdit);
        if (p.postEdit) {
            EXPECT_EQ(j["actions"], json({{"postEdit", {"give_update_notice"}}}));
        }
        if (!p.range.empty()) {  // the minimum, then the maximum as the last call
            // The last three calls must be the minimum setter, a fresh GetType and the maximum
            // setter, so the maximum is set last. A damping, for example, ends with
            // Type#1.SetMaxValue(0, Integer 100).
            EXPECT_EQ(Lines(calls.end() - 3, calls.end()),
                      (Lines{"Type#1." + p.range[0], var(p.name) + ".GetType() -> Type#1", "Type#1." + p.range[1]}));
        }
    }
    EXPECT_EQ(entry(attrs("SYSPARAINSTALLEDDIRECTION"), 1), "|en|INVERS REVERSE|de|INVERS RÜCKW.|fr|INVERSENEGATIF|it|INVERSOINDIETRO");
}

}  // namespace
}  // namespace identitytest
