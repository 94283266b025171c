// The advanced diagnostics: the settings of the acquisition, and for each of
// the six watched quantities (mass flow, density, reference density,
// temperature, tube damping, electrodynamic sensors) seven values, one per
// role: factory and user reference value, warning level, actual, minimum and
// maximum value, actual deviation. All exist only on a device with the option.
#include <array>
#include <vector>

#include "items/measurement/units.h"
#include "items/totalizers_supervision/common.h"

namespace dd {

using namespace form;
using measurement::Choice;
using measurement::Handling;
using measurement::Value;
using supervision::advancedDiagnostics;
namespace text = supervision::text;

namespace {

// Names of the two settings that the role validities compare; they are the names declared for
// selectReference and warningMode at the end.
constexpr const char* SelectedReference = "MAINTENANCESELECTREFCOND";
constexpr const char* WarningMode = "MAINTENANCEWARNINGMODE";

// Shared by the settings that have no further condition and by the actual, minimum, maximum and
// deviation roles.
const Validity option = Validity::when(advancedDiagnostics());

// The option, then the setting compared with value.
Validity optionAnd(const char* setting, int value) {
    // Both parts sit in one And, so the setting decides only together with the option:
    // optionAnd(SelectedReference, 1) is true only on a device with the option and with USER
    // selected.
    return Validity::when(And({advancedDiagnostics(), eq(setting, value)}));
}

// ---- settings ----

const Choice acquisitionMode{
    .validity = option,
    .label = "|en|ACQUISITION MODE|de|AKQUISITION MOD.|fr|ACQUISITION MODE|it|MODO ACQUISIZION",
    .entries = {{0, text::Off},
                {1, "|en|PERIODICAL|de|PERIODISCH|fr|PERIODICAL|it|PERIODICO"},
                {2, "|en|SINGLE SHOT|de|MANUELL|fr|SINGLE SHOT|it|MODO SINGOLO F.A"}},
};

// Valid only in acquisition mode 1 (periodical). The range is 1 to 1000000 s, and the upper bound
// is an F64 because 1000000 does not fit in 16 bits.
const Value acquisitionPeriod{
    .validity = optionAnd(supervision::AcquisitionMode, 1),
    .label = "|en|ACQUISI.PERIODE|de|ACQUISI.PERIODE|fr|ACQUISI.PERIODE|it|ACQUIS.PERIODIC",
    .unit = "|en|s",
    .type = {.format = "7.6f", .min = I16(1), .max = F64(1000000)},
};

// A setting without update notice.
Choice setting(const Validity& validity, const char* label, Entries entries) {
    // The entries are moved into the choice; every setting built here carries no update notice.
    return {.validity = validity, .label = label, .entries = std::move(entries), .updateNotice = false};
}

// Offered only in acquisition mode 2 (single shot); 0 cancels and 1 starts.
const Choice doAcquisition = setting(optionAnd(supervision::AcquisitionMode, 2),
                                     "|en|DO ACQUISITION|de|AKQUISI. MANUELL|fr|DO ACQUISITION|it|ACQUISIZIONE DO",
                                     {{0, text::Cancel}, {1, text::Start}});
const Choice startUserReference =
    setting(option, "|en|REF.COND.USER|de|REF.ZUST. ANWEND|fr|REF.COND.USER|it|COND USER RIFER",
            {{0, text::Cancel}, {1, text::Start}});
const Choice resetHistory = setting(option, "|en|RESET HISTORY|de|RESET HISTORIE|fr|RESET HISTORY|it|RESET STORICO",
                                    {{0, text::No}, {1, text::Yes}});
// Its value, 0 for factory or 1 for user, decides which of the two reference roles is valid.
const Choice selectReference =
    setting(option, "|en|SELECT REF.COND.|de|AUSW REF ZUSTAND|fr|SELECT REF.COND.|it|SELEZ. COND. RIF",
            {{0, "|en|FACTORY|de|WERK|fr|FACTORY|it|FABBRICA"}, {1, "|en|USER|de|ANWENDER|fr|USER|it|USER"}});

// 0 switches the warnings on; the entry of 1 is stored first.
const Choice warningMode{
    .validity = option,
    .label = "|en|WARNING MODE|de|WARNUNGSMODUS|fr|WARNING MODE|it|MODAL.ATTENZIONE",
    .entries = {{1, text::Off}, {0, text::On}},
};

// ---- the values of the watched quantities ----

enum Role { FactoryReference, UserReference, WarningLevel, Actual, Minimum, Maximum, Deviation };
// The enumerator values index the arrays below: Quantity picks a row of quantities, Role picks a
// row of roles, and diagnostic computes r * 6 + q. Each enum must therefore keep the order of its
// array, or units, labels and validities land on the wrong values.
enum Quantity { MassFlow, Density, ReferenceDensity, Temperature, TubeDamping, ElectrodynamicSensors };

// Used as a unit: it is the deviation unit of every quantity except mass flow and temperature, and
// the value unit of the electrodynamic sensors.
const char* const Percent = "|en|%";

// A quantity's units (of its reference, actual, minimum and maximum values; of
// its warning level and deviation) and its own format.
struct QuantityForm {
    // Unit of the roles whose deviationUnit flag is false: both references, actual, minimum and
    // maximum.
    measurement::Unit valueUnit;
    // Unit of the warning level and actual deviation roles, the two whose flag is true.
    measurement::Unit deviationUnit;
    const char* format;
};

// Rows are in Quantity order. Density rows show values in their own unit but warning level and
// deviation in percent; tube damping's value unit is an English segment with no text.
const std::array<QuantityForm, 6> quantities = {{
    {units::massFlow(), units::massFlow(), "5.4f"},
    {units::density(), Percent, "5.4f"},
    {units::stdDensity(), Percent, "5.4f"},
    {units::temperature(), units::temperature(), "5.1f"},
    {"|en|", Percent, "5.4f"},  // an English segment with no text
    {Percent, Percent, "5.4f"},
}};

// What a role gives each quantity's value.
struct RoleForm {
    Validity validity;
    const char* label;
    // When true, the value takes the quantity's deviation unit instead of its value unit.
    bool deviationUnit;
    Handling handling;
    bool dynamic;                        // class flag 9 besides 2
    Float (*range)(const char* format);  // from 0, or any number
};

// Both reference roles show this same label. Their validities, on selection 0 and 1, make only one
// of them valid at a time.
const char* const ReferenceLabel = "|en|REFERENCE VALUE|de|REFERENZWERT|fr|VALEUR REFERENCE|it|VALORE RIFERIMEN";
const char* const ActualLabel = "|en|ACTUAL VALUE|de|AKTUELLER WERT|fr|VAL. INSTANTANEE|it|VALORE ATTUALE";

// Rows are in Role order. Only the warning level is read-write, valid only while the warning mode
// is 0 (On), and has a range starting at 0. The last four roles are dynamic.
const std::array<RoleForm, 7> roles = {{
    {optionAnd(SelectedReference, 0), ReferenceLabel, false, Handling::ReadOnly, false, measurement::anyNumber},
    {optionAnd(SelectedReference, 1), ReferenceLabel, false, Handling::ReadOnly, false, measurement::anyNumber},
    {optionAnd(WarningMode, 0), "|en|WARNING LEVEL|de|WARNUNG|fr|WARNING LEVEL|it|LIVEL.ATTENZIONE", true,
     Handling::ReadWrite, false, measurement::fromZero},
    {option, ActualLabel, false, Handling::ReadOnly, true, measurement::anyNumber},
    {option, "|en|MINIMUM VALUE|de|MINIMALER WERT|fr|MINIMUM VALUE|it|VALORE MINIMO", false, Handling::ReadOnly, true,
     measurement::anyNumber},
    {option, "|en|MAXIMUM VALUE|de|MAXIMALER WERT|fr|MAXIMUM VALUE|it|VALORE MASSIMO", false, Handling::ReadOnly, true,
     measurement::anyNumber},
    {option, "|en|ACTUAL DEVIATION|de|AKT. ABWEICHUNG|fr|ACTUAL DEVIATION|it|DEVIAZ. ATTUALE", true, Handling::ReadOnly,
     true, measurement::anyNumber},
}};

// Worked case: (WarningLevel, Temperature) gives the option-and-warning-mode-0 validity, the
// warning label, the temperature unit (its deviation unit) and fromZero("5.1f"). It is read-write
// and not dynamic.
Value diagnosticValue(Role r, Quantity q) {
    const RoleForm& role = roles[r];
    const QuantityForm& quantity = quantities[q];
    // The actual tube damping carries its own name as label.
    const char* label = r == Actual && q == TubeDamping ? "|en|MAINTENANCEACTVALTUBEDAMP" : role.label;
    // updateNotice is not set here, for any diagnostic value.
    return {.validity = role.validity,
            .label = label,
            .unit = role.deviationUnit ? quantity.deviationUnit : quantity.valueUnit,
            .type = role.range(quantity.format),
            .handling = role.handling,
            .dynamic = role.dynamic};
}

// The value of role r for quantity q.
const Value& diagnostic(Role r, Quantity q) {
    // The lambda runs on the first call only; all 42 values are built together and kept for the
    // rest of the program.
    static const auto all = [] {
        std::vector<Value> values;
        // Role is the outer loop and quantity the inner one, so the value of (r, q) lands at r * 6
        // + q: (Maximum, Temperature) is 5 * 6 + 3 = 33.
        for (int role = FactoryReference; role <= Deviation; ++role)
            for (int quantity = MassFlow; quantity <= ElectrodynamicSensors; ++quantity)
                values.push_back(diagnosticValue(Role(role), Quantity(quantity)));
        return values;
    }();
    // at() checks the index. The returned reference points into the static vector, which is never
    // changed after it is built.
    return all.at(r * 6 + q);
}

}  // namespace

// The seven settings come first, then seven values per quantity, in Role order within each block.
DD_PARAMETER(MAINTENANCEACQUSIITIONMODE, acquisitionMode)
DD_PARAMETER(MAINTENANCEACQUSITIONPERIODE, acquisitionPeriod)
DD_PARAMETER(MAINTENANCEDOACQUISITION, doAcquisition)
DD_PARAMETER(MAINTENANCEREFCONDUSER, startUserReference)
DD_PARAMETER(MAINTENANCERESETHISTORY, resetHistory)
DD_PARAMETER(MAINTENANCESELECTREFCOND, selectReference)
DD_PARAMETER(MAINTENANCEWARNINGMODE, warningMode)

DD_PARAMETER(MAINTENANCEFACREFVALMASSFLOW, diagnostic(FactoryReference, MassFlow))
DD_PARAMETER(MAINTENANCEUSERREFVALMASSFLOW, diagnostic(UserReference, MassFlow))
DD_PARAMETER(MAINTENANCEWARNLEVELMASSFLOW, diagnostic(WarningLevel, MassFlow))
DD_PARAMETER(MAINTENANCEACTVALMASSFLOW, diagnostic(Actual, MassFlow))
DD_PARAMETER(MAINTENANCEMINVALMASSFLOW, diagnostic(Minimum, MassFlow))
DD_PARAMETER(MAINTENANCEMAXVALMASSFLOW, diagnostic(Maximum, MassFlow))
DD_PARAMETER(MAINTENANCEACTDEVMASSFLOW, diagnostic(Deviation, MassFlow))

DD_PARAMETER(MAINTENANCEFACREFVALDENS, diagnostic(FactoryReference, Density))
DD_PARAMETER(MAINTENANCEUSERREFVALDENS, diagnostic(UserReference, Density))
DD_PARAMETER(MAINTENANCEWARNLEVELDENS, diagnostic(WarningLevel, Density))
DD_PARAMETER(MAINTENANCEACTVALDENS, diagnostic(Actual, Density))
DD_PARAMETER(MAINTENANCEMINVALDENS, diagnostic(Minimum, Density))
DD_PARAMETER(MAINTENANCEMAXVALDENS, diagnostic(Maximum, Density))
DD_PARAMETER(MAINTENANCEACTDEVDENS, diagnostic(Deviation, Density))

DD_PARAMETER(MAINTENANCEFACREFVALSTDDENS, diagnostic(FactoryReference, ReferenceDensity))
DD_PARAMETER(MAINTENANCEUSERREFVALSTDDENS, diagnostic(UserReference, ReferenceDensity))
DD_PARAMETER(MAINTENANCEWARNLEVELSTDDENS, diagnostic(WarningLevel, ReferenceDensity))
DD_PARAMETER(MAINTENANCEACTVALSTDDENS, diagnostic(Actual, ReferenceDensity))
DD_PARAMETER(MAINTENANCEMINVALSTDDENS, diagnostic(Minimum, ReferenceDensity))
DD_PARAMETER(MAINTENANCEMAXVALSTDDENS, diagnostic(Maximum, ReferenceDensity))
DD_PARAMETER(MAINTENANCEACTDEVSTDDENS, diagnostic(Deviation, ReferenceDensity))

DD_PARAMETER(MAINTENANCEFACREFVALTEMP, diagnostic(FactoryReference, Temperature))
DD_PARAMETER(MAINTENANCEUSERREFVALTEMP, diagnostic(UserReference, Temperature))
DD_PARAMETER(MAINTENANCEWARNLEVELTEMP, diagnostic(WarningLevel, Temperature))
DD_PARAMETER(MAINTENANCEACTVALTEMP, diagnostic(Actual, Temperature))
DD_PARAMETER(MAINTENANCEMINVALTEMP, diagnostic(Minimum, Temperature))
DD_PARAMETER(MAINTENANCEMAXVALTEMP, diagnostic(Maximum, Temperature))
DD_PARAMETER(MAINTENANCEACTDEVTEMP, diagnostic(Deviation, Temperature))

DD_PARAMETER(MAINTENANCEFACREFVALTUBEDAMP, diagnostic(FactoryReference, TubeDamping))
DD_PARAMETER(MAINTENANCEUSERREFVALTUBEDAMP, diagnostic(UserReference, TubeDamping))
DD_PARAMETER(MAINTENANCEWARNLEVELTUBEDAMP, diagnostic(WarningLevel, TubeDamping))
DD_PARAMETER(MAINTENANCEACTVALTUBEDAMP, diagnostic(Actual, TubeDamping))
DD_PARAMETER(MAINTENANCEMINVALTUBEDAMP, diagnostic(Minimum, TubeDamping))
DD_PARAMETER(MAINTENANCEMAXVALTUBEDAMP, diagnostic(Maximum, TubeDamping))
DD_PARAMETER(MAINTENANCEACTDEVTUBEDAMP, diagnostic(Deviation, TubeDamping))

DD_PARAMETER(MAINTENANCEFACREFVALELDYNSENS, diagnostic(FactoryReference, ElectrodynamicSensors))
DD_PARAMETER(MAINTENANCEUSERREFVALELDYNSENS, diagnostic(UserReference, ElectrodynamicSensors))
DD_PARAMETER(MAINTENANCEWARNLEVELELDYNSENS, diagnostic(WarningLevel, ElectrodynamicSensors))
DD_PARAMETER(MAINTENANCEACTVALELDYNSENS, diagnostic(Actual, ElectrodynamicSensors))
DD_PARAMETER(MAINTENANCEMINVALELDYNSENS, diagnostic(Minimum, ElectrodynamicSensors))
DD_PARAMETER(MAINTENANCEMAXVALELDYNSENS, diagnostic(Maximum, ElectrodynamicSensors))
DD_PARAMETER(MAINTENANCEACTDEVELDYNSENS, diagnostic(Deviation, ElectrodynamicSensors))

}  // namespace dd
