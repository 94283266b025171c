// The calibration data of the flow sensor: calibration factor, zero point,
// nominal diameter, coefficients and temperature limits. Device parameters,
// read only but for the zero point.
#include <string>
#include <vector>

#include "items/identity/gates.h"
#include "items/measurement/parameter_form.h"
#include "items/measurement/units.h"

namespace dd {

using namespace form;
using namespace measurement;

namespace {

// The one always-valid validity shared by most sensor values.
const Validity always = Validity::always();

// ---- nominal diameter ----

struct NominalSize {
    // The enumeration code that the nominal diameter stores.
    int32_t value;
    const char* metric;
    const char* inch;
    bool administrator;  // offered only at administrator access
};

// The codes run from 0 to 25 in ascending order, each once. nominalDiameterEntries walks this
// order to group neighbouring administrator sizes, so reordering changes the blocks.
const NominalSize nominalSizes[] = {
    {0, "|en|DN01", "|en|1/24", false},     {1, "|en|DN02", "|en|1/12", false},
    {2, "|en|DN03", "|en|1/8", true},       {3, "|en|DN3.5", "|en|9/64", true},
    {4, "|en|DN04", "|en|5/32", false},     {5, "|en|DN06", "|en|1/4", true},
    {6, "|en|DN08", "|en|5/16", false},     {7, "|en|DN10", "|en|3/8", true},
    {8, "|en|DN15", "|en|1/2", false},      {9, "|en|DN15 FB", "|en|1/2 FB", false},
    {10, "|en|DN20", "|en|3/4", true},      {11, "|en|DN25", "|en|1", false},
    {12, "|en|DN25 FB", "|en|1 FB", false}, {13, "|en|DN32", "|en|1 1/4", true},
    {14, "|en|DN40", "|en|1 1/2", false},   {15, "|en|DN40 FB", "|en|1 1/2 FB", false},
    {16, "|en|DN50", "|en|2", false},       {17, "|en|DN50 FB", "|en|2 FB", false},
    {18, "|en|DN65", "|en|2 1/2", true},    {19, "|en|DN80", "|en|3", false},
    {20, "|en|DN100", "|en|4", false},      {21, "|en|DN125", "|en|5", true},
    {22, "|en|DN150", "|en|6", true},       {23, "|en|DN200", "|en|8", true},
    {24, "|en|DN250", "|en|10", true},      {25, "|en|DN300", "|en|12", true},
};

// The numbers are the values of SYSUNITNOMINALDIAMETER that nominalDiameter compares against
// through static_cast.
enum class LengthUnit { Millimetre = 0, Inch = 1 };

// The sizes in ascending value, described in the length unit; each run of
// administrator sizes is one block with its own test of the access level.
Entries nominalDiameterEntries(LengthUnit unit) {
    Entries entries;
    std::vector<EnumItem> run;
    // Moves the pending administrator run into one gated block. The clear after the move returns
    // the moved-from vector to a known empty state for the next run.
    auto closeRun = [&] {
        if (!run.empty()) entries.push_back(when(gates::administratorAccess(), std::move(run)));
        run.clear();
    };
    // Trace: 0 and 1 stay plain; 2 and 3 form one block; 4 is plain; 5 and 7 are single blocks.
    // Then 10, 13 and 18 each make a block, and 21 to 25 make the last one.
    for (const NominalSize& size : nominalSizes) {
        // The same code gets the metric or the inch text, depending on the unit.
        EnumItem entry{size.value, unit == LengthUnit::Millimetre ? size.metric : size.inch};
        if (size.administrator) {
            run.push_back(std::move(entry));
        } else {
            // A plain size first closes any open run, so the gated block keeps its place in the
            // ascending order.
            closeRun();
            entries.push_back(std::move(entry));
        }
    }
    // Closes the trailing run; without it, sizes 21 to 25 would be dropped.
    closeRun();
    return entries;
}

Choice nominalDiameter(LengthUnit unit) {
    // Valid only while the system unit equals this length unit, so at most one of the two
    // diameters is valid at a time. It is read only and, unlike the Choice default, has no
    // post-edit notice.
    return {.validity = Validity::when(eq("SYSUNITNOMINALDIAMETER", static_cast<int>(unit))),
            .label = "|en|NOMINAL DIAMETER|de|NENNWEITE|fr|DIAMETRE NOMINAL|it|DIAMETRO NOMIN.",
            .entries = nominalDiameterEntries(unit),
            .handling = Handling::ReadOnly,
            .updateNotice = false};
}

const Choice nominalDiameterMm = nominalDiameter(LengthUnit::Millimetre);
const Choice nominalDiameterInch = nominalDiameter(LengthUnit::Inch);

// ---- coefficients ----

// A read-only coefficient labelled with its own name.
Value coefficient(const Validity& validity, const std::string& name, const char* unit) {
    // The label has an English text only: "|en|" followed by the name. Every coefficient is read
    // only, in "5.4f" over any number.
    return {.validity = validity,
            .label = "|en|" + name,
            .unit = unit,
            .type = anyNumber("5.4f"),
            .handling = Handling::ReadOnly};
}

// C0 to C5 and their original values, which only the service level sees.
const char* const cUnits[] = {"|en|", "|en|e9", "|en|e6", "|en|e6", "|en|e15", "|en|e-3"};
// n must be 0 to 5 to index cUnits. For example, c(1) gives the label "|en|C1" and the unit
// "|en|e9".
Value c(int n) { return coefficient(always, "C" + std::to_string(n), cUnits[n]); }
// cOriginal(2) gives "|en|C2 Orig." with unit "|en|e6", valid only at service access.
Value cOriginal(int n) {
    return coefficient(Validity::when(gates::serviceAccess()), "C" + std::to_string(n) + " Orig.", cUnits[n]);
}

// ---- single values ----

const Value calibrationFactor{
    .validity = always,
    .label = "|en|K-FACTOR|de|K-FAKTOR|fr|FACTEUR K|it|K-FACTOR",
    .unit = "|en|",
    .type = fromZero("7.6f"),
    .handling = Handling::ReadOnly,
};

// The only sensor value left at the ReadWrite default; as a Value it has no post-edit notice.
const Value zeroPoint{
    .validity = always,
    .label = text::ZeroPoint,
    .unit = "|en|",
    .type = anyNumber("5.4f"),
};

// A temperature limit of the measuring or the carrier tube.
Value temperatureLimit(const char* label) {
    // Whole degrees ("5.0f"), read only and always valid.
    return {.validity = always,
            .label = label,
            .unit = units::temperature(),
            .type = anyNumber("5.0f"),
            .handling = Handling::ReadOnly};
}

}  // namespace

// The coefficients KM to KD2 are built inline; only C0 to C5 Orig. are gated by service access.
DD_PARAMETER(SENSCORIOLISPARACALFACTOR, calibrationFactor)
DD_PARAMETER(SENSCORIOLISPARAZEROPOINT, zeroPoint)
DD_PARAMETER(SENSCORIOLISPARANOMINALDIAMETERMM, nominalDiameterMm)
DD_PARAMETER(SENSCORIOLISPARANOMINALDIAMETERINCH, nominalDiameterInch)
DD_PARAMETER(SENSCORIOLISPARAKM, coefficient(always, "KM", "|en|e-6"))
DD_PARAMETER(SENSCORIOLISPARAKM2, coefficient(always, "KM2", "|en|e-9"))
DD_PARAMETER(SENSCORIOLISPARAKT, coefficient(always, "KT", "|en|e-6"))
DD_PARAMETER(SENSCORIOLISPARAKD1, coefficient(always, "KD1", "|en|e-6"))
DD_PARAMETER(SENSCORIOLISPARAKD2, coefficient(always, "KD2", "|en|e-9"))
DD_PARAMETER(SENSCORIOLISPARAC0, c(0))
DD_PARAMETER(SENSCORIOLISPARAC1, c(1))
DD_PARAMETER(SENSCORIOLISPARAC2, c(2))
DD_PARAMETER(SENSCORIOLISPARAC3, c(3))
DD_PARAMETER(SENSCORIOLISPARAC4, c(4))
DD_PARAMETER(SENSCORIOLISPARAC5, c(5))
DD_PARAMETER(SENSCORIOLISPARAMINTEMPMEAS,
             temperatureLimit("|en|MIN.TEMP MEAS.|de|MIN.TEMP MESSROH|fr|MIN.TEMP MEAS.|it|MIN.TEMP.MISUR."))
DD_PARAMETER(SENSCORIOLISPARAMAXTEMPMEAS,
             temperatureLimit("|en|MAX.TEMP MEAS.|de|MAX.TEMP MESSROH|fr|MAX.TEMP MEAS.|it|MAX.TEMP MISUR"))
DD_PARAMETER(SENSCORIOLISPARAMINTEMPCARR,
             temperatureLimit("|en|MIN.TEMP CARR.|de|MIN.TEMP TRÄGER|fr|MIN.TEMP CARR.|it|MIN.TEMP.CONT"))
DD_PARAMETER(SENSCORIOLISPARAMAXTEMPCARR,
             temperatureLimit("|en|MAX.TEMP CARR.|de|MAX.TEMP TRÄGER|fr|MAX.TEMP CARR.|it|MAX.TEMP CONT."))
DD_PARAMETER(SENSCORIOLISPARAC0ORIG, cOriginal(0))
DD_PARAMETER(SENSCORIOLISPARAC1ORIG, cOriginal(1))
DD_PARAMETER(SENSCORIOLISPARAC2ORIG, cOriginal(2))
DD_PARAMETER(SENSCORIOLISPARAC3ORIG, cOriginal(3))
DD_PARAMETER(SENSCORIOLISPARAC4ORIG, cOriginal(4))
DD_PARAMETER(SENSCORIOLISPARAC5ORIG, cOriginal(5))

}  // namespace dd
