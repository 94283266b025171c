// The standard device-variable arrays: transmitter_variables (device-variable
// code to collection), dynamic_variables (PV follows the assignment of current
// output 1, SV is the sum of totalizer 1) and loop_warning_variables.
// Each computation attaches a new element list.
#include <array>
#include <cstdint>
#include <span>

#include "host/classes.h"
#include "items/commands/resolve.h"
#include "platform/classes.h"
#include "platform/error.h"
#include "shell/form/condition.h"
#include "shell/procedures.h"
#include "shell/server_ids.h"

namespace dd {
namespace {

using host::IHostArrayElement;
using host::IHostArrayElementList;
using host::IHostItemRef;

template <class P>
P& need(const P& p) {
    return platform::need(p, TypeLibraryName);
}

const char* const deviceVariableHelp =
    "Field Device Variable- Digital measurement that changes with respect to time without user intervention."
    "|fr|Variable d'instrument- Mesure numérique qui varie dans le temps sans intervention de l'utilisateur."
    "|de|Feldgeräte Variable- digitaler Meßwert der ohne Zutun des Bedieners zeitweise seinen Wert ändern kann."
    "|kt|fwi-rudodebaisu bariaburu - dezitarutiha zikannni ookikukannkeisi yu-za-no kannsyouniha eikyousaremasenn.";

const char* const pvHelp =
    "Primary Variable- Digital representation that tracks the Analog Output(if it exists) Number 1, under normal "
    "operating modes."
    "|fr|Variable primaire- Représentation numérique qui, dans les modes de fonctionnement normaux, suit la sortie "
    "analogique numéro 1 (si elle existe)."
    "|de|Hauptvariable- digitaler Meßwert der den analogen Ausgang Nr.1 steuert (falls vorhanden), bei normaler "
    "Betriebsart."
    "|kt|itizi hennsuu - no-maru opere-thinngu mo-dodeno anarogusyuturyoku(sonnzaisurubaai).b.No.1.e.no "
    "dezitaruhyouzidesu.";

const char* const svHelp =
    "Secondary Variable- Digital representation that tracks the Analog Output(if it exists) Number 2, under normal "
    "operating modes."
    "|fr|Variable secondaire- Représentation numérique qui, dans les modes de fonctionnement normaux, suit la sortie "
    "analogique numéro 2 (si elle existe)."
    "|de|Zweite Variable- digitaler Meßwert der den analogen Ausgang Nr.2 steuert (falls vorhanden), bei normaler "
    "Betriebsart."
    "|kt|nizi hennsuu - no-maru opere-thinngu mo-dodeno anarogusyuturyoku(sonnzaisurubaai).b.No.2.e.no "
    "dezitaruhyouzidesu.";

// An element that names its item directly, with empty description and help.
struct Element {
    int16_t index;
    const char* item;
};

// Device-variable code and the collection of that device variable.
constexpr std::array<Element, 34> transmitterVariables = {{
    {0, "off_collection"},
    {2, "massflow_collection"},
    {5, "volumeflow_collection"},
    {6, "stdvolumeflow_collection"},
    {7, "density_collection"},
    {8, "stddensity_collection"},
    {9, "temperature_collection"},
    {12, "measvartargmassflow_collection"},
    {13, "measvartargpercmassflow_collection"},
    {14, "measvartargvolflow_collection"},
    {15, "measvartargpercvolflow_collection"},
    {16, "measvartargstdvolflow_collection"},
    {17, "measvarcarrmassflow_collection"},
    {18, "measvarcarrpercmassflow_collection"},
    {19, "measvarcarrvolflow_collection"},
    {20, "measvarcarrpercvolflow_collection"},
    {21, "measvarcarrstdvolflow_collection"},
    {22, "measvartargpercmassflow2_collection"},
    {23, "measvardegreespecfct_collection"},
    {24, "measvardegreespecfct2_collection"},
    {25, "measvardegreespecfct3_collection"},
    {26, "measvardegreespecfct4_collection"},
    {27, "measvardegreespecfct5_collection"},
    {28, "measvardegreespecfct6_collection"},
    {29, "measvardensfctother_collection"},
    {52, "batchingbatchsumuppercent_collection"},
    {53, "batchingbatchsumuppercent_collection"},
    {58, "maintenanceactdevmassflow_collection"},
    {59, "maintenanceactdevdens_collection"},
    {60, "maintenanceactdevstddens_collection"},
    {61, "maintenanceactdevtemp_collection"},
    {62, "maintenanceactdevtubedamp_collection"},
    {63, "maintenanceactdeveldynsens_collection"},
    {70, "totsum1_collection"},
}};

// The variables of current output 1 that a loop warning names.
constexpr std::array<Element, 5> loopWarningVariables = {{
    {0, "CURROUTPASSIGN1"},
    {1, "CURROUTPASSIGNEDVAL04MA1"},
    {2, "CURROUTPASSIGNEDVAL20MA1"},
    {3, "CURROUTPTIMECONST1"},
    {4, "CURROUTPSIMMODE1"},
}};

// A dynamic variable: the transmitter_variables element it stands for, and where that reference stands.
struct DynamicVariable {
    int16_t index;
    refs::Index code;
    refs::Site site;
    const char* description;
    const char* help;
};

const std::array<DynamicVariable, 2> dynamicVariables = {{
    {1, refs::Index::variable("CURROUTPASSIGN1"), {refs::source::device, 2179, 30}, "PV|fr|VP|de|PV|kt|.b.PV.e.", pvHelp},
    {2, refs::Index::constant(70), {refs::source::device, 2180, 30}, "|en|Tot.1", svHelp},
}};

// A new element list attached to the array.
void newElements(IHostArray& array) {
    auto list = platform::create<IHostArrayElementList>(host::clsid::HostArrayElementList);
    array.SetElements(list.get());
}

// A new element with its index.
Ref<IHostArrayElement> newElement(int16_t index) {
    auto element = platform::create<IHostArrayElement>(host::clsid::HostArrayElement);
    element->SetIndex(index);
    return element;
}

// The element's item reference when there is one, its description and help;
// then the element appended to the list the array holds.
void append(IHostArray& array, IHostArrayElement& element, IHostItemRef* item, const char* description,
            const char* help) {
    if (item) element.SetItemRef(item);
    element.SetDescription(description);
    element.SetHelp(help);
    need(array.GetElements())->Add(&element, host::ListPosition::Append, 0);
}

// An array of constant elements, each naming an item of the given kind.
Ref<IHostArray> fillConstant(Ref<IHostArray>& Obj, const char* help, std::span<const Element> elements, int32_t kind) {
    IHostArray& array = *need(Obj);
    if (help) array.SetHelp(help);
    newElements(array);
    for (const Element& e : elements) {
        Ref<IHostArrayElement> element = newElement(e.index);
        append(array, *element, form::itemRef(e.item, kind).get(), "", "");
    }
    return Obj;
}

}  // namespace

Ref<IHostArray> ArrayAttrs_transmitter_variables(IHostKernel*, IHostComponentModel*, Ref<IHostArray>& Obj) {
    return fillConstant(Obj, deviceVariableHelp, transmitterVariables, host::ItemKind::Collection);
}

// Each element is resolved through transmitter_variables at every computation;
// one that does not resolve is reported and appended without a reference.
Ref<IHostArray> ArrayAttrs_dynamic_variables(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                                             Ref<IHostArray>& Obj) {
    IHostArray& array = *need(Obj);
    array.SetHelp(deviceVariableHelp);
    newElements(array);
    for (const DynamicVariable& v : dynamicVariables) {
        Ref<IHostArrayElement> element = newElement(v.index);
        Ref<IHostItemRef> item = refs::resolveElement(Kernel, ComponentModel, "transmitter_variables", v.code, v.site);
        append(array, *element, item.get(), v.description, v.help);
    }
    return Obj;
}

Ref<IHostArray> ArrayAttrs_loop_warning_variables(IHostKernel*, IHostComponentModel*, Ref<IHostArray>& Obj) {
    return fillConstant(Obj, nullptr, loopWarningVariables, host::ItemKind::Variable);
}

}  // namespace dd
