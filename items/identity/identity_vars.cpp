// The HART identity variables: who the device is and how to address it.
// Constant attributes, no validity; the type object is the host's own.
#include "shell/form.h"
#include "shell/procedures.h"

namespace dd {

using namespace form;

namespace {

// Each help text is one string built from adjacent literals that the compiler joins. The untagged
// English text comes first, then segments opened by the markers |fr|, |de| and |kt|. Splitting a
// segment over several literals changes nothing, but a marker typed inside a sentence would start
// a new segment there.
const char* const manufacturerIdHelp =
    "Manufacturer Identification Code- References a specific manufacturer, which is usually a company name, that is "
    "responsible for the manufacture of this Field Device."
    "|fr|Code d'identification du fabricant- Désigne le fabricant, en général un nom de société, responsable de la "
    "fabrication de cet instrument."
    "|de|Herstellerkennung- Bezeichnet den Hersteller, meist einen Firmennamen, der für die Herstellung dieses "
    "Feldgerätes verantwortlich ist."
    "|kt|me-ka- sikibetu ko-do - kono fwi-rudodebaisuwo seizousita me-ka-, tuuzyouha kaisyameiwo simesimasu.";

// Read only by VarAttrs_device_type below. Its |kt| segment is the last, so it runs to the end of
// the joined string.
const char* const deviceTypeHelp =
    "Model- References the type of Field Device, usually an advertised model number, that is unique to a single "
    "manufacturer."
    "|fr|Type d'instrument- Désigne le type de l'instrument, en général une référence commerciale, propre à un seul "
    "fabricant."
    "|de|Gerätetyp- Bezeichnet den Typ des Feldgerätes, meist eine veröffentlichte Modellnummer, die nur bei einem "
    "Hersteller vorkommt."
    "|kt|moderu - fwi-rudodebaisuno taipuwo simesimasu. tuuzyouha me-ka-gotoni yuiitunomoderu banngoudesu.";

// The text names a count of preambles that the device requires, and VarAttrs_request_preambles
// bounds it to 2 through 20.
const char* const requestPreamblesHelp =
    "Number of Request Preambles- Number of Preambles required from the Host request by the Field Device."
    "|fr|Nombre de préambules requis- Nombre de préambules que l'instrument exige dans la requête de l'hôte."
    "|de|Anzahl benötigter Einleitungszeichen- Anzahl der Einleitungszeichen, die das Feldgerät in der Anforderung "
    "des Abfragemediums benötigt."
    "|kt|rikuesuto puriannburu suu - fwi-rudodebaisuga hosutono rikuesutoni hituyoutosuru puriannburuno kazudesu.";

const char* const universalRevisionHelp =
    "Universal Revision- Revision of the Universal Device Description, that the Field Device conforms to."
    "|fr|Indice universel- Indice de révision de la description d'instrument universelle à laquelle l'instrument se "
    "conforme."
    "|de|Universal Revision- Revisionsstand der universellen Gerätebeschreibung, der das Feldgerät entspricht."
    "|kt|yuniba-saru rebizyonn - fwi-rudodebaisuga zyunnkyosuru yuniba-saru debaisu disukuripusyonnno rebizyonndesu.";

// Each revision text below goes to the VarAttrs_ function of the same name, through the same help
// call.
const char* const transmitterRevisionHelp =
    "Field Device Revision- Revision of the Field Device Specific Device Description, that the Field Device conforms "
    "to."
    "|fr|Indice instrument- Indice de révision de la description propre à l'instrument à laquelle l'instrument se "
    "conforme."
    "|de|Feldgeräte Revision- Revisionsstand der gerätespezifischen Gerätebeschreibung, der das Feldgerät entspricht."
    "|kt|fwi-rudodebaisu rebizyonn - fwi-rudodebaisuga zyunnkyosuru debaisukoyuuno debaisu disukuripusyonnno "
    "rebizyonndesu.";

const char* const softwareRevisionHelp =
    "Field Device Software Revision- This revision corresponds to the software or firmware, that is embedded in the "
    "Field Device."
    "|fr|Indice logiciel- Indice de révision du logiciel ou du micrologiciel intégré à l'instrument."
    "|de|Software Revision- Revisionsstand der im Feldgerät eingebetteten Software oder Firmware."
    "|kt|sohutowhea rebizyonn - fwi-rudodebaisuni kumikomareta sohutowhea mataha fwa-muwheano rebizyonndesu.";

const char* const hardwareRevisionHelp =
    "Hardware Revision- Revision that corresponds to the electronics hardware of the Field Device."
    "|fr|Indice matériel- Indice de révision du module électronique de l'instrument."
    "|de|Hardware Revision- Revisionsstand der Elektronikbauteile des Feldgerätes."
    "|kt|ha-dowhea rebizyonn - fwi-rudodebaisuno erekutoronikusu ha-dowheano rebizyonndesu.";

// Inside the |kt| segment, .b. and .e. enclose a run of Latin text, here the letters ID. The same
// markers appear in the labels.
const char* const deviceIdHelp =
    "Field Device Identification- Uniquely identifies the Field Device when combined with the Manufacturer "
    "Identification and Device Type. Therefore, this variable cannot be modified by the Host user."
    "|fr|Identification de l'instrument- Identifie l'instrument de façon unique avec le code du fabricant et le type "
    "d'instrument. Cette variable ne peut donc pas être modifiée par l'utilisateur de l'hôte."
    "|de|Feldgerätekennung- Kennzeichnet das Feldgerät zusammen mit Herstellerkennung und Gerätetyp eindeutig. Diese "
    "Variable kann daher vom Benutzer des Abfragemediums nicht verändert werden."
    "|kt|fwi-rudodebaisu .b.ID.e. - me-ka- .b.ID.e.to debaisu taiputo kumiawasete fwi-rudodebaisuwo yuiituni "
    "sikibetusimasu. konotame hosutono yu-za-ha kono hennsuuwo hennkoudekimasenn.";

// This is the longest help text, and it belongs to polling_address, the one write-only variable of
// this file.
const char* const pollingAddressHelp =
    "Polling Address- Address used by the Host to identify a Field Device, and changeable by the User to control: the "
    "Multidrop Mode for Analog Output 1), and the Analog Output Fixed Mode of Analog Output 1)."
    "|fr|Adresse d'interrogation- Adresse par laquelle l'hôte identifie un instrument; l'utilisateur peut la modifier "
    "pour commander le mode multipoint de la sortie analogique 1) et le mode fixe de la sortie analogique 1)."
    "|de|Aufrufadresse- Adresse, mit der das Abfragemedium ein Feldgerät erkennt; der Benutzer kann sie ändern, um den "
    "Multidrop-Betrieb des Analogausgangs 1) und den Festwertbetrieb des Analogausgangs 1) zu steuern."
    "|kt|po-ru adoresu - hosutoga fwi-rudodebaisuwo sikibetusurutameno adoresudesu. yu-za-ha korewo hennkousite "
    "anarogusyuturyoku1)no maruthidoroltupumo-doto koteimo-dowo seigyodekimasu.";

// Used by VarAttrs_final_assembly_number, the only function here that sets no read or write
// handling.
const char* const finalAssemblyNumberHelp =
    "Final Assembly Number- Number that is used for identification purposes, and is associated with the overall Field "
    "Device."
    "|fr|Numéro d'ensemble final- Numéro servant à l'identification et associé à l'instrument dans son ensemble."
    "|de|Werknummer- Nummer zur Identifikation, die dem Feldgerät als Ganzem zugeordnet ist."
    "|kt|seizoubanngou - sikibetunotameni siyousareru, fwi-rudodebaisu zentaini kannrennsita banngoudesu.";

}  // namespace

// Wraps Obj in a Var, sets help, label, handling, class flags and type in that order, and returns
// what done() yields. Every VarAttrs_ function of this file keeps this order. Final assembly
// number skips the handling step.
Ref<IHostVariable> VarAttrs_manufacturer_id(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                                            Ref<IHostVariable>& Obj) {
    Var v(Kernel, ComponentModel, Obj);
    v.help(manufacturerIdHelp);
    v.label("Manufacturer|fr|Fabricant|de|Hersteller|kt|me-ka-");
    v.readOnly();
    // Class 7 is shared by manufacturer, model, preambles, universal and device revision, device
    // id and polling address. Software revision, hardware revision and final assembly number use
    // 8.
    v.classFlags({7});
    // There is a single entry at value 17, so any other manufacturer code read from the device has
    // no description here. Value 17 is also a row of the manufacturer table in lookup_tables.cpp.
    v.type(Enumerated{.entries = {{17, "Velmora & Tarvik|kt|.b.Velmora & Tarvik.e."}}});
    return v.done();
}
// Returns Obj as it came in and attaches no validity condition. Every VarValidity_ function of
// this file does the same, so these variables carry no condition.
Ref<IHostVariable> VarValidity_manufacturer_id(IHostKernel*, IHostComponentModel*, Ref<IHostVariable>& Obj) { return Obj; }

Ref<IHostVariable> VarAttrs_device_type(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                                        Ref<IHostVariable>& Obj) {
    Var v(Kernel, ComponentModel, Obj);
    v.help(deviceTypeHelp);
    v.label("Model|fr|Type d'instrument|de|Gerätetyp|kt|moderu");
    v.readOnly();
    v.classFlags({7});
    // Only value 81 is described, and its text opens with an explicit |en| marker instead of an
    // untagged first segment.
    v.type(Enumerated{.entries = {{81, "|en|FLUVANT83"}}});
    return v.done();
}
Ref<IHostVariable> VarValidity_device_type(IHostKernel*, IHostComponentModel*, Ref<IHostVariable>& Obj) { return Obj; }

Ref<IHostVariable> VarAttrs_request_preambles(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                                              Ref<IHostVariable>& Obj) {
    Var v(Kernel, ComponentModel, Obj);
    v.help(requestPreamblesHelp);
    v.label("Num req preams|fr|Nbr préamb requis|de|Anz.ben.Einleit.|kt|puriannburusuu");
    v.readOnly();
    v.classFlags({7});
    // The value is one byte limited to 2 through 20, so a count of 1 or 21 falls outside the
    // range.
    v.type(UnsignedInteger{.size = 1, .min = I16(2), .max = I16(20)});
    return v.done();
}
Ref<IHostVariable> VarValidity_request_preambles(IHostKernel*, IHostComponentModel*, Ref<IHostVariable>& Obj) { return Obj; }

Ref<IHostVariable> VarAttrs_universal_revision(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                                               Ref<IHostVariable>& Obj) {
    Var v(Kernel, ComponentModel, Obj);
    v.help(universalRevisionHelp);
    v.label("Universal rev|fr|Indice universel|de|Universal Rev.|kt|yuniba-saru rebizyonn");
    v.readOnly();
    v.classFlags({7});
    // The value is one byte capped at 253, so 254 and 255 fall outside even though a byte holds
    // them. The transmitter and software revisions use the same bound.
    v.type(UnsignedInteger{.size = 1, .max = I16(253)});
    return v.done();
}
Ref<IHostVariable> VarValidity_universal_revision(IHostKernel*, IHostComponentModel*, Ref<IHostVariable>& Obj) { return Obj; }

Ref<IHostVariable> VarAttrs_transmitter_revision(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                                                 Ref<IHostVariable>& Obj) {
    Var v(Kernel, ComponentModel, Obj);
    v.help(transmitterRevisionHelp);
    v.label("Fld dev rev|fr|Indice instrument|de|Feldgeräte Rev.|kt|fwi-rudodebaisu rebizyonn");
    v.readOnly();
    v.classFlags({7});
    v.type(UnsignedInteger{.size = 1, .max = I16(253)});
    return v.done();
}
Ref<IHostVariable> VarValidity_transmitter_revision(IHostKernel*, IHostComponentModel*, Ref<IHostVariable>& Obj) {
    return Obj;
}

Ref<IHostVariable> VarAttrs_software_revision(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                                              Ref<IHostVariable>& Obj) {
    Var v(Kernel, ComponentModel, Obj);
    v.help(softwareRevisionHelp);
    v.label("Software rev|fr|Indice logiciel|de|Software Rev.|kt|sohutowhea rebizyonn");
    v.readOnly();
    // This is class 8, unlike the 7 of the universal and device revisions.
    v.classFlags({8});
    v.type(UnsignedInteger{.size = 1, .max = I16(253)});
    return v.done();
}
Ref<IHostVariable> VarValidity_software_revision(IHostKernel*, IHostComponentModel*, Ref<IHostVariable>& Obj) { return Obj; }

Ref<IHostVariable> VarAttrs_hardware_revision(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                                              Ref<IHostVariable>& Obj) {
    Var v(Kernel, ComponentModel, Obj);
    v.help(hardwareRevisionHelp);
    v.label("Hardware rev|fr|Indice matériel|de|Hardware Rev.|kt|ha-dowhea rebizyonn");
    v.readOnly();
    v.classFlags({8});
    // Only the size is given, with no min or max, unlike the three revisions capped at 253.
    v.type(UnsignedInteger{.size = 1});
    return v.done();
}
Ref<IHostVariable> VarValidity_hardware_revision(IHostKernel*, IHostComponentModel*, Ref<IHostVariable>& Obj) { return Obj; }

Ref<IHostVariable> VarAttrs_device_id(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                                      Ref<IHostVariable>& Obj) {
    Var v(Kernel, ComponentModel, Obj);
    v.help(deviceIdHelp);
    v.label("Dev id|fr|Id instrument|de|Gerätebezeichnung|kt|debaisu .b.ID.e.");
    v.readOnly();
    v.classFlags({7});
    // The value is three bytes wide, as is the final assembly number, but it has no max set.
    // readOnly matches the help text's statement that the host user cannot modify it.
    v.type(UnsignedInteger{.size = 3});
    return v.done();
}
Ref<IHostVariable> VarValidity_device_id(IHostKernel*, IHostComponentModel*, Ref<IHostVariable>& Obj) { return Obj; }

Ref<IHostVariable> VarAttrs_polling_address(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                                            Ref<IHostVariable>& Obj) {
    Var v(Kernel, ComponentModel, Obj);
    v.help(pollingAddressHelp);
    v.label("Poll addr|fr|Adresse|de|Aufrufadresse|kt|po-ru adoresu");
    // This variable is write-only, while every other one above is read-only.
    v.writeOnly();
    v.classFlags({7});
    // The value is one byte with a max of 15 and no min given.
    v.type(UnsignedInteger{.size = 1, .max = I16(15)});
    return v.done();
}
Ref<IHostVariable> VarValidity_polling_address(IHostKernel*, IHostComponentModel*, Ref<IHostVariable>& Obj) { return Obj; }

// Sets no handling; its own edit format comes after the maximum.
Ref<IHostVariable> VarAttrs_final_assembly_number(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                                                  Ref<IHostVariable>& Obj) {
    Var v(Kernel, ComponentModel, Obj);
    v.help(finalAssemblyNumberHelp);
    v.label("Final asmbly num|fr|Numéro ens final|de|Werknummer|kt|seizoubanngou");
    v.classFlags({8});
    // 16777215 is 2^24 − 1, the largest value three bytes hold. It exceeds 16 bits, so it needs
    // I32 instead of the I16 used for the one-byte bounds. The edit format width 8 fits its eight
    // decimal digits. editFormat is chained on the result of type.
    v.type(UnsignedInteger{.size = 3, .max = I32(16777215)}).editFormat("8u");
    return v.done();
}
// Like the rest, this attaches no validity.
Ref<IHostVariable> VarValidity_final_assembly_number(IHostKernel*, IHostComponentModel*, Ref<IHostVariable>& Obj) {
    return Obj;
}

}  // namespace dd
