#pragma once
// Texts, conditions and shapes shared by the totalizer, supervision and
// diagnostics variables.
#include "items/identity/gates.h"
#include "items/identity/offers.h"
#include "items/measurement/parameter_form.h"

namespace dd::supervision {

namespace text {
using measurement::text::Off;
using measurement::text::On;
inline constexpr const char* No = "|en|NO|de|NEIN|fr|NON|it|NO";
inline constexpr const char* Yes = "|en|YES|de|JA|fr|OUI|it|SI";
inline constexpr const char* Cancel = "|en|CANCEL|de|ABBRECHEN|fr|ANNULATION|it|ANNULLA";
inline constexpr const char* Start = "|en|START|de|START|fr|DEPART|it|AVVIO";
inline constexpr const char* MassFlow = "|en|MASS FLOW|de|MASSEFLUSS|fr|DEBIT MASSIQUE|it|PORTATA MASSICA";
inline constexpr const char* VolumeFlow = "|en|VOLUME FLOW|de|VOLUMENFLUSS|fr|DEBIT VOLUMIQUE|it|PORTATA VOLUMETR";
inline constexpr const char* CorrectedVolumeFlow =
    "|en|COR. VOLUME FLOW|de|NORMVOLUMENFLUSS|fr|DEBIT VOLUME STD|it|PORTATA VOL.STD.";
}  // namespace text

// The acquisition mode of the advanced diagnostics: 0 off, 1 periodical, 2 single shot.
using offers::AcquisitionMode;

// The device carries the advanced diagnostics.
inline form::Condition advancedDiagnostics() { return gates::optionOn(gates::AdvancedDiagnostics); }

// Service or administrator access: the level compared with 2, then read again
// and compared with 3.
inline form::Condition serviceOrAdministrator() {
    return form::Or({gates::accessIs(gates::Access::Service), gates::accessIs(gates::Access::Administrator)});
}

// A choice that has a method run before each edit (pre-edit list) and the
// update notice after it: validity, class 2, label, read and write, the two
// lists, then the enumeration on the type the variable holds.
Ref<IHostVariable> choiceReadFirst(form::Var v, const measurement::Choice& choice, const char* before);

// The validity procedure of a choice; takes and ignores further arguments.
template <class... Rest>
Ref<IHostVariable> choiceValidity(form::Var v, const measurement::Choice& choice, const Rest&...) {
    return measurement::validityOf(v, choice);
}

}  // namespace dd::supervision
