// The exact host calls of one variable of each shape, and the symmetry entry
// of the measuring modes, offered by the flag of the output's own method.
#include "outputs.h"

namespace outputstest {
namespace {

using Sequence = Outputs;

// Slot variable names exactly as they appear in the recorded read lines.
const std::string Slot2 = "HWBLOCKTABLEENTRY2", Slot3 = "HWBLOCKTABLEENTRY3";

// A list of one method, installed with install.
Lines actions(const std::string& name, int ref, const std::string& method, const std::string& install) {
    // Expected lines for a method list: the list is created, the method's ItemRef numbered ref is
    // added, and the list is installed on the variable. Its ref continues the numbering of the
    // validity reads, so after four reads it is 5.
    return Lines{"new ItemRefList#1"} + itemRef(ref, method, 4) +
           Lines{"ItemRefList#1.Add(ItemRef#" + std::to_string(ref) + ", 1, 0)",
                 var(name) + "." + install + "(ItemRefList#1)"};
}

// The validity group: true, the reads (name and value shown) in order, the result.
Lines validityGroup(const std::string& name, const std::vector<std::pair<std::string, std::string>>& reads,
                    bool result) {
    // Validity is first set True, then come the reads, then the final result; a failed validity
    // still ends with SetValidity(False) rather than skipping the line.
    Lines lines{var(name) + ".SetValidity(True)"};
    int ref = 0;
    // Read refs start at 1, so with four reads the next reference numbers are 5 for the action and
    // 6 onward for later reads, matching the literals in the tests.
    for (const auto& [variable, value] : reads) lines = lines + read(++ref, variable, value);
    return lines + Lines{var(name) + ".SetValidity(" + (result ? "True" : "False") + ")"};
}

Lines enumType(const std::string& name, int bound) {
    // Enumeration type setup as three calls on Type#1: code 4, size 1, then the upper bound.
    return onType(name, "Type#1", {"SetTypeCode(4)", "SetSize(1)", "SetEnumUpperBound(" + std::to_string(bound) + ")"});
}

// Output 1 is in operation mode 1 and assigned code 2, with slot 3 set to 255. The unit is first
// set empty; then the gate is read again, followed by the assignment and SYSUNITMASSFLOW, whose
// code 6 yields "|en|kg/h". Bounds are the unbounded doubles.
TEST_F(Sequence, StartValueOfOutput1WithItsUnitFollowingTheAssignment) {
    slots(68, 255);
    set("PULSEFREQOUTPOPERATIONMODE1", 1);
    set("FREQOUTPASSIGN1", 2);
    set("SYSUNITMASSFLOW", 6);
    const std::string n = "FREQOUTPSTARTVAL1";
    const Lines expected =
        validityGroup(n,
                      {{Slot2, "Integer 68"},
                       {Slot3, "Integer 255"},
                       {"PULSEFREQOUTPOPERATIONMODE1", "Integer 1"},
                       {"FREQOUTPASSIGN1", "Integer 2"}},
                      true) +
        classFlags(n, {2}) +
        Lines{var(n) + ".SetLabel(\"|en|VALUE f LOW|de|WERT f MIN|fr|VAL. FREQ. MIN|it|INIZIO SCALA FRE\")"} +
        handling(n, {1, 0}) + actions(n, 5, "give_update_notice", "SetPostEditActions") +
        Lines{var(n) + ".SetConstantUnit(\"\")"} + read(6, Slot2, "Integer 68") + read(7, Slot3, "Integer 255") +
        read(8, "FREQOUTPASSIGN1", "Integer 2") + read(9, "SYSUNITMASSFLOW", "Integer 6") +
        Lines{var(n) + ".SetConstantUnit(\"|en|kg/h\")"} + floatType(n, "5.4f", "Double -1e+21", "Double 1e+21");
    // The whole ordered call list is compared, so any extra, missing or reordered host call fails
    // the test.
    EXPECT_EQ(recordAttrs(n), expected);
}

// The operation mode reads as Empty and validity is still true. The unit is fixed, so nothing is
// read after handling, and the bounds mix a Double minimum with an Integer maximum.
TEST_F(Sequence, PulseWidthOfOutput2WithItsFixedUnitAndMixedRange) {
    slots(68, 68);
    set("PULSEOUTPASSIGN2", 5);
    const std::string n = "PULSEOUTPWIDTH2";
    const Lines expected =
        validityGroup(n,
                      {{Slot2, "Integer 68"},
                       {Slot3, "Integer 68"},
                       {"PULSEFREQOUTPOPERATIONMODE2", "Empty"},
                       {"PULSEOUTPASSIGN2", "Integer 5"}},
                      true) +
        classFlags(n, {2}) +
        Lines{var(n) + ".SetLabel(\"|en|PULSE WIDTH|de|IMPULSBREITE|fr|DUREE IMPULSION|it|AMPIEZZA IMPULSO\")"} +
        handling(n, {1, 0}) + Lines{var(n) + ".SetConstantUnit(\"|en|ms\")"} +
        floatType(n, "5.2f", "Double 0.05", "Integer 2000");
    EXPECT_EQ(recordAttrs(n), expected);
}

// Validity fails on the empty assignment, yet the full attributes are written. Entry 0 is stored
// first, then the output's own symmetry flag is read, then entries 1 and 2.
TEST_F(Sequence, FrequencyMeasuringModeOfOutput2ReadsItsSymmetryFlagBetweenTheEntries) {
    slots(68, 68);
    set("is_Freq2Symmetry", 1);
    const std::string n = "FREQOUTPMEASURINGMODE2";
    const Lines expected =
        validityGroup(n,
                      {{Slot2, "Integer 68"},
                       {Slot3, "Integer 68"},
                       {"PULSEFREQOUTPOPERATIONMODE2", "Empty"},
                       {"FREQOUTPASSIGN2", "Empty"}},
                      false) +
        classFlags(n, {2}) +
        Lines{var(n) + ".SetLabel(\"|en|MEASURING MODE|de|MESSMODUS|fr|MODE MESURE|it|MODO MISURA\")"} +
        handling(n, {1, 0}) + actions(n, 5, "IsFreq2Symmetry", "SetPreEditActions") + enumType(n, 3) +
        enumEntry(n, 1, 0, "|en|STANDARD|de|STANDARD|fr|STANDARD|it|STANDARD") +
        read(6, "is_Freq2Symmetry", "Integer 1") +
        enumEntry(n, 2, 1, "|en|SYMMETRY|de|SYMMETRIE|fr|SYMETRIQUE|it|SIMMETRICO") +
        enumEntry(n, 3, 2, "|en|PULSATING FLOW|de|PULS.DURCHFLUSS|fr|DEBIT PULSE|it|PORTATA PULSANTE");
    EXPECT_EQ(recordAttrs(n), expected);
}

// Handling {1} marks read-only and class flags {2, 9} mark it dynamic. There are no actions and no
// unit.
TEST_F(Sequence, ActualStateOfOutput1IsAReadOnlyDynamicValue) {
    slots(255, 68);
    set("PULSEFREQOUTPOPERATIONMODE1", 2);
    set("STATEOUTPASSIGN1", 7);
    const std::string n = "STATEOUTPNOMINALSTATE1";
    const Lines expected =
        validityGroup(n,
                      {{Slot2, "Integer 255"},
                       {Slot3, "Integer 68"},
                       {"PULSEFREQOUTPOPERATIONMODE1", "Integer 2"},
                       {"STATEOUTPASSIGN1", "Integer 7"}},
                      true) +
        classFlags(n, {2, 9}) +
        Lines{var(n) + ".SetLabel(\"|en|ACTUAL STATUS|de|ISTZUST.STATUS|fr|ET. SORTIE ETAT|it|STATO USCITA\")"} +
        handling(n, {1}) + enumType(n, 1) +
        enumEntry(n, 1, 0, "|en|NON CONDUCTIVE|de|NICHT LEITEND|fr|NON CONDUCTEUR|it|NON CONDUCEAPER") +
        enumEntry(n, 2, 1, "|en|CONDUCTIVE|de|LEITEND|fr|CONDUCTEUR|it|CONDUCE CHIUSO");
    EXPECT_EQ(recordAttrs(n), expected);
}

// Value given to the output's own symmetry flag, and whether entry 1 must then be stored.
struct Flag {
    Variant value;
    bool offered;
};

TEST_F(Sequence, SymmetryIsOfferedOnlyWhileTheOutputsOwnFlagIsOne) {
    // Only integer 1 offers the symmetry entry; 0, 2 and an empty value do not.
    const std::vector<Flag> flags = {{code(1), true}, {code(0), false}, {code(2), false}, {Variant(), false}};
    for (const std::string kind : {"Freq", "State"}) {
        const std::string mode = kind == "Freq" ? "FREQOUTPMEASURINGMODE" : "STATEOUTPMEASURINGMODE";
        // The frequency mode always stores entry 2 after the optional 1; the status mode has no
        // entry beyond 0 and 1.
        const std::vector<int> others = kind == "Freq" ? std::vector<int>{2} : std::vector<int>{};
        for (int n : {1, 2}) {
            for (const Flag& flag : flags) {
                host.clearValues();  // the module absent: invalid, the flag read all the same
                host.setValue("is_" + numbered(kind, n) + "Symmetry", flag.value);
                // The other output's flag is set to the opposite outcome. For example, n = 1 with
                // flag 0 sets is_Freq2Symmetry to 1, so reading the wrong output's flag would
                // change the stored entries.
                host.setValue("is_" + numbered(kind, 3 - n) + "Symmetry", code(flag.offered ? 0 : 1));
                SCOPED_TRACE(numbered(mode, n) + " flag " + flag.value.describe());
                const Lines calls = recordAttrs(numbered(mode, n));
                std::vector<int> expected = {0};
                if (flag.offered) expected.push_back(1);
                expected.insert(expected.end(), others.begin(), others.end());
                EXPECT_EQ(storedEntries(calls), expected);
                // The upper bound is set exactly once whatever the flag, 3 for frequency and 1 for
                // status.
                EXPECT_EQ(std::count(calls.begin(), calls.end(),
                                     "Type#1.SetEnumUpperBound(" + std::string(kind == "Freq" ? "3" : "1") + ")"),
                          1);
                // The flag is the last variable read, after the validity reads.
                EXPECT_EQ(readsIn(calls).back(), "is_" + numbered(kind, n) + "Symmetry");
            }
        }
    }
}

}  // namespace
}  // namespace outputstest
