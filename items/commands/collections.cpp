// The device-variable collections (unit, digital value, analog value and
// percent of range of one device variable) and the connection data DTMData.
// Every collection is constant: each computation installs a new member list.
#include <array>
#include <span>

#include "host/classes.h"
#include "platform/classes.h"
#include "platform/error.h"
#include "shell/form/condition.h"
#include "shell/procedures.h"
#include "shell/server_ids.h"

namespace dd {
namespace {

using host::IHostCollectionMember;
using host::IHostCollectionMemberList;

// One member of a collection: the name it is listed under, the variable it refers to by name, and
// its description and help texts. Fill passes each field to the host member unchanged.
struct Member {
    const char* name;
    const char* variable;
    const char* description;
    const char* help;
};

// The members span does not own its array. Every caller passes a static array, so the span stays
// valid for the whole call to fill.
struct Collection {
    const char* label;  // nullptr: the label is left as it is
    std::span<const Member> members;
};

// Forwards to platform::need with this library's name as the context. It is used on the collection
// object and on the member list read back from it.
template <class P>
P& need(const P& p) {
    return platform::need(p, TypeLibraryName);
}

// Label, a new member list, then each member added to the list installed at that moment.
Ref<IHostCollection> fill(Ref<IHostCollection>& Obj, const Collection& collection) {
    // Everything below is set on the host object that Obj refers to, which is also what fill
    // returns.
    IHostCollection& target = *need(Obj);
    // A null label skips SetLabel and leaves the object's current label. The collection macro
    // never passes null, because it substitutes "|en|" plus the name, so only DTMData reaches this
    // case.
    if (collection.label) target.SetLabel(collection.label);
    // A fresh member list replaces the one installed by any earlier computation. Members therefore
    // never accumulate across calls.
    auto list = platform::create<IHostCollectionMemberList>(host::clsid::HostCollectionMemberList);
    target.SetMembers(list.get());
    for (const Member& m : collection.members) {
        auto member = platform::create<IHostCollectionMember>(host::clsid::HostCollectionMember);
        member->SetName(m.name);
        member->SetItemRef(form::itemRef(m.variable, host::ItemKind::Variable).get());
        member->SetDescription(m.description);
        member->SetHelp(m.help);
        // Each member is added through GetMembers rather than the local list, so it goes into
        // whatever list the target holds at that moment. Members are added in array order, so
        // DIGITAL_UNITS comes first.
        need(target.GetMembers())->Add(member.get());
    }
    return Obj;
}

// ---- device-variable collections ----

const char* const unitHelp =
    "Field Device Variable Unit- Engineering unit to be displayed with the Digital Value representation, Minimum "
    "Span, Upper Range Value, Lower Range Value, Lower Sensor Limit, and Upper Sensor Limit."
    "|fr|Unité de variable d'instrument- Unité physique à afficher avec la représentation numérique, l'étendue de "
    "mesure réglée minimum, la valeur haute d'échelle, la valeur basse d'échelle, le maxi de gamme et le mini de "
    "gamme."
    "|de|Einheit Variable Feldgerät- Physikal.Einheit angezeigt mit dem digitalen Wert für min.Meßspanne, Meßende, "
    "Meßanfang, untere Meßbereichsgrenze und obere Meßbereichsgrenze."
    "|kt|fwi-rudodebaisu bariaburu tanni - tanniha dezitaruti, saisyousupann, .b.Upper .e.rennziti, .b.Lower "
    ".e.rennziti, .b.Lower .e.sennsa-rimiltuto, .b.Upper .e.sennsa-rimiltutono hyouzini siyousaremasu.";

// Like unitHelp, the English text comes first without a language tag, followed by |fr|, |de| and
// |kt| segments. This same text becomes the DIGITAL_VALUE help of every device-variable
// collection.
const char* const valueHelp =
    "Field Device Variable Value- Digital value that changes magnitude with respect to time with no user "
    "intervention."
    "|fr|Valeur de variable d'instrument- Valeur numérique qui varie dans le temps sans l'intervention de "
    "l'utilisateur."
    "|de|Wert Variable Feldgerät- digitaler Wert, der sich ohne Zutun des Anwenders zeitweise verändert."
    "|kt|fwi-rudodebaisu bariaburu - dezitarutiha zikannni ookikukannkeisi yu-za-no kannsyouniha eikyousaremasenn.";

// The help of ANALOG_VALUE. In every collection that member refers to CURROUTPNOMINALCURR1,
// whatever the collection's digital value.
const char* const analogHelp =
    "Analog Output Value- Value that tracks the Digital Value representation, under normal operating modes."
    "|fr|Valeur de sortie analogique- Valeur qui suit la représentation numérique dans les modes de fonctionnement "
    "normaux."
    "|de|Wert Analogausgang- Wert der direkt der digitalen Variable folgt, unter normalen Betriebsbedingungen."
    "|kt|.b.AO (.e.anarogusyuturyokuti) - no-maru opere-thinngu mo-dodeno dezitarutide hyouzisimasu.";

// The help of PERCENT_RANGE. In every collection that member refers to flow_percent_range.
const char* const percentHelp =
    "Percent of Range- Variable that tracks the Digital Value representation with respect to the range defined by "
    "the Lower Range Value and Upper Range Value, for normal operating modes. The units of this variable are always "
    "in percent."
    "|fr|Pourcentage d'échelle- Variable qui, dans les modes de fonctionnement normaux, suit la représentation "
    "numérique sur l'étendue de mesure définie par les valeurs haute et basse de l'échelle. Cette variable est "
    "toujours exprimée en pourcentage."
    "|de|Prozent Meßspanne- Variable, die den dig. Wert darstellt mit Bezug zur Meßspanne, die durch Meßanfang und "
    "Meßende bestimmt ist. Für normale Betriebsbedinungen. Die Einheit ist immer Prozent."
    "|kt|%rennzi - no-maru opere-thinngu mo-dodeno .b.Lower/Upper .e.rennzitiniyoru dezitaruti hyouzidesu. "
    "tanniha tuneni pa-senntodesu.";

// The four members of every device-variable collection; only DIGITAL_VALUE's variable differs.
std::array<Member, 4> deviceVariable(const char* digitalValue) {
    // Returned by value. The collection macro copies it into a function-local static, so each
    // procedure builds its array once, on its first call. DIGITAL_VALUE has an empty description,
    // and DIGITAL_UNITS refers to dummy_unit everywhere.
    return {{
        {"DIGITAL_UNITS", "dummy_unit", "Unit|fr|Unité phys|de|Phys.Einheit|kt|tanni", unitHelp},
        {"DIGITAL_VALUE", digitalValue, "", valueHelp},
        {"ANALOG_VALUE", "CURROUTPNOMINALCURR1", "AO|fr|AO|de|Analogausgang|kt|.b.AO.e.", analogHelp},
        {"PERCENT_RANGE", "flow_percent_range", "% rnge|fr|% éch|de|% Meßspanne|kt|% rennzi", percentHelp},
    }};
}

// Label texts for the four collections that have one of their own. As in the help texts, the
// untagged English segment comes first.
const char* const massFlowLabel = "Mass flo|fr|Débit masse|de|Massefluß|kt|situryou ryuuryou";
const char* const volumeFlowLabel = "Vol flo|fr|Débit volumique|de|Volumenfluß|kt|taiseki ryuuryou";
const char* const densityLabel = "Dens|fr|Masse volumique|de|Dichte|kt|mitudo";
const char* const temperatureLabel = "Temp|fr|Temp|de|Temperatur|kt|onndo";
// A collection without a label text of its own is labelled with its name.
const char* const ownName = nullptr;

// The two DTMData members, TAG and ADDRESSNr, both with empty description and help.
const std::array<Member, 2> dtmData = {{
    {"TAG", "tag", "", ""},
    {"ADDRESSNr", "polling_address", "", ""},
}};

}  // namespace

// One procedure per device-variable collection: name, label, variable of DIGITAL_VALUE.
#define DEVICE_VARIABLE_COLLECTION(name, label, digitalValue)                                                  \
    Ref<IHostCollection> CollectionAttrs_##name(IHostKernel*, IHostComponentModel*, Ref<IHostCollection>& Obj) { \
        static const std::array<Member, 4> members = deviceVariable(digitalValue);                            \
        return fill(Obj, {label ? label : "|en|" #name, members});                                              \
    }

// A collection given ownName is labelled "|en|" plus its stringized name; for example,
// off_collection becomes "|en|off_collection". A collection given a label constant keeps that text
// exactly.
DEVICE_VARIABLE_COLLECTION(off_collection, ownName, "OFFVALUE")
DEVICE_VARIABLE_COLLECTION(massflow_collection, massFlowLabel, "MEASVARMASSFLOW")
DEVICE_VARIABLE_COLLECTION(volumeflow_collection, volumeFlowLabel, "MEASVARVOLFLOW")
DEVICE_VARIABLE_COLLECTION(stdvolumeflow_collection, ownName, "MEASVARSTDVOLFLOW")
DEVICE_VARIABLE_COLLECTION(density_collection, densityLabel, "MEASVARDENSITY")
DEVICE_VARIABLE_COLLECTION(stddensity_collection, ownName, "MEASVARSTDDENSITY")
DEVICE_VARIABLE_COLLECTION(temperature_collection, temperatureLabel, "MEASVARTEMPERATURE")
DEVICE_VARIABLE_COLLECTION(measvartargmassflow_collection, ownName, "MEASVARTARGMASSFLOW")
DEVICE_VARIABLE_COLLECTION(measvartargpercmassflow_collection, ownName, "MEASVARTARGPERCMASSFLOW")
DEVICE_VARIABLE_COLLECTION(measvartargvolflow_collection, ownName, "MEASVARTARGVOLFLOW")
DEVICE_VARIABLE_COLLECTION(measvartargpercvolflow_collection, ownName, "MEASVARTARGPERCVOLFLOW")
DEVICE_VARIABLE_COLLECTION(measvartargstdvolflow_collection, ownName, "MEASVARTARGSTDVOLFLOW")
DEVICE_VARIABLE_COLLECTION(measvarcarrmassflow_collection, ownName, "MEASVARCARRMASSFLOW")
DEVICE_VARIABLE_COLLECTION(measvarcarrpercmassflow_collection, ownName, "MEASVARCARRPERCMASSFLOW")
DEVICE_VARIABLE_COLLECTION(measvarcarrvolflow_collection, ownName, "MEASVARCARRVOLFLOW")
DEVICE_VARIABLE_COLLECTION(measvarcarrpercvolflow_collection, ownName, "MEASVARCARRPERCVOLFLOW")
DEVICE_VARIABLE_COLLECTION(measvarcarrstdvolflow_collection, ownName, "MEASVARCARRSTDVOLFLOW")
DEVICE_VARIABLE_COLLECTION(measvartargpercmassflow2_collection, ownName, "MEASVARTARGPERCMASSFLOW2")
DEVICE_VARIABLE_COLLECTION(measvardegreespecfct_collection, ownName, "MEASVARDEGREESPECFCT")
DEVICE_VARIABLE_COLLECTION(measvardegreespecfct2_collection, ownName, "MEASVARDEGREESPECFCT2")
DEVICE_VARIABLE_COLLECTION(measvardegreespecfct3_collection, ownName, "MEASVARDEGREESPECFCT3")
DEVICE_VARIABLE_COLLECTION(measvardegreespecfct4_collection, ownName, "MEASVARDEGREESPECFCT4")
DEVICE_VARIABLE_COLLECTION(measvardegreespecfct5_collection, ownName, "MEASVARDEGREESPECFCT5")
DEVICE_VARIABLE_COLLECTION(measvardegreespecfct6_collection, ownName, "MEASVARDEGREESPECFCT6")
DEVICE_VARIABLE_COLLECTION(measvardensfctother_collection, ownName, "MEASVARDENSFCTOTHER")
DEVICE_VARIABLE_COLLECTION(batchingbatchsumuppercent_collection, ownName, "BATCHINGBATCHSUMUPPERCENT")
DEVICE_VARIABLE_COLLECTION(maintenanceactdevmassflow_collection, ownName, "MAINTENANCEACTDEVMASSFLOW")
DEVICE_VARIABLE_COLLECTION(maintenanceactdevdens_collection, ownName, "MAINTENANCEACTDEVDENS")
DEVICE_VARIABLE_COLLECTION(maintenanceactdevstddens_collection, ownName, "MAINTENANCEACTDEVSTDDENS")
DEVICE_VARIABLE_COLLECTION(maintenanceactdevtemp_collection, ownName, "MAINTENANCEACTDEVTEMP")
DEVICE_VARIABLE_COLLECTION(maintenanceactdevtubedamp_collection, ownName, "MAINTENANCEACTDEVTUBEDAMP")
DEVICE_VARIABLE_COLLECTION(maintenanceactdeveldynsens_collection, ownName, "MAINTENANCEACTDEVELDYNSENS")
DEVICE_VARIABLE_COLLECTION(totsum1_collection, ownName, "TOTSUM1")

#undef DEVICE_VARIABLE_COLLECTION

// The connection data: tag and polling address; its label is never set.
Ref<IHostCollection> CollectionAttrs_DTMData(IHostKernel*, IHostComponentModel*, Ref<IHostCollection>& Obj) {
    // A null label makes fill leave the label untouched. The members are added as TAG, then
    // ADDRESSNr.
    return fill(Obj, {nullptr, dtmData});
}

}  // namespace dd
