// Tag, message, descriptor and date, and the device's HART communication
// group. Constant attributes only.
#include "shell/form.h"
#include "shell/procedures.h"

namespace dd {

using namespace form;

namespace {

// Like the other help texts, built from adjacent literals that the compiler joins into one string,
// with |fr|, |de| and |kt| segments following an untagged first segment.
const char* const tagHelp =
    "Tag- Text that is associated with the Field Device installation. This text can be used by the user in any way. "
    "A recommended use is as a unique label to a plant that correlates to a Field Device label: a plant drawing, or "
    "on a Control System. This variable is also used as a type of data link layer address handle."
    "|fr|Référence- Texte associé à l'installation de l'instrument. L'utilisateur peut se servir de ce texte comme il "
    "l'entend. Il est recommandé de l'utiliser comme repère unique, correspondant au repère de l'instrument sur un "
    "plan de l'installation ou dans un système de conduite. Cette variable sert aussi d'adresse de la couche liaison "
    "de données."
    "|de|Messstellenbezeichnung- Text, der der Installation des Feldgerätes zugeordnet ist. Die Verwendung ist frei. "
    "Empfohlen wird eine eindeutige Bezeichnung, die der Kennzeichnung des Feldgerätes in einer Anlagenzeichnung oder "
    "einem Leitsystem entspricht. Diese Variable dient auch als Adresse der Datenübertragungsschicht."
    "|kt|tagu - fwi-rudodebaisuno setitini kannsuru tekisutodesu. konotekisutoha ziyuuni tukaukotogadekimasu. "
    "puranntono zumennya seigyosisutemuno fwi-rudodebaisu raberuto taiousuru yuiitunaraberutosite tukaukotowo "
    "osusumesimasu. konohennsuuha de-tarinnkusouno adoresutositemo tukawaremasu.";

// The descriptor, message and date texts follow the same pattern: a definition, free use by the
// user, and no recommended use.
const char* const descriptorHelp =
    "Descriptor- Text that is associated with the Field Device. This text can be used by the user in any way. There "
    "is no specific recommended use."
    "|fr|Descripteur- Texte associé à l'instrument. L'utilisateur peut se servir de ce texte comme il l'entend. Il n'y "
    "a pas d'utilisation particulière recommandée."
    "|de|Beschreibung- freier Text gespeichert im Feldgerät. Die Verwendung ist frei. Es gibt keine bestimmte "
    "Anwendungsempfehlung."
    "|kt|kizyutu - fwi-rudodebaisuni kannsuru tekisutowo kirokudekimasu. konotekisutoha ziyuuni tukaukotogadekimasu. "
    "tokuni osusumenotukaikataha arimasenn.";

const char* const messageHelp =
    "Message- Text that is associated with the Field Device. This text can be used by the user in any way. There is "
    "no recommended use."
    "|fr|Message- Texte associé à l'instrument. L'utilisateur peut se servir de ce texte comme il l'entend. Il n'y a "
    "pas d'utilisation particulière recommandée."
    "|de|Nachricht- freier Text gespeichert im Feldgerät. Die Verwendung ist frei. Es gibt keine "
    "Anwendungsempfehlung."
    "|kt|meltuse-zi - fwi-rudodebaisuni kannsuru tekisutowo kirokudekimasu. konotekisutoha ziyuuni "
    "tukaukotogadekimasu. koreha supeltukuniha eikyousimasenn.";

// The first segment uses "Gregorian calendar date" to describe the stored value; the Date type set
// in VarAttrs_date has size 3.
const char* const dateHelp =
    "Date- Gregorian calendar date that is stored in the Field Device. This date can be used by the user in any way. "
    "There is no specific recommended use."
    "|fr|Date- Date du calendrier grégorien mémorisée dans l'instrument. L'utilisateur peut se servir de cette date "
    "comme il l'entend. Il n'y a pas d'utilisation particulière recommandée."
    "|de|Datum- im Feldgerät gespeichertes Datum des gregorianischen Kalenders. Die Verwendung ist frei. Es gibt keine "
    "bestimmte Anwendungsempfehlung."
    "|kt|hiduke - fwi-rudodebaisuni kirokusareta seirekino hidukedesu. konohidukeha ziyuuni tukaukotogadekimasu. "
    "tokuni osusumenotukaikataha arimasenn.";

// The entries of COMMHARTPROTOCOL and COMMHARTWRITEPROTECT.
const Entries offOn = {
    {0, "|en|OFF|de|AUS|fr|ARRET|it|INATTIVO"},
    {1, "|en|ON|de|EIN|fr|MARCHE|it|ATTIVO"},
};

// The communication group is always valid.
const Validity commGroupValidity = Validity::always();

}  // namespace

// ---- common-practice items: help, label, class 8, type; validity and handling untouched ----

Ref<IHostVariable> VarAttrs_tag(IHostKernel* Kernel, IHostComponentModel* ComponentModel, Ref<IHostVariable>& Obj) {
    // Each of the four common-practice items builds a Var and sets help, label, class 8 and type,
    // then returns done(). None of them calls validity, readOnly or readWrite.
    Var v(Kernel, ComponentModel, Obj);
    v.help(tagHelp);
    v.label("Tag|fr|Référence|de|Instr.kennzeichen|kt|tagu");
    v.classFlags({8});
    // Within this group the tag is PackedAscii of size 8, the descriptor 16 and the message 32,
    // while the date is a Date of size 3. The same sizes 8 and 16 appear again as plain Ascii in
    // COMMHARTTAGNAME and COMMHARTTAGDESCRIPTION.
    v.type(PackedAscii{.size = 8});
    return v.done();
}
// Returns the variable untouched, leaving its validity as it came in. The descriptor, message and
// date validity functions do the same, unlike the communication group, which applies
// commGroupValidity.
Ref<IHostVariable> VarValidity_tag(IHostKernel*, IHostComponentModel*, Ref<IHostVariable>& Obj) { return Obj; }

Ref<IHostVariable> VarAttrs_descriptor(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                                       Ref<IHostVariable>& Obj) {
    Var v(Kernel, ComponentModel, Obj);
    v.help(descriptorHelp);
    v.label("Descriptor|fr|Descripteur|de|Beschreibung|kt|kizyutu");
    v.classFlags({8});
    // Twice the tag's size; the message below doubles it again to 32.
    v.type(PackedAscii{.size = 16});
    return v.done();
}
Ref<IHostVariable> VarValidity_descriptor(IHostKernel*, IHostComponentModel*, Ref<IHostVariable>& Obj) { return Obj; }

Ref<IHostVariable> VarAttrs_message(IHostKernel* Kernel, IHostComponentModel* ComponentModel, Ref<IHostVariable>& Obj) {
    Var v(Kernel, ComponentModel, Obj);
    v.help(messageHelp);
    v.label("Message|fr|Message|de|Nachricht|kt|meltuse-zi");
    v.classFlags({8});
    v.type(PackedAscii{.size = 32});
    return v.done();
}
Ref<IHostVariable> VarValidity_message(IHostKernel*, IHostComponentModel*, Ref<IHostVariable>& Obj) { return Obj; }

Ref<IHostVariable> VarAttrs_date(IHostKernel* Kernel, IHostComponentModel* ComponentModel, Ref<IHostVariable>& Obj) {
    Var v(Kernel, ComponentModel, Obj);
    v.help(dateHelp);
    v.label("Date|fr|Date|de|Datum|kt|hiduke");
    v.classFlags({8});
    v.type(Date{.size = 3});
    return v.done();
}
Ref<IHostVariable> VarValidity_date(IHostKernel*, IHostComponentModel*, Ref<IHostVariable>& Obj) { return Obj; }

// ---- the HART communication group: validity, class 2, label, handling, type ----

Ref<IHostVariable> VarAttrs_COMMHARTTAGNAME(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                                            Ref<IHostVariable>& Obj) {
    // Each of the seven communication items sets commGroupValidity here and again in its
    // VarValidity function, so both paths give the same answer. Changing that one shared object
    // changes all fourteen calls.
    Var v(Kernel, ComponentModel, Obj);
    v.validity(commGroupValidity);
    v.classFlags({2});
    // The labels in this group start with an explicit |en| segment and carry an |it| translation,
    // whereas the help texts above use an untagged first segment and |kt|.
    v.label("|en|TAG NAME|de|MESSSTELLENBEZNG|fr|NOM REPERE|it|NOME TAG");
    // The tag name, the tag description and the bus address are the only read-write items in the
    // group; the protocol, write protect, manufacturer id and device id are read-only.
    v.readWrite();
    // Plain Ascii of size 8, where the common-practice tag uses PackedAscii of the same size.
    v.type(Ascii{.size = 8});
    return v.done();
}
Ref<IHostVariable> VarValidity_COMMHARTTAGNAME(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                                               Ref<IHostVariable>& Obj) {
    // Builds a fresh Var on the same object, sets only the validity and returns it, leaving the
    // attributes set by VarAttrs_COMMHARTTAGNAME as they are.
    return Var(Kernel, ComponentModel, Obj).validity(commGroupValidity).done();
}

Ref<IHostVariable> VarAttrs_COMMHARTTAGDESCRIPTION(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                                                   Ref<IHostVariable>& Obj) {
    Var v(Kernel, ComponentModel, Obj);
    v.validity(commGroupValidity);
    v.classFlags({2});
    v.label("|en|TAG DESCRIPTION|de|MESSST.BESCHREIB|fr|DESCRIPTION REP.|it|DESCRIZIONE TAG");
    v.readWrite();
    // Size 16, matching both the common-practice descriptor and the two id items below.
    v.type(Ascii{.size = 16});
    return v.done();
}
Ref<IHostVariable> VarValidity_COMMHARTTAGDESCRIPTION(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                                                      Ref<IHostVariable>& Obj) {
    // Applies the same shared always-valid validity as every other item in the group.
    return Var(Kernel, ComponentModel, Obj).validity(commGroupValidity).done();
}

// A floating-point variable although it holds an address.
Ref<IHostVariable> VarAttrs_COMMHARTBUSADDRESS(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                                               Ref<IHostVariable>& Obj) {
    Var v(Kernel, ComponentModel, Obj);
    v.validity(commGroupValidity);
    v.classFlags({2});
    v.label("|en|FIELDBUS ADDRESS|de|BUS-ADRESSE|fr|ADRESSE BUS|it|INDIRIZZO BUS");
    v.readWrite();
    v.unit("|en|");
    // The format has width 5 and no decimals, so an address of 15 prints as three spaces followed
    // by 15. The limits are given as 16-bit integers, bounding the value to 0 through 15.
    v.type(Float{.format = "5.0f", .min = I16(0), .max = I16(15)});
    return v.done();
}
Ref<IHostVariable> VarValidity_COMMHARTBUSADDRESS(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                                                  Ref<IHostVariable>& Obj) {
    // Repeats the group validity, just as its attributes function does above.
    return Var(Kernel, ComponentModel, Obj).validity(commGroupValidity).done();
}

Ref<IHostVariable> VarAttrs_COMMHARTPROTOCOL(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                                             Ref<IHostVariable>& Obj) {
    Var v(Kernel, ComponentModel, Obj);
    v.validity(commGroupValidity);
    v.classFlags({2});
    v.label("|en|HART PROTOCOL|de|HART PROTOKOLL|fr|HART PROTOCOL|it|PROTOCOLLO HART");
    v.readOnly();
    // Shares offOn with COMMHARTWRITEPROTECT: 0 is OFF and 1 is ON. Since both are read-only, the
    // table only labels the value read back.
    v.type(Enumerated{.entries = offOn});
    return v.done();
}
Ref<IHostVariable> VarValidity_COMMHARTPROTOCOL(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                                                Ref<IHostVariable>& Obj) {
    // Applies the same validity as its attributes function.
    return Var(Kernel, ComponentModel, Obj).validity(commGroupValidity).done();
}

Ref<IHostVariable> VarAttrs_COMMHARTWRITEPROTECT(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                                                 Ref<IHostVariable>& Obj) {
    Var v(Kernel, ComponentModel, Obj);
    v.validity(commGroupValidity);
    v.classFlags({2});
    v.label("|en|WRITE PROTECT|de|SCHREIBSCHUTZ|fr|PROTEG.EN ECRIT|it|PROTEZ.SCRITTURA");
    v.readOnly();
    // The same two-entry table as the protocol item, so an edit to offOn changes both.
    v.type(Enumerated{.entries = offOn});
    return v.done();
}
Ref<IHostVariable> VarValidity_COMMHARTWRITEPROTECT(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                                                    Ref<IHostVariable>& Obj) {
    // Applies the same validity as its attributes function.
    return Var(Kernel, ComponentModel, Obj).validity(commGroupValidity).done();
}

Ref<IHostVariable> VarAttrs_COMMHARTMANUFACTID(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                                               Ref<IHostVariable>& Obj) {
    Var v(Kernel, ComponentModel, Obj);
    v.validity(commGroupValidity);
    v.classFlags({2});
    v.label("|en|MANUFACT ID|de|HERSTELLER ID|fr|MANUFACT ID|it|IDENT.COSTRUT.");
    v.readOnly();
    // A read-only Ascii string of size 16, typed exactly like COMMHARTDEVICEID below.
    v.type(Ascii{.size = 16});
    return v.done();
}
Ref<IHostVariable> VarValidity_COMMHARTMANUFACTID(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                                                  Ref<IHostVariable>& Obj) {
    // Applies the same validity as its attributes function.
    return Var(Kernel, ComponentModel, Obj).validity(commGroupValidity).done();
}

Ref<IHostVariable> VarAttrs_COMMHARTDEVICEID(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                                             Ref<IHostVariable>& Obj) {
    Var v(Kernel, ComponentModel, Obj);
    v.validity(commGroupValidity);
    v.classFlags({2});
    v.label("|en|DEVICE ID|de|GERÄTE ID|fr|IDENT. APPAREIL|it|IDENTIF.APPAREC.");
    v.readOnly();
    // The last item of the group, built with the same seven-step sequence as the manufacturer id.
    v.type(Ascii{.size = 16});
    return v.done();
}
Ref<IHostVariable> VarValidity_COMMHARTDEVICEID(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                                                Ref<IHostVariable>& Obj) {
    // Applies the same validity as its attributes function.
    return Var(Kernel, ComponentModel, Obj).validity(commGroupValidity).done();
}

}  // namespace dd
