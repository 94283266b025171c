// The process parameters: low-flow cut-off, empty-pipe detection, reference
// values of the corrected volume, zero point and density adjustment, pressure
// correction. Device parameters, read and write but for the zero point.
#include "items/measurement/parameter_form.h"
#include "items/measurement/units.h"

namespace dd {

using namespace form;
using namespace measurement;

namespace {

// The one always-valid validity shared by every switch that opens a group below.
const Validity always = Validity::always();

// Variable names that the conditions below read by string; each must match a DD_PARAMETER name at
// the end of the file, or the condition reads another variable.
constexpr const char* LowFlowAssignment = "PROCPARAASSIGNLOWFLOW";
constexpr const char* EmptyPipeDetection = "PROCPARAEPD";
constexpr const char* ReferenceMode = "PROCPARAREFERENCEMODE";
constexpr const char* DensityAdjustMode = "PROCPARADENSITYADJMODE";
// The measured density, which is not declared in this file; only inDensityWindow reads it.
constexpr const char* MeasuredDensity = "MEASVARDENSITY";

// Not equal to 0 (OFF), so the on-value, hysteresis and shock suppression show for assignments 1
// to 3 alike.
const Validity lowFlowCutOff = Validity::when(ne(LowFlowAssignment, 0));
// Only the ON entry (1) of the empty-pipe switch shows its low value, high value and response
// time.
const Validity emptyPipeDetection = Validity::when(eq(EmptyPipeDetection, 1));
// Mode 0 shows the expansion coefficients and the reference temperature, and mode 1 shows the
// fixed density. With only entries 0 and 1, exactly one of the two groups is valid at a time.
const Validity calculatedReference = Validity::when(eq(ReferenceMode, 0));
const Validity fixedReference = Validity::when(eq(ReferenceMode, 1));
// Mode 1 (1-POINT) passes densityAdjustment but not twoPointAdjustment, so it shows set value 1
// and DENSITY ADJUST but not set value 2. Mode 2 passes both.
const Validity densityAdjustment = Validity::when(ne(DensityAdjustMode, 0));
const Validity twoPointAdjustment = Validity::when(eq(DensityAdjustMode, 2));

// The set value lies within 0.9 to 1.1 times the measured density, both
// bounds included. Reads the density, the set value, the density again and the
// set value again.
Condition inDensityWindow(const char* setValue) {
    // Example: measured density 1.0 gives the window 0.9 to 1.1, so a set value of 1.05 is valid
    // and 1.2 is not. With a measured density of 0, both products are 0 and only a set value of
    // exactly 0 passes.
    return And({le(Operand(MeasuredDensity) * 0.9, setValue), ge(Operand(MeasuredDensity) * 1.1, setValue)});
}

const Text CancelText = "|en|CANCEL|de|ABBRECHEN|fr|ANNULATION|it|ANNULLA";
const Text StartText = "|en|START|de|START|fr|DEPART|it|AVVIO";
// Serves both as entry 1 of the reference mode and as the label of the fixed reference density.
const Text FixedReferenceText = "|en|FIX. REF.DENSITY|de|FIXE NORMDICHTE|fr|DENSITE FIXE STD|it|DENS.RIFER.FISSA";

// Cancel (0) or start (1), shared by the zero-point, measure-fluid and density-adjust actions.
const Entries cancelOrStart = {{0, CancelText}, {1, StartText}};

// The unit of the low-flow cut-off's on-value: that of the flow it acts on.
const UnitRule lowFlowUnit =
    select(LowFlowAssignment, {{{1}, units::massFlow()}, {{2}, units::volFlow()}, {{3}, units::stdVolFlow()}});

// A density set value of the adjustment: the unit before the post-edit action.
Value densitySetValue(const Validity& validity, const char* label) {
    // The post-edit notice is on, unlike the Value default; the handling stays at the ReadWrite
    // default.
    return {.validity = validity,
            .label = label,
            .unit = units::density(),
            .type = anyNumber("5.4f"),
            .updateNotice = true};
}

// Low-flow cut-off

const Choice assignLowFlow{
    .validity = always,
    .label = "|en|ASSIGN LF-CUTOFF|de|ZUORD.SCHLEICHM.|fr|AFFEC.DEBI.FUITE|it|ASS.TAG.BAS.POR.",
    .entries = {{0, text::Off},
                {1, "|en|MASS FLOW|de|MASSEFLUSS|fr|DEBIT MASSIQUE|it|PORTATA MASSICA"},
                {2, "|en|VOLUME FLOW|de|VOLUMENFLUSS|fr|DEBIT VOLUMIQUE|it|PORTATA VOLUMETR"},
                {3, "|en|COR. VOLUME FLOW|de|NORMVOLUMENFLUSS|fr|DEBIT VOLUME STD|it|PORTATA VOL.STD."}},
};
// The unit comes from lowFlowUnit. The select has no case for assignment 0, which is when
// lowFlowCutOff already hides this value.
const Value lowFlowCutOnValue{
    .validity = lowFlowCutOff,
    .label = "|en|ON-VAL.LF-CUTOFF|de|EINPKT SCHLEICHM|fr|VAL.ON.DEBI.FUIT|it|VAL.ECC.T.B.PORT",
    .unit = lowFlowUnit,
    .type = anyNumber("5.4f"),
};
// Whole percent from 0 to 100; the "4.0f" format shows no decimals.
const Value lowFlowCutHysteresis{
    .validity = lowFlowCutOff,
    .label = "|en|OFFVAL.LF-CUTOFF|de|AUSPKT SCHLEICHM|fr|VAL.OFF DEBI.FUI|it|VAL.DISEC.T.B.P.",
    .unit = "|en|%",
    .type = {.format = "4.0f", .min = I16(0), .max = I16(100)},
};
// Seconds from 0 to 100, shown with two decimals.
const Value pressureShockSuppression{
    .validity = lowFlowCutOff,
    .label = "|en|PRESS.SHOCK SUPP|de|DRUCKSTOSSUNTERD|fr|SUPPR.EFFET.PULS|it|SOPP.IMPUL.PRESS",
    .unit = "|en|s",
    .type = {.format = "5.2f", .min = I16(0), .max = I16(100)},
};

// Empty-pipe detection

const Choice emptyPipeDetectionSwitch{
    .validity = always,
    .label = "|en|EMPTY PIPE DET.|de|MSÜ|fr|DET.PRES.PRODUIT|it|RILEV.TUBO VUOTO",
    .entries = {{0, text::Off}, {1, text::On}},
};
// The low and high values share the same density unit and range from 0. Nothing here ties one to
// the other.
const Value emptyPipeLow{
    .validity = emptyPipeDetection,
    .label = "|en|EPD VALUE LOW|de|MSÜ WERT TIEF|fr|EPD VALUE LOW|it|VAL.INF.TUBO VUO",
    .unit = units::density(),
    .type = fromZero("5.4f"),
};
const Value emptyPipeHigh{
    .validity = emptyPipeDetection,
    .label = "|en|EPD VALUE HIGH|de|MSÜ WERT HOCH|fr|EPD VALUE HIGH|it|VAL.SUP.TUBO VUO",
    .unit = units::density(),
    .type = fromZero("5.4f"),
};
// The response time runs from 1 to 60 seconds, so 0 is outside the range.
const Value emptyPipeResponseTime{
    .validity = emptyPipeDetection,
    .label = "|en|EPD RESPONSETIME|de|MSÜ ANSPRECHZEIT|fr|TPS.REPONSE DPP|it|TEMPO RISP.TUB.V",
    .unit = "|en|s",
    .type = {.format = "5.1f", .min = I16(1), .max = I16(60)},
};

// Reference parameters

const Choice referenceMode{
    .validity = always,
    .label = "|en|COR.VOL.CALC.|de|NORMVOL.BERECHNG|fr|VOLUME STD CALC.|it|CALCOLO VOL. STD",
    .entries = {{0, "|en|CALC.REF.DENSITY|de|BERCHN.N DICHTE|fr|DENSITE STD CALC|it|DENS.RIFER.CALC"},
                {1, FixedReferenceText}},
};
// Uses the standard density unit, not the plain density unit of the set values.
const Value fixedReferenceDensity{
    .validity = fixedReference,
    .label = FixedReferenceText,
    .unit = units::stdDensity(),
    .type = fromZero("5.4f"),
};
// The unit text carries the scale of the coefficient, e-3 here and e-6 for the square one.
const Value expansionCoefficientLinear{
    .validity = calculatedReference,
    .label = text::ExpansionLinear,
    .unit = "|en|e-3",
    .type = anyNumber("5.4f"),
};
const Value expansionCoefficientSquare{
    .validity = calculatedReference,
    .label = text::ExpansionSquare,
    .unit = "|en|e-6",
    .type = anyNumber("5.4f"),
};
const Value referenceTemperature{
    .validity = calculatedReference,
    .label = "|en|VALUE REF-TEMP.|de|BEZUGSTEMPERATUR|fr|VALEUR REF-TEMP.|it|TEMPER.RIFERIM.",
    .unit = units::temperature(),
    .type = anyNumber("5.4f"),
};

// Adjustment

const Choice zeroPointAdjust{
    .validity = always,
    .label = "|en|ZEROPOINT ADJUST|de|NULLPUNKT ABGL.|fr|AJUSTEMENT ZERO|it|CORR.STATIC.ZERO",
    .entries = cancelOrStart,
};
// Read only and valid only while PROCPARAZEROPOINTADJ equals 1 (START). It names that variable by
// a literal, not by one of the constants above.
const Value zeroPoint{
    .validity = Validity::when(eq("PROCPARAZEROPOINTADJ", 1)),
    .label = text::ZeroPoint,
    .unit = "|en|",
    .type = anyNumber("5.4f"),
    .handling = Handling::ReadOnly,
};
// Its value 0, 1 or 2 drives densityAdjustment and twoPointAdjustment, and so drives every
// adjustment value after it.
const Choice densityAdjustMode{
    .validity = always,
    .label = "|en|DENS.ADJ.MODE|de|M DICHTEABGLEICH|fr|DENS.ADJ.MODE|it|MODO REGOL. DENS",
    .entries = {{0, text::Off},
                {1, "|en|1-POINT|de|1 - PUNKT|fr|1-POINT|it|1-PUNTO"},
                {2, "|en|2-POINT|de|2 - PUNKT|fr|2-POINT|it|2-PUNTO"}},
};
// Valid in either adjustment mode; writable, with the post-edit notice.
const Value densitySetValue1 = densitySetValue(
    densityAdjustment, "|en|DENSITY SET VAL1|de|SOLLWERT DICHTE1|fr|DENSITY SET VAL1|it|SET VAL.DENSIT.1");
// Tests only the window of set value 1, not the adjustment mode.
const Choice measureFluid1{
    .validity = Validity::when(inDensityWindow("PROCPARADENSITYSETVAL")),
    .label = "|en|MEASURE FLUID 1|de|MESST.AUSMESSEN1|fr|MEASURE FLUID 1|it|MISURA FLUIDO 1",
    .entries = cancelOrStart,
};
// Valid only in the two-point mode.
const Value densitySetValue2 = densitySetValue(
    twoPointAdjustment, "|en|DENSITY SET VAL2|de|SOLLWERT DICHTE2|fr|DENSITY SET VAL2|it|SET VAL.DENSIT.2");
// Unlike measureFluid1, it also tests the mode, so it needs both the window of set value 2 and
// mode 2.
const Choice measureFluid2{
    .validity = Validity::when(And({inDensityWindow("PROCPARADENSITYSETVAL2"), eq(DensityAdjustMode, 2)})),
    .label = "|en|MEASURE FLUID 2|de|MESST.AUSMESSEN2|fr|MEASURE FLUID 2|it|MISURA FLUIDO 2",
    .entries = cancelOrStart,
};
const Choice densityAdjust{
    .validity = densityAdjustment,
    .label = "|en|DENSITY ADJUST|de|DICHTEABGLEICH|fr|DENSITE AJUST.|it|CORREZ.DENSITA",
    .entries = cancelOrStart,
};
// Always valid, with NO (0) and YES (1) and the Choice default of a post-edit notice.
const Choice restoreOriginal{
    .validity = always,
    .label = "|en|RESTORE ORIGINAL|de|ORIG.WIEDERHERST|fr|RESTORE ORIGINAL|it|RIPR.DATI ORIG.",
    .entries = {{0, "|en|NO|de|NEIN|fr|NON|it|NO"}, {1, "|en|YES|de|JA|fr|OUI|it|SI"}},
};

// Pressure correction

const Choice pressureMode{
    .validity = always,
    .label = text::PressureMode,
    .entries = {{0, text::Off}, {1, text::Fix}},
};
// Valid only while the pressure mode is 1 (FIX); OFF hides it.
const Value pressure{
    .validity = Validity::when(eq("PROCPARAPRESSUREMODE", 1)),
    .label = text::Pressure,
    .unit = units::pressure(),
    .type = fromZero("5.4f"),
};

}  // namespace

// These names are the strings that the constants above and the literal conditions read:
// PROCPARAREFERENCEMODE, for example, drives the reference group. Renaming one means changing its
// readers too.
DD_PARAMETER(PROCPARAASSIGNLOWFLOW, assignLowFlow)
DD_PARAMETER(PROCPARALOWFLOWCUTONVAL, lowFlowCutOnValue)
DD_PARAMETER(PROCPARALOWFLOWCUTHYST, lowFlowCutHysteresis)
DD_PARAMETER(PROCPARAPRESSSHOCKSUPRESSION, pressureShockSuppression)
DD_PARAMETER(PROCPARAEPD, emptyPipeDetectionSwitch)
DD_PARAMETER(PROCPARAEPDEMPTYADJUST, emptyPipeLow)
DD_PARAMETER(PROCPARAEPDFULLADJUST, emptyPipeHigh)
DD_PARAMETER(PROCPARAEPDRESPONSETIME, emptyPipeResponseTime)
DD_PARAMETER(PROCPARAREFERENCEMODE, referenceMode)
DD_PARAMETER(PROCPARAFIXREFDENSITY, fixedReferenceDensity)
DD_PARAMETER(PROCPARAEXPCOEFLIN, expansionCoefficientLinear)
DD_PARAMETER(PROCPARAEXPCOEFSQR, expansionCoefficientSquare)
DD_PARAMETER(PROCPARAREFERENCETEMP, referenceTemperature)
DD_PARAMETER(PROCPARAZEROPOINTADJ, zeroPointAdjust)
DD_PARAMETER(PROCPARAZEROPOINT, zeroPoint)
DD_PARAMETER(PROCPARADENSITYADJMODE, densityAdjustMode)
DD_PARAMETER(PROCPARADENSITYSETVAL, densitySetValue1)
DD_PARAMETER(PROCPARAMEASUREFLUID, measureFluid1)
DD_PARAMETER(PROCPARADENSITYSETVAL2, densitySetValue2)
DD_PARAMETER(PROCPARAMEASUREFLUID2, measureFluid2)
DD_PARAMETER(PROCPARADENSITYADJ, densityAdjust)
DD_PARAMETER(PROCPARARESTOREORIG, restoreOriginal)
DD_PARAMETER(PROCPARAPRESSUREMODE, pressureMode)
DD_PARAMETER(PROCPARAPRESSURE, pressure)

}  // namespace dd
