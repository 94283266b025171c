// The advanced diagnostics through DDDataModel: which settings and values the
// option and the settings make valid, the units of the six quantities, and
// the calls of one value.
#include "subsystem.h"

namespace subsystem11 {
namespace {

using Diagnostics = Subsystem11Test;

const std::vector<std::string> quantities = {"MASSFLOW", "DENS", "STDDENS", "TEMP", "TUBEDAMP", "ELDYNSENS"};

// MAINTENANCE + role + each quantity.
Names role(const std::string& tag) {
    Names names;
    for (const auto& q : quantities) names.insert("MAINTENANCE" + tag + q);
    return names;
}

// These five settings are in base, so every case with option code(1) expects them valid, whatever
// the mode, reference and warning settings.
const Names settingsAlways = {"MAINTENANCEACQUSIITIONMODE", "MAINTENANCEREFCONDUSER", "MAINTENANCERESETHISTORY",
                              "MAINTENANCESELECTREFCOND", "MAINTENANCEWARNINGMODE"};
// Four roles of six quantities give 24 names.
const Names dynamicValues = role("ACTVAL") | role("MINVAL") | role("MAXVAL") | role("ACTDEV");
// 5 settings, the period and acquisition names, three roles of 6 and the 24 dynamic values give 5
// + 2 + 18 + 24 = 49 names.
const Names all = settingsAlways | Names{"MAINTENANCEACQUSITIONPERIODE", "MAINTENANCEDOACQUISITION"} |
                  role("FACREFVAL") | role("USERREFVAL") | role("WARNLEVEL") | dynamicValues;

// One case gives the four current values that are applied, and the exact set expected valid;
// Variant() leaves that value Empty.
struct ValidityCase {
    Variant option, mode, reference, warnings;
    Names valid;
};

TEST_F(Diagnostics, TheOptionAndTheSettingsChooseTheValidValues) {
    // Guards the count: a repeated or misspelled name would change the size of the set.
    ASSERT_EQ(all.size(), 49u);
    const Names base = settingsAlways | dynamicValues;
    // Option 0, Empty or 2 leaves nothing valid. With option 1, mode 1 adds the period and mode 2
    // the acquisition. Reference 0 or Empty adds FACREFVAL, 1 adds USERREFVAL and 2 neither.
    // Warnings 0 or Empty add WARNLEVEL.
    const std::vector<ValidityCase> cases = {
        {code(0), code(1), code(0), code(0), {}},
        {Variant(), code(2), code(1), code(0), {}},
        {code(2), code(1), code(0), code(0), {}},
        {code(1), code(0), code(0), code(0), base | role("FACREFVAL") | role("WARNLEVEL")},
        {code(1), code(1), code(1), code(1), base | Names{"MAINTENANCEACQUSITIONPERIODE"} | role("USERREFVAL")},
        {code(1), code(2), code(2), Variant(), base | Names{"MAINTENANCEDOACQUISITION"} | role("WARNLEVEL")},
        {code(1), code(3), Variant(), code(2), base | role("FACREFVAL")},
    };
    for (const ValidityCase& c : cases) {
        // apply clears every other value, so no case inherits values from the case before it.
        apply({{"VERSIONINFOPCARDADVDIG", c.option},
               {"MAINTENANCEACQUSIITIONMODE", c.mode},
               {"MAINTENANCESELECTREFCOND", c.reference},
               {"MAINTENANCEWARNINGMODE", c.warnings}});
        for (const std::string& name : all) {
            SCOPED_TRACE(name + " option " + c.option.describe() + " mode " + c.mode.describe() + " reference " +
                         c.reference.describe() + " warnings " + c.warnings.describe());
            // valid() also checks that the attributes' "valid" field agrees with the validity
            // procedure.
            EXPECT_EQ(valid(name), c.valid.contains(name));
        }
    }
}

TEST_F(Diagnostics, ConditionsReadTheOptionFirstAndEveryOperand) {
    const std::string option = "VERSIONINFOPCARDADVDIG";
    // Pairs each name with the variables its validity reads, in order, the option always first.
    const std::vector<std::pair<std::string, Lines>> reads = {
        {"MAINTENANCEACQUSIITIONMODE", {option}},
        {"MAINTENANCEACQUSITIONPERIODE", {option, "MAINTENANCEACQUSIITIONMODE"}},
        {"MAINTENANCEDOACQUISITION", {option, "MAINTENANCEACQUSIITIONMODE"}},
        {"MAINTENANCEFACREFVALDENS", {option, "MAINTENANCESELECTREFCOND"}},
        {"MAINTENANCEUSERREFVALTEMP", {option, "MAINTENANCESELECTREFCOND"}},
        {"MAINTENANCEWARNLEVELTUBEDAMP", {option, "MAINTENANCEWARNINGMODE"}},
        {"MAINTENANCEMAXVALSTDDENS", {option}},
    };
    // With option code(0) the first test already fails, yet the expected lists still hold each
    // second operand.
    apply({{option, code(0)}});  // the first test fails; the second is read all the same
    for (const auto& [name, expected] : reads) EXPECT_EQ(readsOfValidity(name), expected) << name;
}

struct UnitRow {
    std::string quantity;
    std::string value, deviation;     // the unit texts chosen; "" none
    bool valueChain, deviationChain;  // set by the chain (the empty text first)
};

TEST_F(Diagnostics, EachQuantityCarriesItsUnitsWhateverTheValidity) {
    const std::vector<std::pair<Settings, std::vector<UnitRow>>> cases = {
        {{{"SYSUNITMASSFLOW", code(25)},
          {"SYSUNITARBITRARYMASS", "kgX"},
          {"SYSUNITDENSITY", code(20)},
          {"SYSUNITARBITRARYDENSITY", "g/L"},
          {"SYSUNITSTDDENSITY", code(2)},
          {"SYSUNITTEMPERATURE", code(2)}},
         {{"MASSFLOW", "kgX", "kgX", true, true},
          {"DENS", "g/L", "|en|%", true, false},
          {"STDDENS", "|en|kg/Nm³", "|en|%", true, false},
          {"TEMP", "|en|°F", "|en|°F", true, true},
          {"TUBEDAMP", "|en|", "|en|%", false, false},
          {"ELDYNSENS", "|en|%", "|en|%", false, false}}},
        {{{"SYSUNITMASSFLOW", code(28)},
          {"SYSUNITDENSITY", code(11)},
          {"SYSUNITSTDDENSITY", code(5)},
          {"SYSUNITTEMPERATURE", code(0)}},
         {{"MASSFLOW", "", "", true, true},
          {"DENS", "|en|lb/cf", "|en|%", true, false},
          {"STDDENS", "", "|en|%", true, false},
          {"TEMP", "|en|°C", "|en|°C", true, true}}},
        {{{"SYSUNITMASSFLOW", code(13)}, {"SYSUNITDENSITY", code(21)}, {"SYSUNITTEMPERATURE", code(4)}},
         {{"MASSFLOW", "|en|oz/m (US)", "|en|oz/m (US)", true, true},
          {"DENS", "", "|en|%", true, false},
          {"TEMP", "", "", true, true}}},
    };
    // A chained unit is set twice, empty text first; for example "|en|°F" gives {"", "|en|°F"} and
    // "" gives {""}. An unchained unit is one call with its text.
    auto expected = [](const std::string& text, bool chain) {
        if (!chain) return Lines{text};
        return text.empty() ? Lines{""} : Lines{"", text};
    };
    for (const auto& [settings, rows] : cases) {
        apply(settings);  // the option Empty: every value invalid, its unit set all the same
        for (const UnitRow& row : rows) {
            // The reference values and the actual, minimum and maximum values take the quantity's
            // own unit.
            for (const std::string tag : {"FACREFVAL", "USERREFVAL", "ACTVAL", "MINVAL", "MAXVAL"})
                EXPECT_EQ(units("MAINTENANCE" + tag + row.quantity), expected(row.value, row.valueChain))
                    << tag << row.quantity;
            // Warning levels and deviations take the deviation unit. For DENS this is "|en|%", not
            // the density unit.
            for (const std::string tag : {"WARNLEVEL", "ACTDEV"})
                EXPECT_EQ(units("MAINTENANCE" + tag + row.quantity), expected(row.deviation, row.deviationChain))
                    << tag << row.quantity;
        }
    }
}

TEST_F(Diagnostics, AWarningLevelsCallSequence) {
    apply({{"VERSIONINFOPCARDADVDIG", code(1)}, {"MAINTENANCEWARNINGMODE", code(0)}, {"SYSUNITTEMPERATURE", code(1)}});
    const std::string n = "MAINTENANCEWARNLEVELTEMP";
    // Validity is set before and after the option and warning-mode reads. SYSUNITTEMPERATURE
    // code(1) turns the empty unit into "|en|K". A new type then bounds the value from 0 to 1e+21
    // with format 5.1f.
    const Lines expected =
        Lines{var(n) + ".SetValidity(True)"} + read(1, "VERSIONINFOPCARDADVDIG", "Integer 1") +
        read(2, "MAINTENANCEWARNINGMODE", "Integer 0") + Lines{var(n) + ".SetValidity(True)"} + classFlags(n, {2}) +
        Lines{var(n) + ".SetLabel(\"|en|WARNING LEVEL|de|WARNUNG|fr|WARNING LEVEL|it|LIVEL.ATTENZIONE\")"} +
        handling(n, {1, 0}) + Lines{var(n) + ".SetConstantUnit(\"\")"} + read(3, "SYSUNITTEMPERATURE", "Integer 1") +
        Lines{var(n) + ".SetConstantUnit(\"|en|K\")", "new Type#1", var(n) + ".SetType(Type#1)"} +
        onType(n, "Type#1", {"SetTypeCode(0)"}) + numericDefaults(n, "Type#1") +
        onType(n, "Type#1",
               {"SetDisplayFormat(\"5.1f\")", "SetEditFormat(\"5.1f\")", "SetMinValue(0, Integer 0)",
                "SetMaxValue(0, Double 1e+21)"});
    EXPECT_EQ(recordAttrs(n), expected);
}

TEST_F(Diagnostics, TheWarningModeStoresOffBeforeOn) {
    // Value 1, whose entry reads OFF, is stored before value 0, whose entry reads ON. The
    // enumeration's upper bound is 1.
    EXPECT_EQ(stored("MAINTENANCEWARNINGMODE"), (Values{1, 0}));
    const json j = attrs("MAINTENANCEWARNINGMODE");
    EXPECT_EQ(entryText(j, 0), "|en|ON|de|EIN|fr|MARCHE|it|ATTIVO");
    EXPECT_EQ(entryText(j, 1), "|en|OFF|de|AUS|fr|ARRET|it|INATTIVO");
    EXPECT_EQ(j["type"]["enumUpperBound"], 1);
}

}  // namespace
}  // namespace subsystem11
