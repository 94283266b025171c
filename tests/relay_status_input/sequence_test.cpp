// The exact host calls of ComputeVarAttrs for one variable of each shape of
// the relay outputs and the status input.
#include "fixture.h"

namespace identitytest {
namespace {

using Sequence = Subsystem;

// Name of the post-edit action both switching-point tests expect actionList to record, at
// reference 7 when relay 2 is absent and at 11 when it is fitted.
const std::string Notice = "give_update_notice";

// The reads of relay 2's slot gate, references first to first + 5.
Lines relay2Gate(int first, const std::string& slot2, const std::string& slot3, const std::string& slot4) {
    // Slots are read in the order 2, 3, 3, 4, 2, 4, each with the value given for it, so slot3
    // appears at first + 1 and first + 2; relay2Gate(8, ...) covers references 8 to 13.
    return read(first, "HWBLOCKTABLEENTRY2", slot2) + read(first + 1, "HWBLOCKTABLEENTRY3", slot3) +
           read(first + 2, "HWBLOCKTABLEENTRY3", slot3) + read(first + 3, "HWBLOCKTABLEENTRY4", slot4) +
           read(first + 4, "HWBLOCKTABLEENTRY2", slot2) + read(first + 5, "HWBLOCKTABLEENTRY4", slot4);
}

// Slot 3 holds 72 but slots 2 and 4 are empty, so the gate fails: validity drops to False, the
// assignment 7 is never read, and the unit pass repeats all six gate reads.
TEST_F(Sequence, ASwitchingPointOfAnAbsentRelayReadsTheGateTwiceAndSetsTheEmptyUnitTwice) {
    const std::string n = "STATERELOUTPVALON2";
    set("HWBLOCKTABLEENTRY3", 72);
    set("STATERELOUTPASSIGN2", 7);
    // References run on from one block to the next: gate 1 to 6, the action list at 7, the second
    // gate 8 to 13, with the empty unit set both before and after that second gate.
    Lines expected =
        Lines{var(n) + ".SetValidity(True)"} + relay2Gate(1, "Empty", "Integer 72", "Empty") +
        Lines{var(n) + ".SetValidity(False)"} + classFlags(n, {2}) +
        Lines{var(n) + ".SetLabel(\"|en|ON-VALUE|de|EINSCHALTPUNKT|fr|POINT ENCLENCH|it|VALORE ECCITAZ.\")"} +
        handling(n, {1, 0}) + actionList(n, 1, 7, Notice, "SetPostEditActions") +
        Lines{var(n) + ".SetConstantUnit(\"\")"} + relay2Gate(8, "Empty", "Integer 72", "Empty") +
        Lines{var(n) + ".SetConstantUnit(\"\")"} + floatType(n, "5.4f", "Double -1e+21", "Double 1e+21");
    // The whole recorded list is compared, so an extra, missing or reordered host call fails the
    // test.
    EXPECT_EQ(recordAttrs(n), expected);
}

// With 72 in slots 2 and 4 the gate passes, so each pass is followed by assignment reads: four at
// 7 to 10 for validity, then at 18 one read plus the density at 19 for the unit, where 16 and 4
// give |en|lb/Scf.
TEST_F(Sequence, ASwitchingPointOfAFittedRelayReadsItsAssignmentOnceForTheUnit) {
    const std::string n = "STATERELOUTPVALOFF2";
    set("HWBLOCKTABLEENTRY2", 72);
    set("HWBLOCKTABLEENTRY4", 72);
    set("STATERELOUTPASSIGN2", 16);
    set("SYSUNITSTDDENSITY", 4);
    const std::string assignment = "STATERELOUTPASSIGN2", value = "Integer 16";
    Lines expected =
        Lines{var(n) + ".SetValidity(True)"} + relay2Gate(1, "Integer 72", "Empty", "Integer 72") +
        reads(7, 4, assignment, value) + Lines{var(n) + ".SetValidity(True)"} + classFlags(n, {2}) +
        Lines{var(n) + ".SetLabel(\"|en|OFF-VALUE|de|AUSSCHALTPUNKT|fr|POINT DECLENCH|it|VALORE DISECCIT.\")"} +
        handling(n, {1, 0}) + actionList(n, 1, 11, Notice, "SetPostEditActions") +
        Lines{var(n) + ".SetConstantUnit(\"\")"} + relay2Gate(12, "Integer 72", "Empty", "Integer 72") +
        read(18, assignment, value) + read(19, "SYSUNITSTDDENSITY", "Integer 4") +
        Lines{var(n) + ".SetConstantUnit(\"|en|lb/Scf\")"} + floatType(n, "5.4f", "Double -1e+21", "Double 1e+21");
    EXPECT_EQ(recordAttrs(n), expected);
}

// Relay 1 reads each slot entry once, not in relay 2's pattern, then the assignment four times; a
// fitted slot 3 keeps it valid, and it gets no action list, a 5.2f format and an Integer range 0
// to 100.
TEST_F(Sequence, ATimeConstantHasItsUnitFormatAndIntegerRange) {
    const std::string n = "STATERELOUTPTIMECONST1", assignment = "STATERELOUTPASSIGN1";
    set("HWBLOCKTABLEENTRY3", 72);
    set(assignment, 6);
    Lines expected =
        Lines{var(n) + ".SetValidity(True)"} + read(1, "HWBLOCKTABLEENTRY2", "Empty") +
        read(2, "HWBLOCKTABLEENTRY3", "Integer 72") + read(3, "HWBLOCKTABLEENTRY4", "Empty") +
        reads(4, 4, assignment, "Integer 6") + Lines{var(n) + ".SetValidity(True)"} + classFlags(n, {2}) +
        Lines{var(n) + ".SetLabel(\"|en|TIME CONSTANT|de|ZEITKONSTANTE|fr|CONSTANTE TEMPS|it|COSTANTE TEMPO\")"} +
        handling(n, {1, 0}) + Lines{var(n) + ".SetConstantUnit(\"|en|s\")"} +
        floatType(n, "5.2f", "Integer 0", "Integer 100");
    EXPECT_EQ(recordAttrs(n), expected);
}

// IsRel1Symmetry is listed as pre-edit action at reference 8, and is_Rel1Symmetry is read at 9
// only after entry 0 (STANDARD) is added and before entry 1 (SYMMETRY).
TEST_F(Sequence, TheMeasuringModeNamesItsPreEditMethodThenReadsTheFlagAfterEntryZero) {
    const std::string n = "STATERELOUTPMEASURINGMODE1", assignment = "STATERELOUTPASSIGN1";
    set("HWBLOCKTABLEENTRY2", 72);
    set(assignment, 7);
    set("is_Rel1Symmetry", 1);
    Lines expected = Lines{var(n) + ".SetValidity(True)"} + read(1, "HWBLOCKTABLEENTRY2", "Integer 72") +
                     read(2, "HWBLOCKTABLEENTRY3", "Empty") + read(3, "HWBLOCKTABLEENTRY4", "Empty") +
                     reads(4, 4, assignment, "Integer 7") + Lines{var(n) + ".SetValidity(True)"} + classFlags(n, {2}) +
                     Lines{var(n) + ".SetLabel(\"|en|MEASURING MODE|de|MESSMODUS|fr|MODE MESURE|it|MODO MISURA\")"} +
                     handling(n, {1, 0}) + actionList(n, 1, 8, "IsRel1Symmetry", "SetPreEditActions") +
                     onType(n, "Type#1", {"SetTypeCode(4)", "SetSize(1)", "SetEnumUpperBound(1)"}) +
                     enumEntry(n, 1, 0, "|en|STANDARD|de|STANDARD|fr|STANDARD|it|STANDARD") +
                     read(9, "is_Rel1Symmetry", "Integer 1") +
                     enumEntry(n, 2, 1, "|en|SYMMETRY|de|SYMMETRIE|fr|SYMETRIQUE|it|SIMMETRICO");
    EXPECT_EQ(recordAttrs(n), expected);
}

// Only slot 4 is read here: with 76 in it, the assignment and simulation are each read once and
// the value stays valid.
TEST_F(Sequence, TheSimulatedStatusInputLevelReadsSlotAssignmentAndSimulation) {
    const std::string n = "STATEINPSIMVAL";
    set("HWBLOCKTABLEENTRY4", 76);
    set("STATEINPASSIGN", 4);
    set("STATEINPSIM", 1);
    Lines expected =
        Lines{var(n) + ".SetValidity(True)"} + read(1, "HWBLOCKTABLEENTRY4", "Integer 76") +
        read(2, "STATEINPASSIGN", "Integer 4") + read(3, "STATEINPSIM", "Integer 1") +
        Lines{var(n) + ".SetValidity(True)"} + classFlags(n, {2}) +
        Lines{var(n) +
              ".SetLabel(\"|en|VAL.SIM.STAT.IN|de|WERT SIM.ST.EING|fr|VAL.SIM ENT.ETAT|it|SIMUL.INGR.STATO\")"} +
        handling(n, {1, 0}) + onType(n, "Type#1", {"SetTypeCode(4)", "SetSize(1)", "SetEnumUpperBound(1)"}) +
        enumEntry(n, 1, 0, "|en|LOW|de|TIEF|fr|BAS|it|ATTIVO BASSO") +
        enumEntry(n, 2, 1, "|en|HIGH|de|HOCH|fr|HAUT|it|ATTIVO ALTO");
    EXPECT_EQ(recordAttrs(n), expected);
}

// Nothing is set, so slot 4 reads Empty and validity turns False after that single read; class
// flags 2 and 9 and handling 1 without 0 set it apart from the others here.
TEST_F(Sequence, TheStatusInputsPresentStateIsADynamicValueReadOnly) {
    const std::string n = "STATEINPNOMINALSTATE";
    Lines expected =
        Lines{var(n) + ".SetValidity(True)"} + read(1, "HWBLOCKTABLEENTRY4", "Empty") +
        Lines{var(n) + ".SetValidity(False)"} + classFlags(n, {2, 9}) +
        Lines{var(n) + ".SetLabel(\"|en|ACT. STATUS IN|de|ISTZ.STATUSEING.|fr|ETAT ENTREE AUX.|it|COND.INGR.STATO\")"} +
        handling(n, {1}) + onType(n, "Type#1", {"SetTypeCode(4)", "SetSize(1)", "SetEnumUpperBound(1)"}) +
        enumEntry(n, 1, 0, "|en|LOW|de|TIEF|fr|BAS|it|ATTIVO BASSO") +
        enumEntry(n, 2, 1, "|en|HIGH|de|HOCH|fr|HAUT|it|ATTIVO ALTO");
    EXPECT_EQ(recordAttrs(n), expected);
}

}  // namespace
}  // namespace identitytest
