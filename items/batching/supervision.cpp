// The supervision, operation and run-time values of the batch: each recipe's
// maximum batch time, quantity limits and progress note; the start/stop
// command, the batch counter and its reset, the batch sums and valve 1's
// run-time values of the selected recipe; the progress of the batch in percent.
#include "items/batching/selected.h"

namespace dd {

using namespace form;
using batching::Percent;
using measurement::Choice;
using measurement::Handling;
using measurement::Value;

namespace {

// ---- per recipe: read and written while the recipe is selected and assigned ----

Validity recipeValid(int n) { return Validity::when(batching::recipeGate(n)); }

// A limit or note of recipe n, in its quantity unit or in percent.
Value recipeQuantity(int n, const char* label) {
    return {.validity = recipeValid(n),
            .label = label,
            .unit = batching::quantityUnit(n, Percent::With, batching::emptyAgain()),
            .type = batching::quantityType(I16(0)),
            .dynamic = true};
}

// Recipe 2 carries its label with the French segment first.
Value minimumQuantity(int n) {
    return recipeQuantity(n, n == 2 ? "|fr|MIN BATCH QUANT.|it|MIN BATCH QUANT.|en|MIN BATCH QUANT.|de|MIN. FÜLLMENGE"
                                    : "|en|MIN BATCH QUANT.|de|MIN. FÜLLMENGE|fr|MIN BATCH QUANT.|it|MIN BATCH QUANT.");
}

Value maximumQuantity(int n) {
    return recipeQuantity(n, "|en|MAX BATCH QUANT.|de|MAX. FÜLLMENGE|fr|MAX BATCH QUANT.|it|MAX BATCH QUANT.");
}

Value progressNote(int n) {
    return recipeQuantity(n, "|en|PROGRESS NOTE|de|FÜLLFORTSCHRITT|fr|PROGRESS NOTE|it|PROGRESS NOTE");
}

// Seconds, 0 to 30000, whatever the recipe meters.
Value maximumTime(int n) {
    return {.validity = recipeValid(n),
            .label = "|en|MAX. BATCH TIME|de|MAX. FÜLLZEIT|fr|MAX. BATCH TIME|it|MAX. BATCH TIME",
            .unit = "|en|s",
            .type = Float{.format = "5.0f", .min = I16(0), .max = I16(30000)}};
}

// ---- the selected recipe: while a recipe is selected and assigned ----

Validity selectedValid() { return Validity::when(batching::selectedRecipeGate()); }

// A command to the batch procedure.
Choice command(const char* label, Entries entries) {
    return {.validity = selectedValid(), .label = label, .entries = std::move(entries), .updateNotice = false};
}

Choice startStop() {
    return command("|en|BATCH PROCEDURE|de|FÜLLVORGANG|fr|BATCH PROCEDURE|it|BATCH PROCEDURE",
                   {{0, "|en|STOP|de|STOP|fr|STOP|it|STOP"},
                    {1, "|en|START|de|START|fr|DEPART|it|AVVIO"},
                    {2, "|en|HOLD|de|PAUSE|fr|HOLD|it|HOLD"},
                    {3, "|en|GO ON|de|WEITER|fr|GO ON|it|GO ON"}});
}

// Resets the batch sum and the counter.
Choice resetCounter() {
    return command("|en|RESET SUM/COUNTR|de|RESET MENGE/ZÄHL|fr|RESET SUM/COUNTR|it|RESET SUM/COUNTR",
                   {{0, "|en|NO|de|NEIN|fr|NON|it|NO"}, {1, "|en|YES|de|JA|fr|OUI|it|SI"}});
}

// A value the device reports while it batches: read only.
Value reported(const char* label, measurement::Unit unit, Float type) {
    return {.validity = selectedValid(),
            .label = label,
            .unit = std::move(unit),
            .type = std::move(type),
            .handling = Handling::ReadOnly,
            .dynamic = true};
}

// The batches counted.
Value counter() {
    return reported("|en|BATCH COUNTER|de|FÜLLMENGENZÄHLER|fr|BATCH COUNTER|it|BATCH COUNTER", "|en|",
                    measurement::anyNumber("7.6f"));
}

// A quantity of the running batch, in the unit of the selected recipe's
// assignment, never in percent.
Value batchQuantity(const char* label) {
    return reported(label, batching::selectedQuantityUnit(Percent::Without), batching::quantityType(I16(0)));
}

// How long valve 1 takes to close, in milliseconds; may be negative.
Value closeTime() {
    return reported("|en|CLOSE TIME V-1|de|SCHLIESSZEIT V-1|fr|CLOSE TIME V-1|it|CLOSE TIME V-1", "|en|ms",
                    batching::quantityType(F64(-1e21)));
}

// ---- the progress in percent: whenever the device carries batching ----

Validity progressValid() { return Validity::when(batching::batchingOption()); }

}  // namespace

DD_RECIPE_PARAMETER(BATCHINGMAXBATCHTIME, maximumTime)
DD_RECIPE_PARAMETER(BATCHINGMINBATCHQTY, minimumQuantity)
DD_RECIPE_PARAMETER(BATCHINGMAXBATCHQTY, maximumQuantity)
DD_RECIPE_PARAMETER(BATCHINGPROGRESSNOTEQTY, progressNote)

DD_PARAMETER(BATCHINGSTARTSTOP, startStop())
DD_PARAMETER(BATCHINGBATCHCYCLE, counter())
DD_PARAMETER(BATCHINGRSTBATCHCYCLE, resetCounter())

DD_PARAMETER(BATCHINGBATCHSUMUP,
             batchQuantity("|en|BATCH UPWARDS|de|FÜLLUNG AUFWÄRTS|fr|BATCH UPWARDS|it|BATCH UPWARDS"))
DD_PARAMETER(BATCHINGBATCHSUMDOWN,
             batchQuantity("|en|BATCH DOWNWARDS|de|FÜLLUNG ABWÄRTS|fr|BATCH DOWNWARDS|it|BATCH DOWNWARDS"))
DD_PARAMETER(BATCHINGBATCHSUM, batchQuantity("|en|BATCH SUM|de|GESAMT FÜLLMENGE|fr|BATCH SUM|it|BATCH SUM"))

DD_PARAMETER(BATCHINGDRIPQUANTITYRAM,
             batchQuantity("|en|DRIP.QUANTITY|de|NACHLAUFMENGE|fr|DRIP.QUANTITY|it|DRIP.QUANTITY"))
DD_PARAMETER(BATCHINGINTSWITCHPOINTV1,
             batchQuantity("|en|INT. SWITCH V-1|de|INT. SCHALT. V-1|fr|INT. SWITCH V-1|it|INT. SWITCH V-1"))
DD_PARAMETER(BATCHINGCLOSETIMEV1, closeTime())

// No unit: the progress sets none, not even the empty text.
Ref<IHostVariable> VarAttrs_BATCHINGBATCHSUMUPPERCENT(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                                                      Ref<IHostVariable>& Obj) {
    Var v(Kernel, ComponentModel, Obj);
    v.validity(progressValid());
    v.classFlags({2, 9});
    v.label("|en|BATCH UP/DOWNWARDS|de|FÜLLUNG AUF/ABWÄRTS");
    v.readOnly();
    v.type(batching::quantityType(I16(0)));
    return v.done();
}

Ref<IHostVariable> VarValidity_BATCHINGBATCHSUMUPPERCENT(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                                                         Ref<IHostVariable>& Obj) {
    return Var(Kernel, ComponentModel, Obj).validity(progressValid()).done();
}

}  // namespace dd
