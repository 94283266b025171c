// The two status bytes of every HART reply: response code, communication
// status and field device status.
#include "shell/form.h"
#include "shell/procedures.h"

namespace dd {

using namespace form;

namespace {

using namespace BitStatusClass;
using OutputStatusKind::AnalogOutput;
using OutputStatusKind::DynamicVariable;

// Each of the three help texts is one pointer built from adjacent string literals, which the
// compiler joins into a single string. The translations follow the first segment, each starting
// with its own |fr|, |de| or |kt| marker and with no separator in between. Because the pieces are
// joined as they stand, a literal that breaks mid-sentence must carry its own trailing space, as
// these do.
const char* const responseCodeHelp =
    "Command Specific Response Code- Data that is returned in the Field Device response, that indicates the relative "
    "success of the Command sent in the Host request. This information may relate to the Data of the Host request or "
    "to the command itself."
    "|fr|Code de réponse propre à la commande- Information contenue dans la réponse de l'instrument indiquant le "
    "succès relatif de la commande contenue dans la requête de l'hôte. Cette information peut se rapporter aux "
    "données de la requête de l'hôte ou à la commande elle-même."
    "|de|Befehlspezifischer Antwortcode- Daten, die in der Antwort des Feldgerätes enthalten sind. Dies zeigt den "
    "Erfolg der vom Abfragemedium gestellten Anforderung. Die Daten können sich auf die Anforderung beziehen, oder auf "
    "den Befehl selbst.";

// Unlike responseCodeHelp, this text and deviceStatusHelp also carry a |kt| segment after the
// German one.
const char* const commStatusHelp =
    "Communications Error Summary- The Field Device has detected the following error condition while attempting to "
    "receive the Host request. Therefore the Command was not accepted, and the Host request caused no change to occur "
    "in the Field Device."
    "|fr|Compte rendu d'erreur de communication- L'instrument a détecté l'erreur suivante en tentant de recevoir la "
    "requête de l'hôte. La commande n'a donc pas été prise en compte et la requête de l'hôte n'a eu aucun effet sur "
    "l'instrument."
    "|de|Summe Kommunikationsfehler- Das Feldgerät hat die folgenden Fehlerzustände festgestellt während des Versuchs "
    "die Anforderungen vom Abfragemedium zu empfangen. Deshalb wurden die Befehle nicht durchgeführt und die Daten im "
    "Feldgerät blieben unverändert."
    "|kt|tuusinn era- naiyou - hosutonoyoukyuunitaisi fwi-rudodebaisuga tuginoyouna zyoutainotoki era-ninarimasu. "
    "komanndowo uketorenaitoki, hosutono youkyuunitasi fwi-rudodebaisuga hennkoudekinairibaaai.";

// The four areas after the colon are separated by slashes, and the French and German segments keep
// the same slash-separated order.
const char* const deviceStatusHelp =
    "Field Device Status- Data indicating that the Field Device has detected condition(s) in the Field Device relating "
    "to: its hardware / the validity of a variable / its operating status / an internal process."
    "|fr|Etat d'instrument- Données indiquant que l'instrument a détecté, à son niveau, une ou plusieurs conditions "
    "relatives à son module électronique / à la validité d'une variable / à son état de fonctionnement / à un "
    "processus interne."
    "|de|Status Feldgerät- Daten die anzeigen, daß das Feldgerät Zustandsveränderungen festgestellt hat in Verbindung "
    "mit: seinen Bauteilen /die Zulässigkeit von Variablen /seiner Arbeitsweise /ein interner Prozeß."
    "|kt|fwi-rudodebaisu sute-tasu - fwi-rudodebaisuno ha-dowhea / bariaburuno zyoutai / opere-thinngu sute-tasu / "
    "naibusyorinitaisite kennsyutusareta konndhisyonnwo hyouzisimasu.";

// A communication error: hardware and correctable, no output status.
const StatusClass commError{{Hardware, Correctable}};

// Each entry pairs a single-bit mask with its text and a status class. Only the masks 2, 8, 16, 32
// and 64 are listed, so bits 1, 4 and 128 of this byte get no text from this table. All five share
// commError, so editing that one object changes the class of every entry here.
const BitEntries commStatusBits = {
    {2, "Buffer overflow|fr|Débordement tampon|de|Pufferüberlauf|kt|baltufwa- o-ba-huro-", commError},
    {8, "Longitudinal parity error|fr|Erreur parité longitudinale|de|Längsparitätsfehler", commError},
    {16, "Framing error|fr|Erreur trame|de|Formfehler|kt|hure-mu era-", commError},
    {32, "Overrun error|fr|Erreur cadence|de|Ueberlauffehler|kt|o-ba-rann era-", commError},
    {64, "Vertical parity error|fr|Erreur parité verticale|de|Vertikalparitätsfehl", commError},
};

// All eight masks, 1 through 128, have an entry. The first part of StatusClass lists classes, and
// the optional second part lists output statuses as a kind and two flags. Bits 1 and 2 use
// DynamicVariable with false then true, bit 4 uses AnalogOutput with the same pair, and bit 8 uses
// AnalogOutput with the pair reversed. Bits 16 and 128 share MoreStatusAvailable, and only bit 64
// adds IgnoreInTemporaryMaster to Misc.
const BitEntries deviceStatusBits = {
    {1,
     "Process applied to the primary variable is outside the operating limits of the field device"
     "|fr|Variable primaire hors limites"
     "|de|Prozeß der Hauptvariablen ist außerhalb des Arbeitsbereiches des Feldgeräts"
     "|kt|purosesuno itizinyuuryokuga fwi-rudodebaisuno opere-thinngurimiltutowo koeteimasu",
     StatusClass{{}, {{DynamicVariable, false, true}}}},
    {2,
     "Process applied to the non-primary variable is outside the operating limits of the field device"
     "|fr|Variable non primaire hors lim."
     "|de|Prozeß der Nebenvariablen ist außerhalb des Arbeitsbereiches des Feldgeräts"
     "|kt|purosesuno itiziigainonyuuryokuga fwi-rudodebaisuno opere-thinngurimiltutowo koeteimasu",
     StatusClass{{}, {{DynamicVariable, false, true}}}},
    {4,
     "Analog output 1 and its digital representation are outside the operating range limits, and not responding to "
     "input"
     "|fr|Var prim & sortie analog 1 sat"
     "|de|Analogausgang 1 und der digitale Wert sind außerhalb Meßbereich, keine Reaktion auf Eingangswert"
     "|kt|anarogusyuturyoku1to dezitaruhyouziga opere-thinngurennzirimiltutowo koeteimasu, nyuuryokuni "
     "outousimasenn",
     StatusClass{{}, {{AnalogOutput, false, true}}}},
    {8,
     "Analog output 1 and its digital representation are in fixed mode, and not responsive to input changes"
     "|fr|Var prim & sortie analog 1 const"
     "|de|Analogausgang 1 und der digitale Wert sind auf Festwert, keine Uebereinstimmung mit Eingangswert"
     "|kt|anarogusyuturyoku1to dezitaruhyouziga koteimo-doni naltuteimasu, nyuuryokuga hennkasitemo outousimasenn",
     StatusClass{{}, {{AnalogOutput, true, false}}}},
    {16,
     "Field device has more status available"
     "|fr|Il y a d'autres infos d'état"
     "|de|Feldgerät hat mehr Statusinformationen"
     "|kt|fwi-rudodebaisuniha madasute-tasuga nokoltuteimasu",
     StatusClass{{MoreStatusAvailable}}},
    {32,
     "A reset or self test of the field device has occurred, or power has been removed and reapplied"
     "|fr|Démarrage initial"
     "|de|Feldgerät Kaltstart oder Selbsttest erfolgt, bzw.Energiezufuhr war unterbrochen"
     "|kt|fwi-rudodebaisuwo riseltutomataha seruhutesutosuruka, denngennwo irenaositekudasai",
     StatusClass{{Misc}}},
    {64,
     "A modification has been made to the configuration of the field device"
     "|fr|La configuration a changé"
     "|de|Feldgerät Konfiguration wurde verändert",
     StatusClass{{Misc, IgnoreInTemporaryMaster}}},
    {128,
     "Field device has malfunctioned due to a hardware error or failure"
     "|fr|Mauvais fonctionnement instr."
     "|de|Fehlfunktion Feldgerät: Gerätefehler oder Ausfall"
     "|kt|fwi-rudodebaisuha ha-dowheaera- mataha kosyounotame seizyounidousasimasenn",
     StatusClass{{MoreStatusAvailable}}},
};

}  // namespace

// No label, no handling.
Ref<IHostVariable> VarAttrs_response_code(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                                          Ref<IHostVariable>& Obj) {
    // Var wraps the kernel, the component model and the incoming variable; each setter below fills
    // one attribute on it, and done() hands the finished variable back as the result.
    Var v(Kernel, ComponentModel, Obj);
    v.help(responseCodeHelp);
    // The class flags are passed as bare numbers; comm_status and device_status use the same 7 and
    // 10 and add 9.
    v.classFlags({7, 10});
    // The table names only code 0, so any nonzero response code has no entry text from this list.
    v.type(Enumerated{.entries = {{0, "Success|fr|Succès|de|Erfolg|kt|seikou"}}});
    return v.done();
}
// Returns the variable exactly as it was passed in, so no validity is set for it here; the
// validity functions of comm_status and device_status do the same.
Ref<IHostVariable> VarValidity_response_code(IHostKernel*, IHostComponentModel*, Ref<IHostVariable>& Obj) { return Obj; }

// No label, no handling.
Ref<IHostVariable> VarAttrs_comm_status(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                                        Ref<IHostVariable>& Obj) {
    Var v(Kernel, ComponentModel, Obj);
    v.help(commStatusHelp);
    v.classFlags({7, 9, 10});
    // commStatusBits above is the only place this variable's masks and their classes are listed.
    v.type(BitEnumerated{.bits = commStatusBits});
    return v.done();
}
Ref<IHostVariable> VarValidity_comm_status(IHostKernel*, IHostComponentModel*, Ref<IHostVariable>& Obj) { return Obj; }

// The only one of the three items here that sets a label, is marked read-only and names a
// post-read action.
Ref<IHostVariable> VarAttrs_device_status(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                                          Ref<IHostVariable>& Obj) {
    Var v(Kernel, ComponentModel, Obj);
    v.label("Device status|de|Gerätestatus");
    // The help text is the same three-language-plus-|kt| string as the other two, while the label
    // carries only an untagged English segment and a |de| one.
    v.help(deviceStatusHelp);
    v.readOnly();
    v.classFlags({7, 9, 10});
    v.type(BitEnumerated{.bits = deviceStatusBits});
    // The post-read actions are given as a list of names; here it holds the single name
    // header_status_update.
    v.postReadActions({"header_status_update"});
    return v.done();
}
// Like the other two validity functions, it hands the variable back unchanged.
Ref<IHostVariable> VarValidity_device_status(IHostKernel*, IHostComponentModel*, Ref<IHostVariable>& Obj) { return Obj; }

}  // namespace dd
