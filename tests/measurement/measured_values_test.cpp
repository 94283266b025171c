// The measured values through DDDataModel: the worked example's exact calls,
// which values each density function makes valid, and each value's unit,
// format and range.
#include <set>

#include "../identity/fixture.h"
#include "../identity/sequence.h"

namespace identitytest {
namespace {

using MeasuredValues = IdentityTest;
using Names = std::set<std::string>;

// These six are expected valid in every validity case below, whatever the option, function and
// mode.
const Names mainValues = {"MEASVARMASSFLOW",   "MEASVARVOLFLOW",    "MEASVARSTDVOLFLOW",
                          "MEASVARDENSITY",    "MEASVARSTDDENSITY", "MEASVARTEMPERATURE"};
// Valid with density function 1, and with function 9 only in modes 0 and 2.
const Names massPercent = {"MEASVARTARGMASSFLOW", "MEASVARTARGPERCMASSFLOW", "MEASVARCARRMASSFLOW",
                           "MEASVARCARRPERCMASSFLOW"};
// Valid with density function 1, and with function 9 only in modes 1 and 3.
const Names volPercent = {"MEASVARTARGVOLFLOW", "MEASVARTARGPERCVOLFLOW", "MEASVARCARRVOLFLOW",
                          "MEASVARCARRPERCVOLFLOW"};
// Among the functions and modes tested, these two are valid only with density function 1.
const Names corrected = {"MEASVARTARGSTDVOLFLOW", "MEASVARCARRSTDVOLFLOW"};
// Indexed by density function number: the two leading empty entries make byFunction[f] the extra
// value that function f makes valid, so function 2 maps to MEASVARTARGPERCMASSFLOW2 and function 8
// to MEASVARDEGREESPECFCT6.
const std::vector<std::string> byFunction = {"",  // functions 2 to 8
                                             "",
                                             "MEASVARTARGPERCMASSFLOW2",
                                             "MEASVARDEGREESPECFCT",
                                             "MEASVARDEGREESPECFCT2",
                                             "MEASVARDEGREESPECFCT3",
                                             "MEASVARDEGREESPECFCT4",
                                             "MEASVARDEGREESPECFCT5",
                                             "MEASVARDEGREESPECFCT6"};

// Takes the left set by value and merges the right into it, so chained | gives a set union with
// duplicates collapsed and no operand changed.
Names operator|(Names a, const Names& b) {
    a.insert(b.begin(), b.end());
    return a;
}

// Every measured value under test: 6 + 4 + 4 + 2 + 1 + 7 = 24 names, which the row table of
// EachHasItsUnitFormatAndRange must match in size.
Names all() {
    Names names = mainValues | massPercent | volPercent | corrected | Names{"MEASVARDENSFCTOTHER"};
    // Starting at begin() + 2 skips the two empty placeholders so no empty name enters the set.
    names.insert(byFunction.begin() + 2, byFunction.end());
    return names;
}

TEST_F(MeasuredValues, MassFlowWorkedExample) {
    // Unit code 6 is expected below to become "|en|kg/h".
    host.setValue("SYSUNITMASSFLOW", int16_t(6));
    const std::string n = "MEASVARMASSFLOW";
    // The unit is first cleared to "" and only then set from the value read from SYSUNITMASSFLOW
    // (read number 1, Integer 6). The range limits of ±1e21 are passed as doubles.
    Lines expected =
        Lines{var(n) + ".SetValidity(True)"} + classFlags(n, {2, 9}) +
        Lines{var(n) + ".SetLabel(\"|en|MASS FLOW|de|MASSEFLUSS|fr|DEBIT MASSIQUE|it|PORTATA MASSICA\")"} +
        handling(n, {1}) + Lines{var(n) + ".SetConstantUnit(\"\")"} + read(1, "SYSUNITMASSFLOW", "Integer 6") +
        Lines{var(n) + ".SetConstantUnit(\"|en|kg/h\")", "new Type#1", var(n) + ".SetType(Type#1)"} +
        onType(n, "Type#1", {"SetTypeCode(0)"}) + numericDefaults(n, "Type#1") +
        onType(n, "Type#1",
               {"SetDisplayFormat(\"5.4f\")", "SetEditFormat(\"5.4f\")", "SetMinValue(0, Double -1e+21)",
                "SetMaxValue(0, Double 1e+21)"});
    // The whole recorded sequence is compared, so an added, missing or reordered call fails the
    // test.
    EXPECT_EQ(recordAttrs(n), expected);
}

// option, function and mode are written to VERSIONINFOPCARDDENSFCT, DENSITYPARADENSFUNCTIONASSIGN
// and DENSITYPARAFLEXDENSMODE in that order.
struct ValidityCase {
    int option, function, mode;
    Names valid;  // besides the six main values
};

TEST_F(MeasuredValues, TheDensityFunctionChoosesTheValidValues) {
    // Cases that add nothing: option 0 or 2, function 0, 10 or -1, and function 9 in mode 6. With
    // option 1 and function 9, modes 4 and 5 add only MEASVARDENSFCTOTHER.
    std::vector<ValidityCase> cases = {
        {0, 1, 0, {}}, {0, 9, 4, {}}, {2, 1, 0, {}},  {1, 0, 0, {}},
        {1, 9, 6, {}}, {1, 10, 4, {}}, {1, -1, 0, {}}, {1, 9, 4, {"MEASVARDENSFCTOTHER"}},
        {1, 9, 5, {"MEASVARDENSFCTOTHER"}},
    };
    // With function 1 every percent and corrected value is valid in each of these modes.
    for (int mode : {0, 1, 2, 3, 4, 5, 7}) cases.push_back({1, 1, mode, massPercent | volPercent | corrected});
    for (int mode : {0, 2}) cases.push_back({1, 9, mode, massPercent});
    for (int mode : {1, 3}) cases.push_back({1, 9, mode, volPercent});
    // Functions 2 to 8 each add exactly one value, taken from byFunction.
    for (int function = 2; function <= 8; ++function) cases.push_back({1, function, 0, {byFunction[function]}});

    for (const ValidityCase& c : cases) {
        host.setValue("VERSIONINFOPCARDDENSFCT", int16_t(c.option));
        host.setValue("DENSITYPARADENSFUNCTIONASSIGN", int16_t(c.function));
        host.setValue("DENSITYPARAFLEXDENSMODE", int16_t(c.mode));
        const Names valid = mainValues | c.valid;
        // Every name is checked, not only the expected ones, so a value that is valid when it
        // should not be also fails.
        for (const std::string& name : all()) {
            SCOPED_TRACE(name + " option " + std::to_string(c.option) + " function " + std::to_string(c.function) +
                         " mode " + std::to_string(c.mode));
            const bool expected = valid.contains(name);
            // The validity call and the "valid" attribute must agree for each name.
            EXPECT_EQ(validity(name) != 0, expected);
            EXPECT_EQ(attrs(name)["valid"], expected);
        }
    }
}

TEST_F(MeasuredValues, PercentConditionsReadEveryOperandInOrder) {
    Lines targets;
    // Keeps everything from the opening parenthesis on, so the comparison covers the target name
    // and its argument but not the recording object.
    for (const auto& line : record([&] { validity("MEASVARTARGMASSFLOW"); }))
        if (line.find(".SetTarget(") != std::string::npos) targets.push_back(line.substr(line.find('(')));
    // With every value Empty the mode is read twice, then the function twice, then the option
    // once, even though earlier comparisons already decide the result.
    EXPECT_EQ(targets, (Lines{"(\"DENSITYPARAFLEXDENSMODE\", 0)", "(\"DENSITYPARAFLEXDENSMODE\", 0)",
                              "(\"DENSITYPARADENSFUNCTIONASSIGN\", 0)", "(\"DENSITYPARADENSFUNCTIONASSIGN\", 0)",
                              "(\"VERSIONINFOPCARDDENSFCT\", 0)"}));
}

TEST_F(MeasuredValues, OtherShowsTheConcentrationTextInModes4And5Only) {
    host.setValue("SYSUNITARBITRARYCONC", "%Sol");
    // The unit is expected to follow the mode even while the value itself is invalid.
    host.setValue("VERSIONINFOPCARDDENSFCT", int16_t(0));  // invalid, the unit follows the mode all the same
    const std::string n = "MEASVARDENSFCTOTHER";
    // Collects this value's SetConstantUnit calls with the variable prefix stripped off.
    auto units = [&] {
        Lines calls;
        for (const auto& line : recordAttrs(n))
            if (line.find("SetConstantUnit") != std::string::npos) calls.push_back(line.substr(var(n).size()));
        return calls;
    };
    for (int mode : {4, 5}) {
        host.setValue("DENSITYPARAFLEXDENSMODE", int16_t(mode));
        // Two calls each time: the reset to "" and then, in modes 4 and 5, the
        // SYSUNITARBITRARYCONC text.
        EXPECT_EQ(units(), (Lines{".SetConstantUnit(\"\")", ".SetConstantUnit(\"%Sol\")"})) << mode;
    }
    host.setValue("DENSITYPARAFLEXDENSMODE", int16_t(3));
    // In mode 3 the second call also sets "", so no concentration text is shown.
    EXPECT_EQ(units(), (Lines{".SetConstantUnit(\"\")", ".SetConstantUnit(\"\")"}));
}

struct Particulars {
    std::string name, unit, format, min;
};

TEST_F(MeasuredValues, EachHasItsUnitFormatAndRange) {
    // Mass-flow code 25 makes the mass-flow rows take the SYSUNITARBITRARYMASS text "kgX".
    host.setValue("SYSUNITMASSFLOW", int16_t(25));
    host.setValue("SYSUNITARBITRARYMASS", "kgX");
    host.setValue("SYSUNITVOLFLOW", int16_t(40));
    // Standard volume-flow code 16 is expected to give an empty unit in the rows below.
    host.setValue("SYSUNITSTDVOLFLOW", int16_t(16));
    host.setValue("SYSUNITDENSITY", int16_t(5));
    host.setValue("SYSUNITSTDDENSITY", int16_t(2));
    host.setValue("SYSUNITTEMPERATURE", int16_t(2));
    // any is the lower limit -1e21 passed as a double; zero is the Integer 0 lower limit that only
    // the two density rows use.
    const std::string any = "Double -1e+21", zero = "Integer 0";
    const std::vector<Particulars> rows = {
        {"MEASVARMASSFLOW", "kgX", "5.4f", any},
        {"MEASVARVOLFLOW", "|en|ozf/s", "5.4f", any},
        {"MEASVARSTDVOLFLOW", "", "5.4f", any},
        {"MEASVARDENSITY", "|en|SD4°C", "5.4f", zero},
        {"MEASVARSTDDENSITY", "|en|kg/Nm³", "5.4f", zero},
        {"MEASVARTEMPERATURE", "|en|°F", "5.1f", any},
        {"MEASVARTARGMASSFLOW", "kgX", "5.4f", any},
        {"MEASVARTARGPERCMASSFLOW", "|en|%", "5.4f", any},
        {"MEASVARTARGVOLFLOW", "|en|ozf/s", "5.4f", any},
        {"MEASVARTARGPERCVOLFLOW", "|en|%", "5.4f", any},
        {"MEASVARTARGSTDVOLFLOW", "", "5.4f", any},
        {"MEASVARCARRMASSFLOW", "kgX", "5.4f", any},
        {"MEASVARCARRPERCMASSFLOW", "|en|%", "5.4f", any},
        {"MEASVARCARRVOLFLOW", "|en|ozf/s", "5.4f", any},
        {"MEASVARCARRPERCVOLFLOW", "|en|%", "5.4f", any},
        {"MEASVARCARRSTDVOLFLOW", "", "5.4f", any},
        {"MEASVARTARGPERCMASSFLOW2", "|en|%", "5.4f", any},
        {"MEASVARDEGREESPECFCT", "|en|øBAUM", "5.4f", any},
        {"MEASVARDEGREESPECFCT2", "|en|øBAUM", "5.4f", any},
        {"MEASVARDEGREESPECFCT3", "|en|øAPI", "5.4f", any},
        {"MEASVARDEGREESPECFCT4", "|en|øPLAT", "5.4f", any},
        {"MEASVARDEGREESPECFCT5", "|en|øBALL", "5.4f", any},
        {"MEASVARDEGREESPECFCT6", "|en|øBRIX", "5.4f", any},
        {"MEASVARDENSFCTOTHER", "", "5.4f", any},
    };
    // Keeps the row table in step with all(): 24 rows for 24 names.
    ASSERT_EQ(rows.size(), all().size());
    for (const Particulars& row : rows) {
        SCOPED_TRACE(row.name);
        Lines calls = recordAttrs(row.name);
        // Reads the variable's final state as JSON, alongside the recorded calls kept in calls.
        nlohmann::json j = hostlib::dump(variable(row.name).get());
        EXPECT_EQ(j["unit"], row.unit);
        EXPECT_EQ(j["class"], nlohmann::json({2, 9}));
        EXPECT_EQ(j["handling"], nlohmann::json({{"read", true}, {"write", false}}));
        EXPECT_EQ(j["type"]["displayFormat"], row.format);
        EXPECT_EQ(j["type"]["editFormat"], row.format);
        // The minimum may appear anywhere in the recorded calls, but the maximum must be the very
        // last call.
        EXPECT_NE(std::find(calls.begin(), calls.end(), "Type#1.SetMinValue(0, " + row.min + ")"), calls.end());
        EXPECT_EQ(calls.back(), "Type#1.SetMaxValue(0, Double 1e+21)");
    }
}

}  // namespace
}  // namespace identitytest
