// HART lookup tables, the variables with entries of their own, and the
// variables that copy their entry descriptions from a table at every
// computation.
#include <string>

#include "shell/form.h"
#include "shell/procedures.h"

namespace dd {

using namespace form;

namespace {

// ---- the common rows 250 to 253 ----

const char* const notUsed = "Not used|fr|Non utilisé|de|Nicht verwendet|kt|siyousinai";
// These texts form rows 251, 252 and 253 of the common rows. special is also reused as the
// description of physical signaling code 6 and of transfer function code 253.
const char* const none = "None|fr|Néant|de|Kein|kt|nasi";
const char* const unknown = "Unknown|fr|Inconnu|de|Unbekannt|kt|mikakuninn";
const char* const special = "Spcl|fr|Spécial|de|Sonder|kt|supesyaru";

// These four rows are appended after the own rows of a table by withCommonRows. Only the
// manufacturer table and write_protect_code take them.
const Entries commonRows = {{250, notUsed}, {251, none}, {252, unknown}, {253, special}};

// Takes rows by value, so the caller's list is not touched. It appends the four common rows at the
// end and returns the copy, which keeps the own rows first. Nothing checks whether a code from 250
// to 253 is already present, so such a row would then appear twice.
Entries withCommonRows(Entries rows) {
    rows.insert(rows.end(), commonRows.begin(), commonRows.end());
    return rows;
}

// ---- manufacturer identification codes ----

// How a manufacturer's description continues after its name: nothing, its
// name again as a Latin run of the "|kt|" segment, or a reading of its own.
struct Reading {
    // kind picks one of the three continuations. text is read only for Own and stays nullptr
    // otherwise.
    enum Kind { Nothing, LatinName, Own } kind;
    const char* text = nullptr;
    // Both constructors are implicit, so a table row may give Latin, NameOnly or a plain string
    // literal as its third field. A literal becomes Own with that text.
    constexpr Reading(Kind kind) : kind(kind) {}
    constexpr Reading(const char* own) : kind(Own), text(own) {}
};
// These short names keep each manufacturer row to one compact brace group.
constexpr Reading NameOnly = Reading::Nothing;
constexpr Reading Latin = Reading::LatinName;

// code becomes the entry value, name the untagged first segment, and reading selects what follows
// it.
struct Manufacturer {
    int32_t code;
    const char* name;
    Reading reading;
};

// clang-format off
constexpr Manufacturer manufacturers[] = {
    {1, "Acromag", Latin}, {2, "Allen Bradley", Latin}, {3, "Ametek", Latin}, {4, "Analog Devices", Latin},
    {5, "Elsag Bailey", NameOnly}, {6, "Beckman", "beltukumann"}, {7, "Bell Microsensor", Latin},
    {8, "Bourns", Latin}, {9, "Bristol Babcock", Latin}, {10, "Brooks Instrument", "burultukusu innsuturumennto"},
    {11, "Chessell", Latin}, {12, "Combustion Engineering", Latin}, {13, "Daniel Industries", Latin},
    {14, "Delta", Latin}, {15, "Dieterich Standard", Latin}, {16, "Dohrmann", Latin},
    {17, "Velmora & Tarvik", Latin}, {18, "Elsag Bailey", NameOnly}, {19, "Fisher Controls", "fwiltusya- konntoro-rusu"},
    {20, "Foxboro", Latin}, {21, "Fuji", "huzidennki"}, {22, "Elsag Bailey", NameOnly}, {23, "Honeywell", Latin},
    {24, "ITT Barton", Latin}, {25, "Kay Ray/Sensall", Latin}, {26, "Kent", Latin}, {27, "Leeds & Northrup", Latin},
    {28, "Leslie", Latin}, {29, "M-System Co.", ".b.M-.e.sisutemu"}, {30, "Measurex", Latin},
    {31, "Micro Motion", "maikuro mo-syonn"}, {32, "Moore Industries", Latin}, {33, "Moore Products", Latin},
    {34, "Ohkura Electric", "ookuradennki"}, {35, "Paine", Latin}, {36, "Rochester Instrument Systems", Latin},
    {37, "Ronan", Latin}, {38, "Rosemount", "ro-zumaunnto"}, {39, "Peek Measurement", NameOnly},
    {40, "Schlumberger", Latin}, {41, "Sensall", Latin}, {42, "Siemens", "si-mennsu"}, {43, "Camille Bauer", Latin},
    {44, "Toshiba", "tousiba"}, {45, "Transmation", Latin}, {46, "Rosemount Analytic", "ro-zumaunnto anarithikaru"},
    {47, "Valmet", Latin}, {48, "Valtek", Latin}, {49, "Varec", Latin}, {50, "Viatran", Latin}, {51, "Weed", Latin},
    {52, "Westinghouse", Latin}, {53, "Xomox", "zo-moltukusu"}, {54, "Yamatake", "yamatake hanewheru"},
    {55, "Yokogawa", "yokogawadennki"}, {56, "Nuovo Pignone", Latin}, {57, "Promac", Latin},
    {58, "Exac Corporation", Latin}, {59, "KDG Mobrey", Latin}, {60, "Arcom Control Systems", Latin},
    {61, "Princo", Latin}, {62, "Smar", Latin}, {63, "FOXBORO ECKARDT", NameOnly}, {64, "Measurement Technology", Latin},
    {65, "Applied System Technologies", Latin}, {66, "Samson", Latin}, {67, "Sparling Instruments", Latin},
    {68, "Fireye", Latin}, {69, "Krohne", Latin}, {70, "Betz", Latin}, {71, "Druck", Latin}, {72, "SOR", Latin},
    {73, "Elcon Instruments", Latin}, {74, "EMCO", Latin}, {75, "Termiflex Corporation", Latin},
    {76, "VAF Instruments", Latin}, {77, "Westlock Controls", Latin}, {78, "Drexelbrook", Latin},
    {79, "Saab Tank Control", NameOnly}, {80, "K-TEK", Latin}, {81, "Flowdata", Latin}, {82, "Draeger", Latin},
    {83, "Raytek", Latin}, {84, "Meridian Instruments", Latin}, {85, "BTG", Latin}, {86, "Magnetrol", Latin},
    {87, "Neles Controls", NameOnly}, {88, "Milltronics", Latin}, {89, "HELIOS", Latin},
    {90, "Anderson Instrument Company", NameOnly}, {91, "INOR", NameOnly}, {92, "ROBERTSHAW", NameOnly},
    {93, "PEPPERL+FUCHS", NameOnly}, {94, "ACCUTECH", NameOnly}, {95, "Flow Measurement, Inc.", NameOnly},
    {96, "KAMSTRUP", NameOnly}, {97, "Knick", NameOnly}, {98, "VEGA", NameOnly}, {99, "MTS Systems Corp.", NameOnly},
    {100, "Oval", "o-baru"}, {101, "Masoneilan-Dresser", NameOnly}, {102, "BESTA", NameOnly}, {103, "Ohmart", NameOnly},
    {104, "Harold Beck and Sons, Inc.", NameOnly}, {105, "rittmeyer instrumentation", NameOnly},
    {106, "Rossel Messtechnik", NameOnly}, {107, "WIKA", NameOnly}, {108, "Bopp&Reuther Heinrichs", NameOnly},
    {109, "PR Electronics", NameOnly}, {110, "Jordan Controls", NameOnly}, {111, "Valcom s.r.l.", NameOnly},
    {112, "US ELECTRIC MOTORS", NameOnly}, {113, "Apparatebau Hundsbach", NameOnly},
};
// clang-format on

std::string describe(const Manufacturer& m) {
    // Builds the description from the name. NameOnly adds nothing, so no |kt| segment exists. For
    // Latin, a name N yields N|kt|.b.N.e., the name again marked as a Latin run. For Own, the
    // reading follows |kt| without .b. and .e. markers.
    std::string text = m.name;
    switch (m.reading.kind) {
        case Reading::Nothing: break;
        case Reading::LatinName: text += std::string("|kt|.b.") + m.name + ".e."; break;
        case Reading::Own: text += std::string("|kt|") + m.reading.text; break;
    }
    return text;
}

// Emits one row per manufacturer, in table order from code 1 to 113, then the four common rows.
// Codes 114 to 249 therefore have no entry. Codes that share a name, such as 5, 18 and 22, stay
// separate rows. The list is rebuilt on every call.
Entries manufacturerRows() {
    Entries rows;
    for (const auto& m : manufacturers) rows.emplace_back(m.code, describe(m));
    return withCommonRows(std::move(rows));
}

// ---- help texts ----

const char* const transferFunctionHelp =
    "Transfer Function- Defines the transformation function that will be applied from the Field Device Variable to "
    "the Analog Output, and Percent Range. The Transfer Function does not affect the Digital Value representation."
    "|fr|Fonction de transfert- Définit la fonction de transformation appliquée de la variable de l'instrument à la "
    "sortie analogique et au pourcentage d'échelle. La fonction de transfert n'affecte pas la valeur numérique."
    "|de|Übertragungsfunktion- Legt die Funktion fest, mit der die Gerätevariable auf den Analogausgang und den "
    "Prozentwert des Messbereichs abgebildet wird. Die Übertragungsfunktion beeinflusst den digitalen Wert nicht."
    "|kt|dennsou taipu - fwi-rudodebaisu hennsuukara anarogusyuturyoku oyobi pa-senntorennzi heno hennkannkannsuuwo "
    "teigisimasu. dennsou taipuha dezitaruti niha eikyousimasenn.";

// Goes to physical_signaling_code. Its |kt| segment marks HART as a Latin run with .b. and .e.
const char* const physicalSignalingCodeHelp =
    "Physical Signaling Code- The Physical Signaling Code describes the type of Physical Layer that has been "
    "implemented in the hardware that is responsible for the HART Communication port."
    "|fr|Code de signal physique- Décrit le type de couche physique mise en oeuvre dans le matériel qui assure le port "
    "de communication HART."
    "|de|Code physikalisches Signal- Beschreibt die Art der physikalischen Schicht, die in der für die "
    "HART-Kommunikationsschnittstelle zuständigen Hardware realisiert ist."
    "|kt|fwizikaru sigunaru ko-do - .b.HART .e.tuusinnpo-towo tanntousuru ha-dowheani zissousareta buturisouno "
    "taipuwo simesimasu.";

// Goes to write_protect, the variable whose entries are copied from write_protect_code.
const char* const writeProtectHelp =
    "Write Protect Mode- Indicates whether variables can be written to the Field Device, or whether commands that "
    "cause actions, to be performed in the Field Device, can or cannot occur. Depending on the Field Device, this is "
    "a mode that is controllable by the user, either via the Field Device hardware or the HART Protocol."
    "|fr|Mode protection en écriture- Indique si des variables peuvent être écrites dans l'instrument et si des "
    "commandes déclenchant des actions dans l'instrument peuvent être exécutées. Selon l'instrument, l'utilisateur "
    "commande ce mode par le matériel de l'instrument ou par le protocole HART."
    "|de|Schreibschutz- Zeigt an, ob Variablen in das Feldgerät geschrieben werden können und ob Befehle, die "
    "Aktionen im Feldgerät auslösen, ausgeführt werden können. Je nach Feldgerät steuert der Benutzer diesen Zustand "
    "über die Hardware des Feldgerätes oder über das HART-Protokoll."
    "|kt|kakikomikinnsi mo-do - fwi-rudodebaisuni hennsuuwo kakikomerukadouka, mata fwi-rudodebaisude dousawo "
    "okonau komanndoga zikkoudekirukadoukawo simesimasu. fwi-rudodebaisuniyoltute, yu-za-ga ha-dowhea mataha "
    ".b.HART .e.purotokorude seigyodekimasu.";

// Goes to private_label_distributor, whose entries are copied from the manufacturer table.
const char* const privateLabelDistributorHelp =
    "Private Label Distributor- References the company that is responsible for the distribution of this Field Device "
    "to customers."
    "|fr|Distributeur- Désigne la société responsable de la distribution de cet instrument aux clients."
    "|de|Vertreiber- Bezeichnet die Firma, die für den Vertrieb dieses Feldgerätes an die Kunden verantwortlich ist."
    "|kt|dhisutoribyu-ta- - kono fwi-rudodebaisuwo kokyakuni hannbaisuru kaisyawo simesimasu.";

// Unlike every other help text in this file, this one has no |kt| segment, only the untagged, |fr|
// and |de| texts.
const char* const deviceFlagsHelp =
    "Field Device Flags- Describes special features of the Field Device that affect the Data Link Layer."
    "|fr|Fanions d'instrument- Décrivent des particularités de l'instrument touchant à la couche liaison de données."
    "|de|Gerätekennzeichen- beschreibt spezielle Bauart des Feldgerätes, die die Datenübertrag.schicht betrifft.";

}  // namespace

// ---- tables: type and rows, then class 12; no label, help or handling ----

Ref<IHostVariable> VarAttrs_company_identification_code(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                                                        Ref<IHostVariable>& Obj) {
    // The type is set before the class flags here, the reverse of the identity variables. The rows
    // come from manufacturerRows, built again each time this runs.
    Var v(Kernel, ComponentModel, Obj);
    v.type(Enumerated{.entries = manufacturerRows()});
    v.classFlags({12});
    return v.done();
}
// Returns Obj unchanged. Every table keeps whatever validity Obj already has.
Ref<IHostVariable> VarValidity_company_identification_code(IHostKernel*, IHostComponentModel*, Ref<IHostVariable>& Obj) {
    return Obj;
}

Ref<IHostVariable> VarAttrs_write_protect_code(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                                               Ref<IHostVariable>& Obj) {
    Var v(Kernel, ComponentModel, Obj);
    // Each entry carries three fields: the value, a short text and a second, longer text. The
    // common rows 250 to 253 follow 0 and 1, giving six rows in all.
    v.type(Enumerated{.entries = withCommonRows({
                          {0, "No|fr|Non|de|Nein|kt|.b.No.e.",
                           "Not Write Protected|fr|Non protégé en écriture|de|Nicht schreibgesch.|kt|kakikomikinnsini "
                           "naltuteimasenn"},
                          {1, "Yes|fr|Oui|de|Ja|kt|.b.Yes.e.",
                           "Write Protected|fr|Protégé en écriture|de|Schreibgeschützt|kt|kakikomikinnsi desu"},
                      })});
    v.classFlags({12});
    return v.done();
}
Ref<IHostVariable> VarValidity_write_protect_code(IHostKernel*, IHostComponentModel*, Ref<IHostVariable>& Obj) {
    return Obj;
}

// The values 1, 2 and 4 are single bits, the same three that device_flags declares as its bits.
// This table takes no common rows.
Ref<IHostVariable> VarAttrs_flag_assignment(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                                            Ref<IHostVariable>& Obj) {
    Var v(Kernel, ComponentModel, Obj);
    v.type(Enumerated{.entries = {
                          {1, "Multisnsr dev|fr|App multicapteur|de|Mehrsensorengerät|kt|marutisennsa- debaisu",
                           "Multi Sensor Field Device|fr|Instrument multicapteur|de|Mehrfachsensor Feldgerät|kt|"
                           "marutisennsa- fwi-rudodebaisu"},
                          {2, "Command #39, EEPROM cntrl, required|fr|Cde 39, EEPROM req|de|Befehl #39, EEPROM "
                              "Steuerung benöt.|kt|komanndo #39, .b.EEPROM .e.konntoro-ru, rikuesuto"},
                          {4, "Protocol bridge dev|fr|Conv protocole|de|Ger.z.Protokollums.|kt|purotokoru buriltuzi "
                              "debaisu"},
                      }});
    v.classFlags({12});
    return v.done();
}
Ref<IHostVariable> VarValidity_flag_assignment(IHostKernel*, IHostComponentModel*, Ref<IHostVariable>& Obj) { return Obj; }

Ref<IHostVariable> VarAttrs_physical_signaling_codes(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                                                     Ref<IHostVariable>& Obj) {
    Var v(Kernel, ComponentModel, Obj);
    // Codes 4 and 5 have no entry, and code 6 reuses the special text instead of sitting at 253.
    // Only code 3 has a second text, and code 2 has no |de| segment.
    v.type(Enumerated{.entries = {
                          {0, "Bell 202 current|fr|Courant Bell 202|de|Bell 202 Strom|kt|.b.Bell 202 .e.dennryuu"},
                          {1, "Bell 202 voltage|fr|Tension Bell 202|de|Bell 202 Spannung|kt|.b.Bell 202 .e.dennatu"},
                          {2, "RS-485|fr|RS 485|kt|.b.RS-485.e."},
                          {3, "RS-232|fr|RS 232|de|RS-232|kt|.b.RS-232.e.",
                           "Standards designation.|fr|Désignation standard.|de|Standard Schnittstelle.|kt|hyouzyunn "
                           "meisyou"},
                          {6, special},
                      }});
    // Class 12, shared by all four tables.
    v.classFlags({12});
    return v.done();
}
Ref<IHostVariable> VarValidity_physical_signaling_codes(IHostKernel*, IHostComponentModel*, Ref<IHostVariable>& Obj) {
    return Obj;
}

// ---- variables with entries of their own ----

Ref<IHostVariable> VarAttrs_transfer_function(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                                              Ref<IHostVariable>& Obj) {
    // Unlike the tables, this variable sets handling before label and class, and help comes
    // fourth. Its entries are its own, not copied.
    Var v(Kernel, ComponentModel, Obj);
    v.readOnly();
    v.label("Xfer fnctn|fr|Fonct tr|de|Uebertr.funkt.|kt|dennsou taipu");
    v.classFlags({4});
    v.help(transferFunctionHelp);
    // Only 0, 1 and 253 are described, with 253 taking the special text. The other common rows 250
    // to 252 are absent.
    v.type(Enumerated{.entries = {
                          {0, "Linear|fr|Linéaire|de|Linear|kt|rinia"},
                          {1, "Sq root|fr|Racine carrée|de|Radiziert|kt|sukuwhea ru-to"},
                          {253, special},
                      }});
    return v.done();
}
Ref<IHostVariable> VarValidity_transfer_function(IHostKernel*, IHostComponentModel*, Ref<IHostVariable>& Obj) {
    return Obj;
}

namespace {
// One object serves both functions below, so the attributes and the validity step set the same
// condition.
const Validity alarmSelectValidity = Validity::always();
}

// This is the only read-write variable in the file, with class 2.
Ref<IHostVariable> VarAttrs_ALARMSELECTCODEDUMMY(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                                                 Ref<IHostVariable>& Obj) {
    Var v(Kernel, ComponentModel, Obj);
    v.validity(alarmSelectValidity);
    v.classFlags({2});
    v.label("|en|ALARM SELECT CODE (dummy)");
    v.readWrite();
    // The rows 250 to 253 are written out in English only instead of taken from commonRows, so
    // they lack the |fr|, |de| and |kt| texts. Code 239 sits between the own rows and them.
    v.type(Enumerated{.entries = {
                          {0, "|en|HIGH"},
                          {1, "|en|LOW"},
                          {239, "|en|HOLD LAST OUTPUT"},
                          {250, "|en|NOT USED"},
                          {251, "|en|NONE"},
                          {252, "|en|UNKNOWN"},
                          {253, "|en|SPECIAL"},
                      }});
    return v.done();
}
Ref<IHostVariable> VarValidity_ALARMSELECTCODEDUMMY(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                                                    Ref<IHostVariable>& Obj) {
    // This is the only VarValidity_ here that does work: it builds a fresh Var on Obj, sets the
    // shared validity again and returns done(). Every other one returns Obj as given.
    return Var(Kernel, ComponentModel, Obj).validity(alarmSelectValidity).done();
}

// ---- variables that copy their entry descriptions from a table ----

Ref<IHostVariable> VarAttrs_physical_signaling_code(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                                                    Ref<IHostVariable>& Obj) {
    Var v(Kernel, ComponentModel, Obj);
    v.help(physicalSignalingCodeHelp);
    v.label("Physicl signl code|fr|Code signal phys|de|Code phys.Sign.|kt|fwizikaru sigunaru ko-do");
    v.readOnly();
    v.classFlags({8});
    // The entries come from physical_signaling_codes through a pair giving a first and last code,
    // so 0 to 2 are offered. Codes 3 and 6 of that table are left out.
    v.type(Enumerated{.entries = copiedEntries("physical_signaling_codes", {{0, 2}})});
    return v.done();
}
Ref<IHostVariable> VarValidity_physical_signaling_code(IHostKernel*, IHostComponentModel*, Ref<IHostVariable>& Obj) {
    return Obj;
}

Ref<IHostVariable> VarAttrs_device_flags(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                                         Ref<IHostVariable>& Obj) {
    Var v(Kernel, ComponentModel, Obj);
    v.help(deviceFlagsHelp);
    v.label("Dev flags|fr|Fanions instrument|de|Gerätekennzeichen|kt|debaisu sirusi");
    v.readOnly();
    v.classFlags({7});
    // Each of the three bits names flag_assignment as the source of its text. 1, 2 and 4 are
    // exactly the values that table defines.
    v.type(BitEnumerated{.bits = {
                             {1, copyOf("flag_assignment"), NoStatusClass},
                             {2, copyOf("flag_assignment"), NoStatusClass},
                             {4, copyOf("flag_assignment"), NoStatusClass},
                         }});
    return v.done();
}
Ref<IHostVariable> VarValidity_device_flags(IHostKernel*, IHostComponentModel*, Ref<IHostVariable>& Obj) { return Obj; }

Ref<IHostVariable> VarAttrs_write_protect(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                                          Ref<IHostVariable>& Obj) {
    Var v(Kernel, ComponentModel, Obj);
    v.help(writeProtectHelp);
    v.label("Write protect|fr|Protect en écrit|de|Schreibgeschützt|kt|kakikomikinnsi");
    v.readOnly();
    v.classFlags({8});
    // The selection is 0 and 1 plus 250 to 253, which is every row write_protect_code builds.
    v.type(Enumerated{.entries = copiedEntries("write_protect_code", {{0, 1}, {250, 253}})});
    return v.done();
}
Ref<IHostVariable> VarValidity_write_protect(IHostKernel*, IHostComponentModel*, Ref<IHostVariable>& Obj) { return Obj; }

Ref<IHostVariable> VarAttrs_private_label_distributor(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                                                      Ref<IHostVariable>& Obj) {
    Var v(Kernel, ComponentModel, Obj);
    v.help(privateLabelDistributorHelp);
    v.label("Distributor|fr|Distributeur|de|Vertreiber|kt|dhisutoribyu-ta-");
    v.readOnly();
    v.classFlags({8});
    // Of the manufacturer table this takes 1 to 74, the single code 100 and the common rows.
    // Manufacturers 75 to 99 and 101 to 113 are not offered, so a device reporting one of those
    // has no description here.
    v.type(Enumerated{.entries = copiedEntries("company_identification_code", {{1, 74}, 100, {250, 253}})});
    return v.done();
}
// Like the other copying variables, this attaches no validity of its own.
Ref<IHostVariable> VarValidity_private_label_distributor(IHostKernel*, IHostComponentModel*, Ref<IHostVariable>& Obj) {
    return Obj;
}

}  // namespace dd
