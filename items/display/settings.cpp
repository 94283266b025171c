// The settings of the local display that belong to no line: language,
// damping, contrast, display test, the access level the device grants, and
// the access and private codes. Valid on every device; read nothing.
#include "items/measurement/parameter_form.h"
#include "items/relay_status_input/lists.h"

namespace dd {

using namespace form;
using measurement::Choice;
using measurement::Handling;
using measurement::Value;

namespace {

const Validity always = Validity::always();

// A value from min to 100, shown without decimals.
Value upTo100(const char* label, const char* unit, int16_t min) {
    return {
        .validity = always, .label = label, .unit = unit, .type = {.format = "3.0f", .min = I16(min), .max = I16(100)}};
}

const Choice language{.validity = always,
                      .label = "|en|LANGUAGE|de|SPRACHE|fr|LANGUE|it|LINGUA",
                      .entries = {{0, "|en|ENGLISH"},
                                  {1, "|en|DEUTSCH"},
                                  {2, "|en|FRANCAIS"},
                                  {3, "|en|ESPANOL"},
                                  {4, "|en|ITALIANO"},
                                  {5, "|en|NEDERLANDS"},
                                  {6, "|en|DANSK"},
                                  {7, "|en|NORSK"},
                                  {8, "|en|SVENSKA"},
                                  {9, "|en|SUOMI"},
                                  {10, "|en|BAHASA INDONESIA"},
                                  {11, "|en|JAPANESE"}}};

const Value damping =
    upTo100("|en|DISPLAY DAMPING|de|DÄMPFUNG ANZEIGE|fr|AMORTISS.AFFICH.|it|SMORZAM. DISPLAY", "|en|s", 0);
const Value contrast = upTo100("|en|CONTRAST LCD|de|KONTRAST LCD|fr|CONTRASTE LCD|it|CONTRASTO LCD", "|en|%", 10);

const Choice displayTest{.validity = always,
                         .label = "|en|TEST DISPLAY|de|TEST ANZEIGE|fr|TEST AFFICHEUR|it|TEST DISPLAY",
                         .entries = lists::offOn()};

// Read only: the device decides the level from the codes it receives.
const Choice accessLevel{.validity = always,
                         .label = "|en|STATUS ACCESS|de|ZUSTAND ZUGRIFF|fr|ACCES ETAT FONCT|it|STATO ACCESSO",
                         .entries = {{0, "|en|LOCKED|de|VERRIEGELT|fr|VERROUILLE|it|BLOCCATO"},
                                     {1, "|en|ACCESS CUSTOMER|de|ZUGRIFF KUNDE|fr|ACCES UTILISAT.|it|ACCESSO UTENTE"},
                                     {2, "|en|ACCESS SERVICE|de|ZUGRIFF SERVICE|fr|ACCES SERVICE|it|ACCESSO SERVICE"},
                                     {3, "|en|ACCESS ADMINISTR"}},
                         .handling = Handling::ReadOnly,
                         .updateNotice = false};

// The groups of a code up to its action lists: always valid, a device
// parameter read and written, a number without unit.
Var& code(Var& v, const char* label) {
    return v.validity(always).classFlags({2}).label(label).readWrite().unit("|en|");
}

// A code's type: four digits, from 0 up to max.
Float codeType(Bound max) { return Float{.format = "4.0f", .min = I16(0), .max = max}; }

}  // namespace

DD_PARAMETER(HMILANGUAGE, language)
DD_PARAMETER(HMIDAMPING, damping)
DD_PARAMETER(HMILCDCONTRAST, contrast)
DD_PARAMETER(HMITST, displayTest)
DD_PARAMETER(HMISTATELOCKING, accessLevel)

// After an edit the code goes to the device, which answers with the access
// level it now grants; then the code is read back.
Ref<IHostVariable> VarAttrs_HMIACCESSCODE(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                                          Ref<IHostVariable>& Obj) {
    Var v(Kernel, ComponentModel, Obj);
    code(v, "|en|ACCESS CODE|de|CODE EINGABE|fr|ENTREE CODE|it|CODICE ACCESSO");
    v.postEditActions({"send_HMIACCESSCODE", "rd_HMISTATELOCKING", "rd_HMIACCESSCODE"});
    v.type(codeType(I16(9999)));
    return v.done();
}

Ref<IHostVariable> VarValidity_HMIACCESSCODE(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                                             Ref<IHostVariable>& Obj) {
    return measurement::alwaysValid(Var(Kernel, ComponentModel, Obj));
}

// The host's copy of the private code returns to 0 after every read and write.
Ref<IHostVariable> VarAttrs_HMIPRIVATECODE(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                                           Ref<IHostVariable>& Obj) {
    Var v(Kernel, ComponentModel, Obj);
    code(v, "|en|DEF.PRIVATE CODE|de|KUNDENCODE|fr|CODE UTILISATEUR|it|CODICE PRIVATO");
    v.postReadActions({"SetFloatValToZero"});
    v.postEditActions({measurement::UpdateNotice});
    v.postWriteActions({"SetFloatValToZero"});
    v.type(codeType(F64(1e21)));
    return v.done();
}

Ref<IHostVariable> VarValidity_HMIPRIVATECODE(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                                              Ref<IHostVariable>& Obj) {
    return measurement::alwaysValid(Var(Kernel, ComponentModel, Obj));
}

}  // namespace dd
