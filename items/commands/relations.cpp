// The refresh relations: which variables the host reads again when a watched
// variable changes. Constant lists; each computation attaches two new lists,
// the refresh list first.
#include <initializer_list>
#include <vector>

#include "host/classes.h"
#include "platform/classes.h"
#include "platform/error.h"
#include "shell/form/condition.h"
#include "shell/procedures.h"
#include "shell/server_ids.h"

namespace dd {
namespace {

using host::IHostRelationRefList;

using Names = std::vector<const char*>;

// Concatenation for building a relation's lists from the shared pieces below. The left operand is
// taken by copy, so the shared constants stay unchanged, and the right operand is appended after
// it. Order is kept and repeated names are not removed; hmiHundredPercent + outputValues + two
// names gives 6 + 18 + 2 = 26 names.
Names operator+(Names a, const Names& b) {
    // Appending at a.end() keeps every name of a ahead of those of b, and attach later adds them
    // to the host list in that same order.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Holds pointers to string literals, so the names live for the whole program and nothing is freed.
// The macro below fills a Relation with designated initializers, which C++ requires in declaration
// order, so watch must stay declared before refresh or every relation written below stops
// compiling.
struct Relation {
    Names watch;
    Names refresh;
};

// Shorthand that hands platform::need the pointer together with TypeLibraryName and returns what
// that call returns, so the calls below stay short.
template <class P>
P& need(const P& p) {
    return platform::need(p, TypeLibraryName);
}

using Attach = void (IHostRefreshRelation::*)(IHostRelationRefList*);
using Current = Ref<IHostRelationRefList> (IHostRefreshRelation::*)();

// A new list attached to the relation, then each variable appended to the list the relation holds.
void attach(IHostRefreshRelation& relation, Attach set, Current get, const Names& variables) {
    // A fresh list is created on every call and attached through set before any name is added, so
    // the appends below go into the list the relation reports holding after this attachment.
    auto list = platform::create<IHostRelationRefList>(host::clsid::HostRelationRefList);
    (relation.*set)(list.get());
    // Names are added one by one in vector order. A name listed twice is added twice, and an empty
    // vector leaves the attached list empty.
    for (const char* variable : variables) {
        // Every name becomes a new item reference of kind Variable, so both lists can only name
        // variables; a menu or collection name would still be referenced as a variable.
        auto ref = form::itemRef(variable, host::ItemKind::Variable);
        // The list is fetched again through get on each pass instead of being kept from the create
        // call, and need is applied to that result before Add. For this reason set and get must
        // name the same list; a mismatched pair would put the names into the other list.
        need((relation.*get)())->Add(ref.get(), host::ListPosition::Append, 0);
    }
}

// Fills one relation object from a Relation and returns the same Obj it was given. The
// member-function pointers let a single attach routine serve both lists, each call passing a
// matching setter and getter.
Ref<IHostRefreshRelation> fill(Ref<IHostRefreshRelation>& Obj, const Relation& r) {
    // need is applied to Obj before it is dereferenced, and the one reference then serves both
    // attach calls.
    IHostRefreshRelation& relation = *need(Obj);
    // The refresh list takes its names from r.refresh and the watch list from r.watch; only the
    // setter and getter passed with each vector decide which host list receives it.
    attach(relation, &IHostRefreshRelation::SetRefreshList, &IHostRefreshRelation::GetRefreshList, r.refresh);
    attach(relation, &IHostRefreshRelation::SetWatchList, &IHostRefreshRelation::GetWatchList, r.watch);
    return Obj;
}

// ---- lists shared by several relations ----

// The values of the local display's 100 % lines that follow the volume or mass flow unit.
const Names hmiHundredPercent = {
    "HMIHUNDREDPERCENTVAL",     "HMIHUNDREDPERCENTVALMULTMAIN", "HMIHUNDREDPERCENTVALADD",
    "HMIHUNDREDPERCENTVALMULTADD", "HMIHUNDREDPERCENTVALINFO",  "HMIHUNDREDPERCENTVALMULTINFO",
};
// The same six display lines for the standard volume flow unit. Only the SYSUNITSTDVOLFLOW
// relation uses it, in place of hmiHundredPercent, so that relation also refreshes 6 + 18 + 2 = 26
// names.
const Names hmiHundredPercentStdVolFlow = {
    "HMIHUNDREDPERCVALSTDVOLFL",        "HMIHUNDREDPERCVALSTDVOLFLMULTMAIN", "HMIHUNDREDPERCVALSTDVOLFLADD",
    "HMIHUNDREDPERCVALSTDVOLFLMULTADD", "HMIHUNDREDPERCVALSTDVOLFLINFO",     "HMIHUNDREDPERCVALSTDVOLFLMULTINFO",
};
// The output values whose unit follows the assigned quantity.
const Names outputValues = {
    "CURROUTPASSIGNEDVAL04MA1", "CURROUTPASSIGNEDVAL04MA2", "CURROUTPASSIGNEDVAL04MA3",
    "CURROUTPASSIGNEDVAL20MA1", "CURROUTPASSIGNEDVAL20MA2", "CURROUTPASSIGNEDVAL20MA3",
    "FREQOUTPSTARTVAL1",        "FREQOUTPENDVAL1",          "FREQOUTPSTARTVAL2",
    "FREQOUTPENDVAL2",          "STATEOUTPONVAL1",          "STATEOUTPOFFVAL1",
    "STATEOUTPONVAL2",          "STATEOUTPOFFVAL2",         "STATERELOUTPVALON1",
    "STATERELOUTPVALOFF1",      "STATERELOUTPVALON2",       "STATERELOUTPVALOFF2",
};
// The switch points of the status outputs and relays.
const Names switchPoints = {
    "STATEOUTPONVAL1",    "STATEOUTPOFFVAL1",    "STATEOUTPONVAL2",    "STATEOUTPOFFVAL2",
    "STATERELOUTPVALON1", "STATERELOUTPVALOFF1", "STATERELOUTPVALON2", "STATERELOUTPVALOFF2",
};
// Refreshed whole when any of the three total units SYSUNITVOL, SYSUNITSTDVOL or SYSUNITMASS
// changes, while PULSEOUTPASSIGN1 and PULSEOUTPASSIGN2 each refresh only their own value.
const Names pulseValues = {"PULSEOUTPVAL1", "PULSEOUTPVAL2"};
// Appended after the watched variable itself in the PROCPARADENSITYADJ and PROCPARARESTOREORIG
// relations, so each of those refreshes seven names: itself first, then these six.
const Names densityCoefficients = {
    "SENSCORIOLISPARAC0", "SENSCORIOLISPARAC1", "SENSCORIOLISPARAC2",
    "SENSCORIOLISPARAC3", "SENSCORIOLISPARAC4", "SENSCORIOLISPARAC5",
};

}  // namespace

// One procedure per relation: name, then its watch and refresh lists.
#define REFRESH_RELATION(name, ...)                                                                                   \
    Ref<IHostRefreshRelation> RefreshSpec_##name(IHostKernel*, IHostComponentModel*, Ref<IHostRefreshRelation>& Obj) { \
        static const Relation relation __VA_ARGS__;                                                                   \
        return fill(Obj, relation);                                                                                   \
    }

// Each use defines RefreshSpec_ followed by the relation name. The braced initializer goes through
// __VA_ARGS__ because its commas would otherwise split it into several macro arguments. The
// Relation is a function-local static built on the first call only, so the operator+
// concatenations run once and later computations reuse the same vectors; here the refresh list has
// 6 + 18 + 2 = 26 names. Relations that watch and refresh the same variable, such as HMITST or
// TOTRST1, make the host read that variable again after it changes.
REFRESH_RELATION(SYSUNITVOLFLOW_Refresh,
                 {.watch = {"SYSUNITVOLFLOW"},
                  .refresh = hmiHundredPercent + outputValues + Names{"PROCPARALOWFLOWCUTONVAL", "SUPERVISIONSIMVAL"}})
REFRESH_RELATION(SYSUNITVOL_Refresh, {.watch = {"SYSUNITVOL"}, .refresh = pulseValues})
REFRESH_RELATION(SYSUNITSTDVOLFLOW_Refresh,
                 {.watch = {"SYSUNITSTDVOLFLOW"},
                  .refresh = hmiHundredPercentStdVolFlow + outputValues +
                             Names{"PROCPARALOWFLOWCUTONVAL", "SUPERVISIONSIMVAL"}})
REFRESH_RELATION(SYSUNITSTDVOL_Refresh, {.watch = {"SYSUNITSTDVOL"}, .refresh = pulseValues})
REFRESH_RELATION(SYSUNITMASSFLOW_Refresh,
                 {.watch = {"SYSUNITMASSFLOW"},
                  .refresh = hmiHundredPercent + outputValues +
                             Names{"PROCPARALOWFLOWCUTONVAL", "SUPERVISIONSIMVAL", "MAINTENANCEFACREFVALMASSFLOW",
                                   "MAINTENANCEUSERREFVALMASSFLOW", "MAINTENANCEWARNLEVELMASSFLOW"}})
REFRESH_RELATION(SYSUNITMASS_Refresh, {.watch = {"SYSUNITMASS"}, .refresh = pulseValues})
REFRESH_RELATION(SYSUNITDENSITY_Refresh,
                 {.watch = {"SYSUNITDENSITY"},
                  .refresh = outputValues + Names{"PROCPARAEPDEMPTYADJUST", "PROCPARAEPDFULLADJUST",
                                                  "PROCPARADENSITYSETVAL", "PROCPARADENSITYSETVAL2",
                                                  "SUPERVISIONSIMVAL", "DENSITYPARACARRIERREFDENS",
                                                  "DENSITYPARATARGETREFDENS", "MAINTENANCEFACREFVALDENS",
                                                  "MAINTENANCEUSERREFVALDENS"}})
REFRESH_RELATION(SYSUNITSTDDENSITY_Refresh,
                 {.watch = {"SYSUNITSTDDENSITY"},
                  .refresh = outputValues + Names{"PROCPARAFIXREFDENSITY", "SUPERVISIONSIMVAL",
                                                  "MAINTENANCEFACREFVALSTDDENS", "MAINTENANCEUSERREFVALSTDDENS"}})
REFRESH_RELATION(SYSUNITTEMPERATURE_Refresh,
                 {.watch = {"SYSUNITTEMPERATURE"},
                  .refresh = outputValues + Names{"PROCPARAREFERENCETEMP", "SENSCORIOLISPARAMINTEMPMEAS",
                                                  "SENSCORIOLISPARAMAXTEMPMEAS", "SENSCORIOLISPARAMINTEMPCARR",
                                                  "SENSCORIOLISPARAMAXTEMPCARR", "SUPERVISIONSIMVAL",
                                                  "SERVICECORIOLISCARRTUBEDAMPING", "DENSITYPARAREFTEMP",
                                                  "MAINTENANCEFACREFVALTEMP", "MAINTENANCEUSERREFVALTEMP",
                                                  "MAINTENANCEWARNLEVELTEMP"}})
REFRESH_RELATION(SYSUNITPRESSURE_Refresh,
                 {.watch = {"SYSUNITPRESSURE"}, .refresh = {"PROCPARAPRESSURE", "SERVICECORIOLISPROCPARAPRESSURE"}})
REFRESH_RELATION(HMIASSIGNLINE_Refresh, {.watch = {"HMIASSIGNLINE"}, .refresh = {"HMIHUNDREDPERCENTVAL"}})
REFRESH_RELATION(HMIASSIGNLINEMULTMAIN_Refresh,
                 {.watch = {"HMIASSIGNLINEMULTMAIN"}, .refresh = {"HMIHUNDREDPERCENTVALMULTMAIN"}})
REFRESH_RELATION(HMIASSIGNLINEADD_Refresh, {.watch = {"HMIASSIGNLINEADD"}, .refresh = {"HMIHUNDREDPERCENTVALADD"}})
REFRESH_RELATION(HMIASSIGNLINEMULTADD_Refresh,
                 {.watch = {"HMIASSIGNLINEMULTADD"}, .refresh = {"HMIHUNDREDPERCENTVALMULTADD"}})
REFRESH_RELATION(HMIASSIGNLINEINFO_Refresh, {.watch = {"HMIASSIGNLINEINFO"}, .refresh = {"HMIHUNDREDPERCENTVALINFO"}})
REFRESH_RELATION(HMIASSIGNLINEMULTINFO_Refresh,
                 {.watch = {"HMIASSIGNLINEMULTINFO"}, .refresh = {"HMIHUNDREDPERCENTVALMULTINFO"}})
REFRESH_RELATION(HMITST_Refresh, {.watch = {"HMITST"}, .refresh = {"HMITST"}})
REFRESH_RELATION(TOTASSIGN_Refresh, {.watch = {"TOTASSIGN1", "TOTASSIGN2", "TOTASSIGN3"}, .refresh = switchPoints})
REFRESH_RELATION(TOTUNIT_Refresh,
                 {.watch = {"TOTUNITMASS1", "TOTUNITVOL1", "TOTUNITSTDVOL1", "TOTUNITMASS2", "TOTUNITVOL2",
                            "TOTUNITSTDVOL2", "TOTUNITMASS3", "TOTUNITVOL3", "TOTUNITSTDVOL3"},
                  .refresh = switchPoints})
REFRESH_RELATION(TOTRST1_Refresh, {.watch = {"TOTRST1"}, .refresh = {"TOTRST1"}})
REFRESH_RELATION(TOTRST2_Refresh, {.watch = {"TOTRST2"}, .refresh = {"TOTRST2"}})
REFRESH_RELATION(TOTRST3_Refresh, {.watch = {"TOTRST3"}, .refresh = {"TOTRST3"}})
REFRESH_RELATION(TOTRSTALL_Refresh, {.watch = {"TOTALLRST"}, .refresh = {"TOTALLRST"}})
REFRESH_RELATION(CURROUTPASSIGN1_Refresh,
                 {.watch = {"CURROUTPASSIGN1"}, .refresh = {"CURROUTPASSIGNEDVAL04MA1", "CURROUTPASSIGNEDVAL20MA1"}})
REFRESH_RELATION(CURROUTPASSIGN2_Refresh,
                 {.watch = {"CURROUTPASSIGN2"}, .refresh = {"CURROUTPASSIGNEDVAL04MA2", "CURROUTPASSIGNEDVAL20MA2"}})
REFRESH_RELATION(CURROUTPASSIGN3_Refresh,
                 {.watch = {"CURROUTPASSIGN3"}, .refresh = {"CURROUTPASSIGNEDVAL04MA3", "CURROUTPASSIGNEDVAL20MA3"}})
REFRESH_RELATION(CURROUTPSIMMODE1_Refresh, {.watch = {"CURROUTPSIMMODE1"}, .refresh = {"CURROUTPSIMVAL1"}})
REFRESH_RELATION(CURROUTPSIMMODE2_Refresh, {.watch = {"CURROUTPSIMMODE2"}, .refresh = {"CURROUTPSIMVAL2"}})
REFRESH_RELATION(CURROUTPSIMMODE3_Refresh, {.watch = {"CURROUTPSIMMODE3"}, .refresh = {"CURROUTPSIMVAL3"}})
REFRESH_RELATION(FREQOUTPASSIGN1_Refresh,
                 {.watch = {"FREQOUTPASSIGN1"}, .refresh = {"FREQOUTPSTARTVAL1", "FREQOUTPENDVAL1"}})
REFRESH_RELATION(FREQOUTPASSIGN2_Refresh,
                 {.watch = {"FREQOUTPASSIGN2"}, .refresh = {"FREQOUTPSTARTVAL2", "FREQOUTPENDVAL2"}})
REFRESH_RELATION(FREQOUTPSIMMODE1_Refresh, {.watch = {"FREQOUTPSIMMODE1"}, .refresh = {"FREQOUTPSIMVAL1"}})
REFRESH_RELATION(FREQOUTPSIMMODE2_Refresh, {.watch = {"FREQOUTPSIMMODE2"}, .refresh = {"FREQOUTPSIMVAL2"}})
REFRESH_RELATION(PULSEOUTPASSIGN1_Refresh, {.watch = {"PULSEOUTPASSIGN1"}, .refresh = {"PULSEOUTPVAL1"}})
REFRESH_RELATION(PULSEOUTPASSIGN2_Refresh, {.watch = {"PULSEOUTPASSIGN2"}, .refresh = {"PULSEOUTPVAL2"}})
REFRESH_RELATION(STATEOUTPASSIGN1_Refresh,
                 {.watch = {"STATEOUTPASSIGN1"}, .refresh = {"STATEOUTPONVAL1", "STATEOUTPOFFVAL1"}})
REFRESH_RELATION(STATEOUTPASSIGN2_Refresh,
                 {.watch = {"STATEOUTPASSIGN2"}, .refresh = {"STATEOUTPONVAL2", "STATEOUTPOFFVAL2"}})
REFRESH_RELATION(STATERELOUTPASSIGN1_Refresh,
                 {.watch = {"STATERELOUTPASSIGN1"}, .refresh = {"STATERELOUTPVALON1", "STATERELOUTPVALOFF1"}})
REFRESH_RELATION(STATERELOUTPASSIGN2_Refresh,
                 {.watch = {"STATERELOUTPASSIGN2"}, .refresh = {"STATERELOUTPVALON2", "STATERELOUTPVALOFF2"}})
REFRESH_RELATION(STATERELOUTPSIMMODE1_Refresh, {.watch = {"STATERELOUTPSIMMODE1"}, .refresh = {"STATERELOUTPSIMVAL1"}})
REFRESH_RELATION(STATERELOUTPSIMMODE2_Refresh, {.watch = {"STATERELOUTPSIMMODE2"}, .refresh = {"STATERELOUTPSIMVAL2"}})
REFRESH_RELATION(PROCPARAASSIGNLOWFLOW_Refresh,
                 {.watch = {"PROCPARAASSIGNLOWFLOW"},
                  .refresh = {"PROCPARALOWFLOWCUTONVAL", "PROCPARALOWFLOWCUTHYST", "PROCPARAPRESSSHOCKSUPRESSION"}})
REFRESH_RELATION(PROCPARAZEROPOINTADJ_Refresh,
                 {.watch = {"PROCPARAZEROPOINTADJ"},
                  .refresh = {"PROCPARAZEROPOINTADJ", "PROCPARAZEROPOINT", "SENSCORIOLISPARAZEROPOINT"}})
REFRESH_RELATION(PROCPARADENSITYADJMODE_Refresh,
                 {.watch = {"PROCPARADENSITYADJMODE"}, .refresh = {"PROCPARADENSITYSETVAL", "PROCPARADENSITYSETVAL2"}})
REFRESH_RELATION(PROCPARAMEASUREFLUID_Refresh, {.watch = {"PROCPARAMEASUREFLUID"}, .refresh = {"PROCPARAMEASUREFLUID"}})
REFRESH_RELATION(PROCPARAMEASUREFLUID2_Refresh,
                 {.watch = {"PROCPARAMEASUREFLUID2"}, .refresh = {"PROCPARAMEASUREFLUID2"}})
REFRESH_RELATION(PROCPARADENSITYADJ_Refresh,
                 {.watch = {"PROCPARADENSITYADJ"}, .refresh = Names{"PROCPARADENSITYADJ"} + densityCoefficients})
REFRESH_RELATION(PROCPARARESTOREORIG_Refresh,
                 {.watch = {"PROCPARARESTOREORIG"}, .refresh = Names{"PROCPARARESTOREORIG"} + densityCoefficients})
REFRESH_RELATION(SENSCORIOLISPARANOMINALDIAMETERMM_Refresh,
                 {.watch = {"SENSCORIOLISPARANOMINALDIAMETERMM"}, .refresh = {"SENSCORIOLISPARANOMINALDIAMETERINCH"}})
REFRESH_RELATION(SENSCORIOLISPARANOMINALDIAMETERINCH_Refresh,
                 {.watch = {"SENSCORIOLISPARANOMINALDIAMETERINCH"}, .refresh = {"SENSCORIOLISPARANOMINALDIAMETERMM"}})
REFRESH_RELATION(SUPERVISIONSIMMEASVAR_Refresh, {.watch = {"SUPERVISIONSIMMEASVAR"}, .refresh = {"SUPERVISIONSIMVAL"}})
REFRESH_RELATION(SERVICECORIOLISGASTYPE_Refresh,
                 {.watch = {"SERVICECORIOLISGASTYPE"}, .refresh = {"SERVICECORIOLISPARAK3", "SERVICECORIOLISPARAK2"}})
REFRESH_RELATION(DENSITYPARADENSFUNCTIONASSIGN_Refresh,
                 {.watch = {"DENSITYPARADENSFUNCTIONASSIGN"},
                  .refresh = {"CURROUTPASSIGN1", "CURROUTPASSIGN2", "CURROUTPASSIGN3", "BATCHINGASSIGN1",
                              "BATCHINGASSIGN2", "BATCHINGASSIGN3", "BATCHINGASSIGN4", "BATCHINGASSIGN5",
                              "BATCHINGASSIGN6", "DENSITYPARAREFTEMP"}})
REFRESH_RELATION(DENSITYPARAFLEXDENSMODE_Refresh,
                 {.watch = {"DENSITYPARAFLEXDENSMODE"},
                  .refresh = {"DENSITYPARAFLEXDENSA0", "DENSITYPARAFLEXDENSA1", "DENSITYPARAFLEXDENSA2",
                              "DENSITYPARAFLEXDENSA3", "DENSITYPARAFLEXDENSA4", "DENSITYPARAFLEXDENSB1",
                              "DENSITYPARAFLEXDENSB2", "DENSITYPARAFLEXDENSB3"}})
REFRESH_RELATION(BATCHINGSTARTSTOP_Refresh, {.watch = {"BATCHINGSTARTSTOP"}, .refresh = {"BATCHINGSTARTSTOP"}})
REFRESH_RELATION(MAINTENANCESELECTREFCOND_Refresh,
                 {.watch = {"MAINTENANCESELECTREFCOND"},
                  .refresh = {"MAINTENANCEFACREFVALMASSFLOW", "MAINTENANCEUSERREFVALMASSFLOW", "MAINTENANCEFACREFVALDENS",
                              "MAINTENANCEUSERREFVALDENS", "MAINTENANCEFACREFVALSTDDENS",
                              "MAINTENANCEUSERREFVALSTDDENS", "MAINTENANCEFACREFVALTEMP", "MAINTENANCEUSERREFVALTEMP",
                              "MAINTENANCEFACREFVALTUBEDAMP", "MAINTENANCEUSERREFVALTUBEDAMP",
                              "MAINTENANCEFACREFVALELDYNSENS", "MAINTENANCEUSERREFVALELDYNSENS"}})

#undef REFRESH_RELATION

}  // namespace dd
