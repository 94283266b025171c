/*
 * Names each response code once as a constexpr ResponseCode of number, ResponseType and
 * pipe-separated text, English first and then tagged translations, and groups codes into
 * ResponseCodes tables. A command takes either one of these tables or its own list built from the
 * single codes, so a code's number or text is changed in one place.
 */
#pragma once
// The response codes of the 24 commands: each code with its type and text,
// and the code tables that several commands share.
#include "items/commands/command.h"

namespace dd::cmd::rc {

using namespace ResponseType;

// clang-format off
inline constexpr ResponseCode noError{0, Success, "No specific error|fr|Pas d'erreur spécifique|de|Kein spez.Fehler|kt|tokuteino era-ha arimasenn"};
inline constexpr ResponseCode invalidSelection{2, DataEntryError, "Invalid selection|fr|Mauvaise sélection|de|Ungültige Wahl|kt|mukouna senntakudesu"};
inline constexpr ResponseCode tooHigh{3, DataEntryError, "Value was too high|fr|Val trop haute|de|Wert war zu hoch|kt|suutiga takasugimasu"};
inline constexpr ResponseCode tooLow{4, DataEntryError, "Value was too low|fr|Val trop basse|de|Wert w.z.niedrig|kt|suutiga hikusugimasu"};
inline constexpr ResponseCode tooFewBytes{5, MiscError, "Too few data bytes received|fr|Trop peu d'octets reçus|de|Zu wenig Datenbytes empfang|kt|tadasiku tuusinnsaremasenndesita"};
inline constexpr ResponseCode deviceSpecific{6, MiscError, "Field device specific error|fr|Erreur spécifique instrument|de|Feldgeräte-spez.Fehler|kt|fwi-rudodebaisu era-"};
// Shares number 6 with deviceSpecific but is a DataEntryError and carries English text only; no
// table here holds both, so no list repeats 6.
inline constexpr ResponseCode invalidValueSelection{6, DataEntryError, "INVALID VALUE SELECTION"};
inline constexpr ResponseCode writeProtect{7, ModeError, "In write protect mode|fr|En mode protection d'écriture|de|Schreibschutz aktiv|kt|kakikomikinnsi mo-do"};
inline constexpr ResponseCode updateFailed{8, Warning, "Update fail|fr|La mise à jour a échoué|de|Fehlerbehebung|kt|altupude-toni siltupaisimasita"};
// Shares number 8 and type with updateFailed but not the text; command 2 lists updateFailed,
// command 48 this one.
inline constexpr ResponseCode updateInProgress{8, Warning, "Update In progress|fr|Mise à jour en cours|de|Aktualis.in Arbeit|kt|altupude-to ziltukoutyuudesu"};
inline constexpr ResponseCode multidrop{11, ModeError, "In multidrop mode|fr|En mode multipoint|de|Multikommunikat.|kt|marutidoroltupu mo-doni naltuteimasu"};
inline constexpr ResponseCode accessRestricted{16, ModeError, "Access restricted|fr|Accès limité|de|Zugriff eingeschr|kt|siyouseigennsareteimasu"};
// clang-format on

// Tables shared by several commands.
inline const ResponseCodes universalRead{noError, deviceSpecific, accessRestricted};
inline const ResponseCodes universalWrite{noError, tooFewBytes, deviceSpecific, writeProtect, accessRestricted};
inline const ResponseCodes parameterRead{noError, invalidSelection, tooFewBytes, invalidValueSelection};
// The same as parameterRead plus the range codes 3 and 4 and writeProtect.
inline const ResponseCodes parameterWrite{noError,     invalidSelection,      tooHigh,     tooLow,
                                          tooFewBytes, invalidValueSelection, writeProtect};

}  // namespace dd::cmd::rc
