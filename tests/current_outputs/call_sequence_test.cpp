// The exact host calls of ComputeVarAttrs for one current output variable of
// each shape.
#include "outputs.h"

namespace identitytest {
namespace {

using Sequence = IdentityTest;

// An enumeration entry with a constant description, the n-th of the computation.
Lines enumEntry(const std::string& name, int n, int value) {
    // Checks the exact host calls ComputeVarAttrs makes for one variable of each kind: an
    // enumeration with conditional groups, a float whose handling and unit follow the assignment,
    // an enumeration with a conditional entry, plain floats and a fixed enumeration. The helpers
    // build the expected lines, such as validity calls around a rule's reads, numbered reads,
    // action lists and enumeration entries. Reads and action items share one reference counter per
    // computation, so each test passes the next free number on. Tests with entries compare through
    // brief, matching the SetDescription(…) lines enumEntry expects.
    const std::string entry = "EnumEntry#" + std::to_string(n);
    return Lines{"new " + entry, entry + ".SetValue(" + std::to_string(value) + ")", entry + ".SetDescription(…)",
                 entry + ".SetHelp(\"\")"} +
           onType(name, "Type#1", {"SetEnumEntry(" + std::to_string(value) + ", " + entry + ")"});
}

// A new action list of these methods (first to last), added last to first.
Lines actionList(const std::string& name, const std::string& install, const Lines& methods, int firstRef) {
    Lines lines{"new ItemRefList#1"};
    int ref = firstRef;
    // Items are made in reverse: methods {send_CURROUTPADJSEL2, TrimmCurrOutp2} from reference 3
    // give ItemRef#3 for TrimmCurrOutp2 and ItemRef#4 for the send method, each added as it is
    // made.
    for (auto method = methods.rbegin(); method != methods.rend(); ++method, ++ref)
        lines = lines + itemRef(ref, *method, 4) +
                Lines{"ItemRefList#1.Add(ItemRef#" + std::to_string(ref) + ", 1, 0)"};
    return lines + Lines{var(name) + "." + install + "(ItemRefList#1)"};
}

Lines validityCalls(const std::string& name, const Lines& reads, bool valid) {
    // The variable is set valid before the rule reads anything and then set to the rule's outcome,
    // even when that outcome is True again.
    return Lines{var(name) + ".SetValidity(True)"} + reads +
           Lines{var(name) + ".SetValidity(" + (valid ? "True" : "False") + ")"};
}

// The slot codes read from reference first on, with the values the host gives.
Lines slotReads(int first, const std::string& slot2, const std::string& slot3) {
    return read(first, "HWBLOCKTABLEENTRY2", slot2) + read(first + 1, "HWBLOCKTABLEENTRY3", slot3);
}

// The slot codes, then output n's assignment.
Lines fittedAndAssigned(int first, int n, const std::string& slot2, const std::string& slot3,
                        const std::string& assignment) {
    // The numbers first, first + 1 and first + 2 are the references of slot 2, slot 3 and the
    // assignment.
    return slotReads(first, slot2, slot3) + read(first + 2, "CURROUTPASSIGN" + std::to_string(n), assignment);
}

Lines labelled(const std::string& name, const std::string& label) {
    return Lines{var(name) + ".SetLabel(\"" + label + "\")"};
}

TEST_F(Sequence, AssignmentStoresTheUnconditionalEntriesAndTestsEachGroupAtItsPlace) {
    const std::string n = "CURROUTPASSIGN1";
    // Output 1's assignment reads no slot codes, so validity is set True with no reads. The action
    // list takes reference 1, and all seven unconditional entries are stored before any condition
    // is read.
    Lines expected = Lines{var(n) + ".SetValidity(True)"} + classFlags(n, {2}) +
                     labelled(n, "|en|ASSIGN CURRENT|de|ZUORDNUNG STROM|fr|AFFECT.SOR.COUR.|it|ASSEGN. CORRENTE") +
                     handling(n, {1, 0}) + actionList(n, "SetPostEditActions", {"give_update_notice"}, 1) +
                     onType(n, "Type#1", {"SetTypeCode(4)", "SetSize(1)", "SetEnumUpperBound(434)"});
    int entry = 0;
    for (int value : {0, 2, 5, 6, 7, 8, 9}) expected = expected + enumEntry(n, ++entry, value);
    // Every value Empty: each group condition read, none holds.
    const std::string option = "VERSIONINFOPCARDDENSFCT", function = "DENSITYPARADENSFUNCTIONASSIGN",
                      mode = "DENSITYPARAFLEXDENSMODE";
    const Lines targetAndCarrier = {mode, mode, function, function, option};
    Lines reads = Lines{"HMISTATELOCKING"} + targetAndCarrier + targetAndCarrier + Lines{option, function} +
                  targetAndCarrier + targetAndCarrier;
    for (int group = 7; group <= 14; ++group) reads = reads + Lines{option, function};
    reads = reads + Lines{option, function, mode, mode, "VERSIONINFOPCARDBATCHFCT", "VERSIONINFOPCARDADVDIG",
                          "MAINTENANCEACQUSIITIONMODE"};
    int ref = 1;
    // ref starts past the action list's reference 1, so the 46 condition reads use references 2 to
    // 47, each returning Empty.
    for (const auto& name : reads) expected = expected + read(++ref, name, "Empty");
    EXPECT_EQ(brief(recordAttrs(n)), expected);
}

TEST_F(Sequence, ScaleValueOfABatchingOutputIsReadOnlyInPercent) {
    host.setValue("HWBLOCKTABLEENTRY3", code(96));
    host.setValue("CURROUTPASSIGN2", code(52));
    const std::string n = "CURROUTPASSIGNEDVAL20MA2";
    const std::string empty = "Empty", module = "Integer 96", batch = "Integer 52";
    // The slots and assignment are read three times: for validity (references 1 to 3), before the
    // write handling (4 to 6, then 7 rereads the assignment before SetHandling(1, True)), and for
    // the unit (9 to 11). The action list takes reference 8. The unit is first cleared and then
    // set to % for assignment 52.
    const Lines expected =
        validityCalls(n, fittedAndAssigned(1, 2, empty, module, batch), true) + classFlags(n, {2}) +
        labelled(n, "|en|VALUE 20mA|de|WERT 20mA|fr|VALEUR 20mA|it|VALORE 20mA") +
        Lines{var(n) + ".SetHandling(0, False)", var(n) + ".SetHandling(1, False)"} +
        fittedAndAssigned(4, 2, empty, module, batch) + read(7, "CURROUTPASSIGN2", batch) +
        Lines{var(n) + ".SetHandling(1, True)"} + actionList(n, "SetPostEditActions", {"give_update_notice"}, 8) +
        Lines{var(n) + ".SetConstantUnit(\"\")"} + fittedAndAssigned(9, 2, empty, module, batch) +
        Lines{var(n) + ".SetConstantUnit(\"|en|%\")"} + floatType(n, "5.4f", "Double -1e+21", "Double 1e+21");
    EXPECT_EQ(recordAttrs(n), expected);
}

TEST_F(Sequence, MeasuringModeOfOutput2ChecksSymmetryBeforeAnEdit) {
    host.setValue("HWBLOCKTABLEENTRY2", code(96));
    host.setValue("CURROUTPASSIGN2", code(5));
    host.setValue("is_Curr2Symmetry", code(1));
    const std::string n = "CURROUTPMEASURINGMODE2";
    // Entry 0 is stored first. Then is_Curr2Symmetry is read as reference 5 before the symmetry
    // entry 1, and entry 2 follows with no further read.
    const Lines expected =
        validityCalls(n, fittedAndAssigned(1, 2, "Integer 96", "Empty", "Integer 5"), true) +
        classFlags(n, {2}) + labelled(n, "|en|MEASURING MODE|de|MESSMODUS|fr|MODE MESURE|it|MODO MISURA") +
        handling(n, {1, 0}) + actionList(n, "SetPreEditActions", {"IsCurr2Symmetry"}, 4) +
        onType(n, "Type#1", {"SetTypeCode(4)", "SetSize(1)", "SetEnumUpperBound(3)"}) + enumEntry(n, 1, 0) +
        read(5, "is_Curr2Symmetry", "Integer 1") + enumEntry(n, 2, 1) + enumEntry(n, 3, 2);
    EXPECT_EQ(brief(recordAttrs(n)), expected);
}

TEST_F(Sequence, TimeConstantHasItsUnitThenARangeFromADoubleToAnInteger) {
    const std::string n = "CURROUTPTIMECONST1";
    // CURROUTPASSIGN1 reads Empty, so output 1's time constant is invalid, yet every other
    // attribute is still set.
    const Lines expected = validityCalls(n, read(1, "CURROUTPASSIGN1", "Empty"), false) + classFlags(n, {2}) +
                           labelled(n, "|en|TIME CONSTANT|de|ZEITKONSTANTE|fr|CONSTANTE TEMPS|it|COSTANTE TEMPO") +
                           handling(n, {1, 0}) + Lines{var(n) + ".SetConstantUnit(\"|en|s\")"} +
                           floatType(n, "5.2f", "Double 0.01", "Integer 100");
    EXPECT_EQ(recordAttrs(n), expected);
}

TEST_F(Sequence, ActualCurrentIsALiveReadOnlyValue) {
    host.setValue("HWBLOCKTABLEENTRY2", code(96));
    host.setValue("HWBLOCKTABLEENTRY3", code(96));
    host.setValue("CURROUTPASSIGN3", code(0));
    const std::string n = "CURROUTPNOMINALCURR3";
    // Assignment 0 makes the variable invalid although both slots are fitted. The class flags add
    // 9, the handling has only index 1, and no action list is built.
    const Lines expected =
        validityCalls(n, fittedAndAssigned(1, 3, "Integer 96", "Integer 96", "Integer 0"), false) +
        classFlags(n, {2, 9}) + labelled(n, "|en|ACTUAL CURRENT|de|ISTWERT STROM|fr|COURANT NOM.|it|CORRENTENOMIN.") +
        handling(n, {1}) + Lines{var(n) + ".SetConstantUnit(\"|en|mA\")"} +
        floatType(n, "5.2f", "Integer 0", "Double 1e+21");
    EXPECT_EQ(recordAttrs(n), expected);
}

TEST_F(Sequence, AdjustSelectionSendsThenTrims) {
    host.setValue("HWBLOCKTABLEENTRY2", code(68));
    const std::string n = "CURROUTPADJSEL2";
    // Slot 2 at 68 leaves output 2 without a module, so only the two slot codes are read and the
    // action list starts at reference 3.
    const Lines expected =
        validityCalls(n, slotReads(1, "Integer 68", "Empty"), false) +
        classFlags(n, {2}) +
        labelled(n, "|en|CURRENT ADJUST|de|STROMABGLEICH|fr|ADJUST.COURANT|it|REGOLAZ.CORRENTE") + handling(n, {1, 0}) +
        actionList(n, "SetPostEditActions", {"send_CURROUTPADJSEL2", "TrimmCurrOutp2"}, 3) +
        onType(n, "Type#1", {"SetTypeCode(4)", "SetSize(1)", "SetEnumUpperBound(2)"}) + enumEntry(n, 1, 0) +
        enumEntry(n, 2, 1) + enumEntry(n, 3, 2);
    EXPECT_EQ(brief(recordAttrs(n)), expected);
}

TEST_F(Sequence, TerminalNumberOfOutput1IsAlwaysValidAndReadOnly) {
    const std::string n = "CURROUTPTERMINALNO1";
    Lines expected = Lines{var(n) + ".SetValidity(True)"} + classFlags(n, {2}) +
                     labelled(n, "|en|TERMINAL NO.|de|KLEMMENNUMMER|fr|NUMEROS BORNES|it|MORSETTO No.") +
                     handling(n, {1}) + onType(n, "Type#1", {"SetTypeCode(4)", "SetSize(1)", "SetEnumUpperBound(3)"});
    // With no rule and no reads, the variable stays valid, and values 0 to 3 are stored as
    // EnumEntry#1 to EnumEntry#4.
    for (int value = 0; value <= 3; ++value) expected = expected + enumEntry(n, value + 1, value);
    EXPECT_EQ(brief(recordAttrs(n)), expected);
}

}  // namespace
}  // namespace identitytest
