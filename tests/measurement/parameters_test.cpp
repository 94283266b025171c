// The process, density, sensor and service parameters through DDDataModel:
// which values each condition makes valid, the density window of the
// adjustment, the nominal diameters per access level, the chosen units, and
// the groups every parameter shares.
#include <cmath>
#include <set>
#include <utility>

#include "../identity/fixture.h"
#include "../identity/sequence.h"

namespace identitytest {
namespace {

using nlohmann::json;
using Parameters = IdentityTest;
using Names = std::set<std::string>;
using Settings = std::vector<std::pair<std::string, Variant>>;

// Union by value, as in the measured-value tests: the left copy absorbs the right and duplicates
// collapse.
Names operator|(Names a, const Names& b) {
    a.insert(b.begin(), b.end());
    return a;
}

// Names prefix + n for n in first..last.
Names numbered(const std::string& prefix, int first, int last, const std::string& suffix = "") {
    Names names;
    // Inclusive bounds. For example, numbered("SENSCORIOLISPARAC", 0, 5, "ORIG") yields the six
    // names C0ORIG to C5ORIG. If first is greater than last the result is empty.
    for (int n = first; n <= last; ++n) names.insert(prefix + std::to_string(n) + suffix);
    return names;
}

// Condition operands are set as 16-bit integer variants, the same type the measured-value tests
// write.
Variant code(int value) { return Variant(int16_t(value)); }

// The settings are applied to a cleared host. valid lists exactly the family members expected
// valid, and every other member is expected invalid.
struct Case {
    Settings settings;
    Names valid;
};

// Only the names in members are checked for each case, so names outside a family are not
// constrained by its cases.
struct Family {
    std::string name;
    Names members;
    std::vector<Case> cases;
};

// ---- the families of conditions ----

const Names processLowFlow = {"PROCPARAASSIGNLOWFLOW", "PROCPARALOWFLOWCUTONVAL", "PROCPARALOWFLOWCUTHYST",
                              "PROCPARAPRESSSHOCKSUPRESSION"};
const Names processEmptyPipe = {"PROCPARAEPD", "PROCPARAEPDEMPTYADJUST", "PROCPARAEPDFULLADJUST",
                                "PROCPARAEPDRESPONSETIME"};
const Names processAdjustment = {"PROCPARADENSITYADJMODE", "PROCPARADENSITYSETVAL", "PROCPARAMEASUREFLUID",
                                 "PROCPARADENSITYSETVAL2", "PROCPARAMEASUREFLUID2", "PROCPARADENSITYADJ",
                                 "PROCPARARESTOREORIG"};

const Names densityTwoFluids = {"DENSITYPARACARRIERREFDENS", "DENSITYPARACAREXPCOEFLIN", "DENSITYPARACAREXPCOEFSQR",
                                "DENSITYPARATARGETREFDENS",  "DENSITYPARATAREXPCOEFLIN", "DENSITYPARATAREXPCOEFSQR"};
// The five coefficients A0 to A4 plus the mode: six names.
const Names densityFlexibleA = numbered("DENSITYPARAFLEXDENSA", 0, 4) | Names{"DENSITYPARAFLEXDENSMODE"};
const Names densityFlexibleB = numbered("DENSITYPARAFLEXDENSB", 1, 3);
// 6 + 6 + 3 + 4 = 19 density parameters.
const Names densityAll =
    densityTwoFluids | densityFlexibleA | densityFlexibleB |
    Names{"DENSITYPARADENSFUNCTIONASSIGN", "DENSITYPARAEXPCOEFLIN", "DENSITYPARAEXPCOEFSQR", "DENSITYPARAREFTEMP"};

const Names sensorOriginals = numbered("SENSCORIOLISPARAC", 0, 5, "ORIG");
const Names sensorNominal = {"SENSCORIOLISPARANOMINALDIAMETERMM", "SENSCORIOLISPARANOMINALDIAMETERINCH"};
// 6 originals + 2 diameters + 6 coefficients + 11 others = 25 sensor parameters.
const Names sensorAll =
    sensorOriginals | sensorNominal | numbered("SENSCORIOLISPARAC", 0, 5) |
    Names{"SENSCORIOLISPARACALFACTOR",   "SENSCORIOLISPARAZEROPOINT",   "SENSCORIOLISPARAKM",
          "SENSCORIOLISPARAKM2",         "SENSCORIOLISPARAKT",          "SENSCORIOLISPARAKD1",
          "SENSCORIOLISPARAKD2",         "SENSCORIOLISPARAMINTEMPMEAS", "SENSCORIOLISPARAMAXTEMPMEAS",
          "SENSCORIOLISPARAMINTEMPCARR", "SENSCORIOLISPARAMAXTEMPCARR"};

const Names serviceBase = {"SERVICECORIOLISOSCFREQUENCY",    "SERVICECORIOLISEXCITERCURRENT",
                           "SERVICECORIOLISCARRTUBEDAMPING", "SERVICECORIOLISMONITORINGMODE",
                           "SERVICECORIOLISOSCAMPLITUDE",    "SERVICECORIOLISOGAINAMPLIFIER",
                           "SERVICECORIOLISGASMODE"};
const Names serviceGasMode2 = {"SERVICECORIOLISGASTYPE", "SERVICECORIOLISPARAK3", "SERVICECORIOLISPARAK2"};
// 7 + 3 + 2 = 12 service parameters.
const Names serviceAll =
    serviceBase | serviceGasMode2 | Names{"SERVICECORIOLISPRESSUREMODE", "SERVICECORIOLISPROCPARAPRESSURE"};

// 4 + 4 + 7 + 9 = 24 process parameters.
const Names processAll = processLowFlow | processEmptyPipe | processAdjustment |
                         Names{"PROCPARAREFERENCEMODE", "PROCPARAFIXREFDENSITY", "PROCPARAEXPCOEFLIN",
                               "PROCPARAEXPCOEFSQR",    "PROCPARAREFERENCETEMP", "PROCPARAZEROPOINTADJ",
                               "PROCPARAZEROPOINT",     "PROCPARAPRESSUREMODE",  "PROCPARAPRESSURE"};

std::vector<Family> families() {
    std::vector<Family> f;

    Family lowFlow{"low-flow cut-off", processLowFlow, {}};
    // Assignments 1, 3 and 7 each make all four low-flow parameters valid.
    for (int assignment : {1, 3, 7})
        lowFlow.cases.push_back({{{"PROCPARAASSIGNLOWFLOW", code(assignment)}}, processLowFlow});
    // Assignment 0 leaves only the assignment itself valid.
    lowFlow.cases.push_back({{{"PROCPARAASSIGNLOWFLOW", code(0)}}, {"PROCPARAASSIGNLOWFLOW"}});
    // Without any setting the result must equal the code 0 case.
    lowFlow.cases.push_back({{}, {"PROCPARAASSIGNLOWFLOW"}});  // Empty compares as 0
    f.push_back(lowFlow);

    // Only EPD 1 switches the adjustment values on; 0 and 2 leave just the switch valid.
    f.push_back({"empty-pipe detection",
                 processEmptyPipe,
                 {{{{"PROCPARAEPD", code(0)}}, {"PROCPARAEPD"}},
                  {{{"PROCPARAEPD", code(1)}}, processEmptyPipe},
                  {{{"PROCPARAEPD", code(2)}}, {"PROCPARAEPD"}}}});

    const Names reference = {"PROCPARAREFERENCEMODE", "PROCPARAFIXREFDENSITY", "PROCPARAEXPCOEFLIN",
                             "PROCPARAEXPCOEFSQR", "PROCPARAREFERENCETEMP"};
    // Mode 0 offers the expansion coefficients and reference temperature. Mode 1 offers the fixed
    // reference density instead. Mode 2 offers neither.
    f.push_back({"reference parameters",
                 reference,
                 {{{{"PROCPARAREFERENCEMODE", code(0)}},
                   {"PROCPARAREFERENCEMODE", "PROCPARAEXPCOEFLIN", "PROCPARAEXPCOEFSQR", "PROCPARAREFERENCETEMP"}},
                  {{{"PROCPARAREFERENCEMODE", code(1)}}, {"PROCPARAREFERENCEMODE", "PROCPARAFIXREFDENSITY"}},
                  {{{"PROCPARAREFERENCEMODE", code(2)}}, {"PROCPARAREFERENCEMODE"}}}});

    // Both switches move together in each case, so one case checks both pairs: 0 hides the zero
    // point and the pressure, 1 shows them.
    f.push_back({"zero point and pressure",
                 {"PROCPARAZEROPOINTADJ", "PROCPARAZEROPOINT", "PROCPARAPRESSUREMODE", "PROCPARAPRESSURE"},
                 {{{{"PROCPARAZEROPOINTADJ", code(0)}, {"PROCPARAPRESSUREMODE", code(0)}},
                   {"PROCPARAZEROPOINTADJ", "PROCPARAPRESSUREMODE"}},
                  {{{"PROCPARAZEROPOINTADJ", code(1)}, {"PROCPARAPRESSUREMODE", code(1)}},
                   {"PROCPARAZEROPOINTADJ", "PROCPARAZEROPOINT", "PROCPARAPRESSUREMODE", "PROCPARAPRESSURE"}}}});

    // Both set values inside the window unless said otherwise.
    auto adjustment = [](int mode, double setValue) {
        // A density of 1.0 gives a window of 0.9 to 1.1, so a set value of 1.0 lies inside it and
        // 1.5 outside.
        return Settings{{"PROCPARADENSITYADJMODE", code(mode)},
                        {"MEASVARDENSITY", 1.0},
                        {"PROCPARADENSITYSETVAL", setValue},
                        {"PROCPARADENSITYSETVAL2", setValue}};
    };
    // These two are valid in each adjustment case.
    const Names always = {"PROCPARADENSITYADJMODE", "PROCPARARESTOREORIG"};
    // Mode 0 adds the first measure-fluid action. Mode 1 adds the first set value, that action and
    // the adjustment. Mode 2 inside the window makes all seven valid, but at 1.5 neither
    // measure-fluid action is valid.
    f.push_back(
        {"density adjustment",
         processAdjustment,
         {{adjustment(0, 1.0), always | Names{"PROCPARAMEASUREFLUID"}},
          {adjustment(1, 1.0), always | Names{"PROCPARADENSITYSETVAL", "PROCPARAMEASUREFLUID", "PROCPARADENSITYADJ"}},
          {adjustment(2, 1.0), processAdjustment},
          {adjustment(2, 1.5),
           always | Names{"PROCPARADENSITYSETVAL", "PROCPARADENSITYSETVAL2", "PROCPARADENSITYADJ"}}}});

    auto density = [](int option, int function, int mode) {
        return Settings{{"VERSIONINFOPCARDDENSFCT", code(option)},
                        {"DENSITYPARADENSFUNCTIONASSIGN", code(function)},
                        {"DENSITYPARAFLEXDENSMODE", code(mode)}};
    };
    const Names assignment = {"DENSITYPARADENSFUNCTIONASSIGN"};
    const Names oneFluid = {"DENSITYPARAREFTEMP", "DENSITYPARAEXPCOEFLIN", "DENSITYPARAEXPCOEFSQR"};
    Family densityFunctions{"density functions", densityAll, {}};
    // Any option other than 1 leaves every density parameter invalid, the assignment included.
    for (auto [option, function] : std::vector<std::pair<int, int>>{{0, 1}, {0, 9}, {2, 1}})
        densityFunctions.cases.push_back({density(option, function, 0), {}});
    // With option 1 but an assignment outside 1..9, only the assignment itself is valid.
    for (int function : {0, 10, -1}) densityFunctions.cases.push_back({density(1, function, 0), assignment});
    for (int function : {1, 2})
        densityFunctions.cases.push_back(
            {density(1, function, 0), assignment | densityTwoFluids | Names{"DENSITYPARAREFTEMP"}});
    // Functions 3 to 8 take the single-fluid reference temperature and coefficients.
    for (int function = 3; function <= 8; ++function)
        densityFunctions.cases.push_back({density(1, function, 0), assignment | oneFluid});
    // Function 9 offers the A coefficients in every tested mode, and the B coefficients only in
    // modes 0, 1 and 4.
    for (int mode : {0, 1, 4})
        densityFunctions.cases.push_back({density(1, 9, mode), assignment | densityFlexibleA | densityFlexibleB});
    for (int mode : {2, 3, 5}) densityFunctions.cases.push_back({density(1, 9, mode), assignment | densityFlexibleA});
    f.push_back(densityFunctions);

    // Every sensor parameter except the six originals and the two diameters: 25 - 6 - 2 = 17
    // names, valid in each sensor case.
    const Names sensorAlways = [&] {
        Names n;
        for (const auto& name : sensorAll)
            if (!sensorOriginals.contains(name) && !sensorNominal.contains(name)) n.insert(name);
        return n;
    }();
    auto sensor = [](int level, int lengthUnit) {
        return Settings{{"HMISTATELOCKING", code(level)}, {"SYSUNITNOMINALDIAMETER", code(lengthUnit)}};
    };
    // Level 1 with length unit 0 adds the millimetre diameter. Level 2 with unit 1 adds the
    // originals and the inch diameter. Level 3 with unit 2 adds neither.
    f.push_back({"sensor calibration data",
                 sensorAll,
                 {{sensor(1, 0), sensorAlways | Names{"SENSCORIOLISPARANOMINALDIAMETERMM"}},
                  {sensor(2, 1), sensorAlways | sensorOriginals | Names{"SENSCORIOLISPARANOMINALDIAMETERINCH"}},
                  {sensor(3, 2), sensorAlways}}});

    auto service = [](int level, int gasMode, int pressureMode) {
        return Settings{{"HMISTATELOCKING", code(level)},
                        {"SERVICECORIOLISGASMODE", code(gasMode)},
                        {"SERVICECORIOLISPRESSUREMODE", code(pressureMode)}};
    };
    // Levels 3 and 1 make nothing valid; only level 2 opens the service parameters. Gas mode 2
    // adds the gas type and K parameters. The pressure mode is valid only with gas mode 3, and the
    // process pressure additionally needs pressure mode 1.
    f.push_back(
        {"service parameters",
         serviceAll,
         {{service(3, 3, 1), {}},
          {service(1, 2, 1), {}},
          {service(2, 0, 1), serviceBase},
          {service(2, 1, 1), serviceBase},
          {service(2, 2, 1), serviceBase | serviceGasMode2},
          {service(2, 3, 0), serviceBase | Names{"SERVICECORIOLISPRESSUREMODE"}},
          {service(2, 3, 1), serviceBase | Names{"SERVICECORIOLISPRESSUREMODE", "SERVICECORIOLISPROCPARAPRESSURE"}}}});
    return f;
}

TEST_F(Parameters, EachConditionMakesValidWhatItSays) {
    for (const Family& family : families()) {
        for (size_t n = 0; n < family.cases.size(); ++n) {
            const Case& c = family.cases[n];
            // Clearing before each case keeps values set by an earlier case or family from leaking
            // into this one.
            host.clearValues();
            for (const auto& [name, value] : c.settings) host.setValue(name, value);
            for (const std::string& name : family.members) {
                SCOPED_TRACE(family.name + " case " + std::to_string(n) + ": " + name);
                const bool expected = c.valid.contains(name);
                EXPECT_EQ(validity(name) != 0, expected);
                EXPECT_EQ(attrs(name)["valid"], expected);
            }
        }
    }
}

// ---- the density window ----

struct WindowCase {
    // Either value may be a double, an Empty variant or an integer code.
    Variant density, setValue;
    bool inside;
};

TEST_F(Parameters, TheDensityWindowHoldsBothBoundsAndNothingBeyond) {
    // 1.05 lies in 0.9..1.1, while 1.2 and 0.85 do not. A density of 0 shrinks the window to
    // exactly 0, so 1e-9 falls outside. Integer 2 against 2 is accepted like a double.
    std::vector<WindowCase> cases = {
        {1.0, 1.05, true},        {1.0, 1.2, false},  {1.0, 0.85, false},
        {0.0, 0.0, true},         {0.0, 1e-9, false}, {Variant(), 0.0, true},  // Empty compares as 0
        {-1.0, -1.0, false},                                                   // a negative density leaves no window
        {code(2), code(2), true},
    };
    // Both bounds are inclusive. For example, a density of 2.5 accepts 2.25 and 2.75 exactly, but
    // not the neighbouring double beyond either bound. The products are formed here the same way.
    for (double density : {1.0, 2.5, 997.3}) {
        const double lower = 0.9 * density, upper = 1.1 * density;
        cases.push_back({density, lower, true});
        cases.push_back({density, upper, true});
        // nextafter towards 0 steps just below the lower bound; towards 1e9 it steps just above
        // the upper bound.
        cases.push_back({density, std::nextafter(lower, 0.0), false});
        cases.push_back({density, std::nextafter(upper, 1e9), false});
    }
    for (const WindowCase& c : cases) {
        host.setValue("MEASVARDENSITY", c.density);
        host.setValue("PROCPARADENSITYSETVAL", c.setValue);
        host.setValue("PROCPARADENSITYSETVAL2", c.setValue);
        SCOPED_TRACE(c.density.describe() + " / " + c.setValue.describe());
        // In mode 1 only the first measure-fluid action follows the window and the second is never
        // valid. Mode 2 then makes the second follow it.
        host.setValue("PROCPARADENSITYADJMODE", code(1));
        EXPECT_EQ(validity("PROCPARAMEASUREFLUID") != 0, c.inside);
        EXPECT_EQ(validity("PROCPARAMEASUREFLUID2") != 0, false);
        host.setValue("PROCPARADENSITYADJMODE", code(2));
        EXPECT_EQ(validity("PROCPARAMEASUREFLUID2") != 0, c.inside);
        EXPECT_EQ(attrs("PROCPARAMEASUREFLUID2")["valid"], c.inside);
    }
}

// The targets of the variables that f reads, in order.
Lines readsOf(const Lines& calls) {
    Lines targets;
    // Only SetTarget calls ending in ", 0)" count as reads. The name is the text between the first
    // and last quote, so "X.SetTarget(\"MEASVARDENSITY\", 0)" yields MEASVARDENSITY.
    for (const auto& line : calls)
        if (line.find(".SetTarget(") != std::string::npos && line.ends_with(", 0)"))
            targets.push_back(line.substr(line.find('"') + 1, line.rfind('"') - line.find('"') - 1));
    return targets;
}

TEST_F(Parameters, ConditionsReadEveryOperandInTheirOrderWhateverTheEarlierGave) {
    // With the density 1 and every other value Empty, the first comparison of each And fails.
    const std::string function = "DENSITYPARADENSFUNCTIONASSIGN", option = "VERSIONINFOPCARDDENSFCT",
                      mode = "DENSITYPARAFLEXDENSMODE", density = "MEASVARDENSITY", level = "HMISTATELOCKING";
    // Each list is the full operand order, including reads made after the result is already
    // settled.
    const std::vector<std::pair<std::string, Lines>> reads = {
        // the density before each bound, the set value after it
        {"PROCPARAMEASUREFLUID", {density, "PROCPARADENSITYSETVAL", density, "PROCPARADENSITYSETVAL"}},
        {"PROCPARAMEASUREFLUID2",
         {density, "PROCPARADENSITYSETVAL2", density, "PROCPARADENSITYSETVAL2", "PROCPARADENSITYADJMODE"}},
        {"DENSITYPARATAREXPCOEFSQR", {function, function, option}},
        {"DENSITYPARAREFTEMP", {option, function, function}},
        {"DENSITYPARAEXPCOEFLIN", {option, function, function}},
        {"DENSITYPARAFLEXDENSA3", {option, function}},
        {"DENSITYPARAFLEXDENSB1", {option, function, mode, mode, mode}},
        {"SENSCORIOLISPARAC4ORIG", {level}},
        {"SERVICECORIOLISPARAK2", {level, "SERVICECORIOLISGASMODE"}},
        {"SERVICECORIOLISPROCPARAPRESSURE", {level, "SERVICECORIOLISGASMODE", "SERVICECORIOLISPRESSUREMODE"}},
    };
    // Only the density is set, so every other operand reads as Empty.
    host.setValue(density, 1.0);
    for (const auto& [name, expected] : reads) {
        SCOPED_TRACE(name);
        EXPECT_EQ(readsOf(record([&] { validity(name); })), expected);
    }
}

TEST_F(Parameters, ADensitySetValueSetsItsUnitBeforeItsPostEditAction) {
    host.setValue("PROCPARADENSITYADJMODE", code(1));
    host.setValue("SYSUNITDENSITY", code(4));
    const std::string n = "PROCPARADENSITYSETVAL";
    // The validity condition reads the mode (read 1, Integer 1) and is set twice. The unit is
    // reset before SYSUNITDENSITY is read (read 2). The give_update_notice reference (item 3)
    // becomes the post-edit action only after the "kg/m³" unit is set.
    Lines expected =
        Lines{var(n) + ".SetValidity(True)"} + read(1, "PROCPARADENSITYADJMODE", "Integer 1") +
        Lines{var(n) + ".SetValidity(True)"} + classFlags(n, {2}) +
        Lines{var(n) +
              ".SetLabel(\"|en|DENSITY SET VAL1|de|SOLLWERT DICHTE1|fr|DENSITY SET VAL1|it|SET VAL.DENSIT.1\")"} +
        handling(n, {1, 0}) + Lines{var(n) + ".SetConstantUnit(\"\")"} + read(2, "SYSUNITDENSITY", "Integer 4") +
        Lines{var(n) + ".SetConstantUnit(\"|en|kg/m³\")", "new ItemRefList#1"} + itemRef(3, "give_update_notice", 4) +
        Lines{"ItemRefList#1.Add(ItemRef#3, 1, 0)", var(n) + ".SetPostEditActions(ItemRefList#1)", "new Type#1",
              var(n) + ".SetType(Type#1)"} +
        onType(n, "Type#1", {"SetTypeCode(0)"}) + numericDefaults(n, "Type#1") +
        onType(n, "Type#1",
               {"SetDisplayFormat(\"5.4f\")", "SetEditFormat(\"5.4f\")", "SetMinValue(0, Double -1e+21)",
                "SetMaxValue(0, Double 1e+21)"});
    EXPECT_EQ(recordAttrs(n), expected);
}

// ---- nominal diameters ----

std::vector<int> entryValues(const json& variable) {
    std::vector<int> values;
    // Values are kept in the order the enum lists them, so the comparison also checks entry order.
    for (const auto& e : variable["type"]["enum"]) values.push_back(e["value"]);
    return values;
}

std::string entryText(const json& variable, int value) {
    for (const auto& e : variable["type"]["enum"])
        if (e["value"] == value) return e["description"];
    return "";
}

TEST_F(Parameters, NominalDiametersOfferTheAdministratorSizesAtLevel3Only) {
    // Level 2 offers these 14 sizes; level 3 offers all 26 values from 0 to 25.
    const std::vector<int> everyone = {0, 1, 4, 6, 8, 9, 11, 12, 14, 15, 16, 17, 19, 20};
    std::vector<int> all(26);
    for (int v = 0; v < 26; ++v) all[v] = v;
    // Level 2 first: the host's type object keeps what an earlier computation stored.
    for (const auto& [level, values] : std::vector<std::pair<int, std::vector<int>>>{{2, everyone}, {3, all}}) {
        host.setValue("HMISTATELOCKING", code(level));
        for (const std::string& name : sensorNominal) {
            SCOPED_TRACE(name + " at level " + std::to_string(level));
            json j;
            Lines reads = readsOf(record([&] { j = attrs(name); }));
            // The upper bound stays 81 at both levels, whatever the number of entries.
            EXPECT_EQ(j["type"]["enumUpperBound"], 81);
            EXPECT_EQ(entryValues(j), values);
            // the length unit for the validity, then the level once before each of the seven groups
            EXPECT_EQ(reads, Lines{"SYSUNITNOMINALDIAMETER"} + Lines(7, "HMISTATELOCKING"));
        }
    }
    // The level is still 3 after the loop, so values 3 and 25, which level 2 does not offer, can
    // be looked up.
    json mm = attrs("SENSCORIOLISPARANOMINALDIAMETERMM"), inch = attrs("SENSCORIOLISPARANOMINALDIAMETERINCH");
    EXPECT_EQ(entryText(mm, 3), "|en|DN3.5");
    EXPECT_EQ(entryText(mm, 25), "|en|DN300");
    EXPECT_EQ(entryText(inch, 3), "|en|9/64");
    EXPECT_EQ(entryText(inch, 15), "|en|1 1/2 FB");
    // The diameters can be read but not written, and they have no post-edit action.
    EXPECT_EQ(mm["handling"], json({{"read", true}, {"write", false}}));
    EXPECT_FALSE(mm.contains("actions"));
}

// ---- units ----

struct UnitCase {
    std::string variable;
    Settings settings;
    std::string unit;
};

TEST_F(Parameters, ChosenUnitsFollowTheirUnitVariable) {
    const std::string onValue = "PROCPARALOWFLOWCUTONVAL";
    // Assignment 0 and 4 give no unit, as do unit codes without a text such as mass flow 28,
    // density 21, temperature 4 and pressure 4. Code 25 or density 20 takes the arbitrary unit
    // text instead.
    const std::vector<UnitCase> cases = {
        {onValue, {{"PROCPARAASSIGNLOWFLOW", code(0)}, {"SYSUNITMASSFLOW", code(4)}}, ""},
        {onValue, {{"PROCPARAASSIGNLOWFLOW", code(1)}, {"SYSUNITMASSFLOW", code(4)}}, "|en|kg/s"},
        {onValue,
         {{"PROCPARAASSIGNLOWFLOW", code(1)}, {"SYSUNITMASSFLOW", code(25)}, {"SYSUNITARBITRARYMASS", "kgX"}},
         "kgX"},
        {onValue, {{"PROCPARAASSIGNLOWFLOW", code(1)}, {"SYSUNITMASSFLOW", code(28)}}, ""},
        {onValue, {{"PROCPARAASSIGNLOWFLOW", code(2)}, {"SYSUNITVOLFLOW", code(10)}}, "|en|m³/h"},
        {onValue, {{"PROCPARAASSIGNLOWFLOW", code(3)}, {"SYSUNITSTDVOLFLOW", code(6)}}, "|en|Nm³/h"},
        {onValue, {{"PROCPARAASSIGNLOWFLOW", code(4)}, {"SYSUNITSTDVOLFLOW", code(6)}}, ""},
        {"PROCPARAEPDFULLADJUST", {{"SYSUNITDENSITY", code(20)}, {"SYSUNITARBITRARYDENSITY", "g/L"}}, "g/L"},
        {"PROCPARAFIXREFDENSITY", {{"SYSUNITSTDDENSITY", code(2)}}, "|en|kg/Nm³"},
        {"PROCPARAREFERENCETEMP", {{"SYSUNITTEMPERATURE", code(2)}}, "|en|°F"},
        {"PROCPARAPRESSURE", {{"SYSUNITPRESSURE", code(1)}}, "|en|psi a"},
        {"DENSITYPARACARRIERREFDENS", {{"SYSUNITDENSITY", code(20)}, {"SYSUNITARBITRARYDENSITY", "g/L"}}, "g/L"},
        {"DENSITYPARATARGETREFDENS", {{"SYSUNITDENSITY", code(21)}}, ""},
        {"DENSITYPARAREFTEMP", {{"SYSUNITTEMPERATURE", code(3)}}, "|en|R"},
        {"DENSITYPARAREFTEMP", {{"SYSUNITTEMPERATURE", code(4)}}, ""},
        {"SENSCORIOLISPARAMAXTEMPCARR", {{"SYSUNITTEMPERATURE", code(0)}}, "|en|°C"},
        {"SERVICECORIOLISCARRTUBEDAMPING", {{"SYSUNITTEMPERATURE", code(1)}}, "|en|K"},
        {"SERVICECORIOLISPROCPARAPRESSURE", {{"SYSUNITPRESSURE", code(2)}}, "|en|bar g"},
        {"SERVICECORIOLISPROCPARAPRESSURE", {{"SYSUNITPRESSURE", code(4)}}, ""},
    };
    for (const UnitCase& c : cases) {
        // Cleared per case so that, for example, the SYSUNITARBITRARYMASS text of one case cannot
        // satisfy a later one.
        host.clearValues();
        for (const auto& [name, value] : c.settings) host.setValue(name, value);
        SCOPED_TRACE(c.variable + " " + c.settings.front().second.describe());
        Lines units;
        for (const auto& line : recordAttrs(c.variable))
            if (line.find(".SetConstantUnit(") != std::string::npos)
                units.push_back(line.substr(var(c.variable).size()));
        // The first SetConstantUnit call always resets the unit to "" before any chosen unit is
        // set.
        EXPECT_EQ(units.front(), ".SetConstantUnit(\"\")");
        // The final unit is read back from the attributes, not from the last recorded call.
        EXPECT_EQ(attrs(c.variable)["unit"], c.unit);
    }
}

TEST_F(Parameters, TheLowFlowUnitReadsTheAssignmentOnceThenItsUnitVariable) {
    host.setValue("PROCPARAASSIGNLOWFLOW", code(3));
    // The assignment is read twice, then only the unit variable its value 3 selects.
    EXPECT_EQ(readsOf(recordAttrs("PROCPARALOWFLOWCUTONVAL")),
              (Lines{"PROCPARAASSIGNLOWFLOW", "PROCPARAASSIGNLOWFLOW", "SYSUNITSTDVOLFLOW"}));
}

// ---- what every parameter shares ----

TEST_F(Parameters, EveryParameterIsADeviceParameterWithItsHandlingAndActions) {
    // These three carry class flags 2 and 9; every other parameter carries 2 alone.
    const Names live = {"SERVICECORIOLISOSCFREQUENCY", "SERVICECORIOLISEXCITERCURRENT",
                        "SERVICECORIOLISCARRTUBEDAMPING"};
    // Read-only: the three live values, the process zero point, and every sensor parameter except
    // SENSCORIOLISPARAZEROPOINT.
    Names readOnly = live | Names{"PROCPARAZEROPOINT"};
    for (const auto& name : sensorAll)
        if (name != "SENSCORIOLISPARAZEROPOINT") readOnly.insert(name);
    // Exactly these 15 names have the give_update_notice post-edit action; all others have no
    // actions at all.
    const Names updateNotice = {"PROCPARAASSIGNLOWFLOW",         "PROCPARAEPD",
                                "PROCPARAREFERENCEMODE",         "PROCPARAZEROPOINTADJ",
                                "PROCPARADENSITYADJMODE",        "PROCPARADENSITYSETVAL",
                                "PROCPARAMEASUREFLUID",          "PROCPARADENSITYSETVAL2",
                                "PROCPARAMEASUREFLUID2",         "PROCPARADENSITYADJ",
                                "PROCPARARESTOREORIG",           "PROCPARAPRESSUREMODE",
                                "DENSITYPARADENSFUNCTIONASSIGN", "DENSITYPARAFLEXDENSMODE",
                                "SERVICECORIOLISGASMODE"};
    const Names all = processAll | densityAll | sensorAll | serviceAll;
    // 24 process + 19 density + 25 sensor + 12 service = 80, which also proves the four groups do
    // not overlap.
    ASSERT_EQ(all.size(), 80u);
    for (const std::string& name : all) {
        SCOPED_TRACE(name);
        json j = attrs(name);
        EXPECT_EQ(j["class"], live.contains(name) ? json({2, 9}) : json({2}));
        EXPECT_TRUE(j["label"].is_string() && j["label"].get<std::string>().starts_with("|en|"));
        EXPECT_EQ(j["handling"], json({{"read", true}, {"write", !readOnly.contains(name)}}));
        if (updateNotice.contains(name))
            EXPECT_EQ(j["actions"], json({{"postEdit", {"give_update_notice"}}}));
        else
            EXPECT_FALSE(j.contains("actions"));
        const int typeCode = j["type"]["code"];
        // Only type code 0 carries a unit, and type code 4 must have size 1.
        EXPECT_EQ(j.contains("unit"), typeCode == 0);
        if (typeCode == 4) {
            EXPECT_EQ(j["type"]["size"], 1);
        }
        EXPECT_FALSE(j.contains("help"));
    }
}

struct Range {
    std::string variable, format, min, max;
};

TEST_F(Parameters, RangesPassWholeNumbersAsIntegersAndTheLimitsOf1e21AsDoubles) {
    const std::string any = "Double -1e+21", huge = "Double 1e+21", zero = "Integer 0";
    // Whole-number limits are passed as Integer, while the ±1e21 limits are passed as Double.
    const std::vector<Range> ranges = {
        {"PROCPARALOWFLOWCUTHYST", "4.0f", zero, "Integer 100"},
        {"PROCPARAPRESSSHOCKSUPRESSION", "5.2f", zero, "Integer 100"},
        {"PROCPARAEPDRESPONSETIME", "5.1f", "Integer 1", "Integer 60"},
        {"PROCPARAEPDEMPTYADJUST", "5.4f", zero, huge},
        {"PROCPARAZEROPOINT", "5.4f", any, huge},
        {"DENSITYPARAREFTEMP", "5.1f", zero, huge},
        {"DENSITYPARAFLEXDENSB3", "5.4f", any, huge},
        {"SENSCORIOLISPARACALFACTOR", "7.6f", zero, huge},
        {"SENSCORIOLISPARAMINTEMPMEAS", "5.0f", any, huge},
        {"SERVICECORIOLISOSCAMPLITUDE", "4.0f", "Integer 50", huge},
        {"SERVICECORIOLISOGAINAMPLIFIER", "4.0f", "Integer 25", huge},
        {"SERVICECORIOLISEXCITERCURRENT", "5.1f", any, huge},
    };
    for (const Range& r : ranges) {
        SCOPED_TRACE(r.variable);
        Lines calls;
        for (const auto& line : recordAttrs(r.variable))
            if (line.starts_with("Type#1.Set") && !line.ends_with("(\"%G\")")) calls.push_back(line.substr(6));
        // The order is fixed: type code, scaling, arithmetic flag, both formats, then minimum and
        // maximum.
        EXPECT_EQ(calls, (Lines{".SetTypeCode(0)", ".SetScalingFactor(Integer 1)", ".SetArithmeticFlag(0)",
                                ".SetDisplayFormat(\"" + r.format + "\")", ".SetEditFormat(\"" + r.format + "\")",
                                ".SetMinValue(0, " + r.min + ")", ".SetMaxValue(0, " + r.max + ")"}));
    }
}

}  // namespace
}  // namespace identitytest
