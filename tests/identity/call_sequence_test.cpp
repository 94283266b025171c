// The exact host calls of ComputeVarAttrs for one variable of each form.
#include <algorithm>

#include "fixture.h"
#include "sequence.h"

namespace identitytest {
namespace {

using Sequence = IdentityTest;

// An enumeration entry with a constant description.
Lines enumEntry(const std::string& name, int n, int value, const std::string& help = "\"\"") {
    // Entry objects are numbered in the order the recording first meets them, so n must match the
    // entry's position among all the EnumEntry objects the procedure creates.
    const std::string entry = "EnumEntry#" + std::to_string(n);
    // The description is always recorded as elided, while the help is compared literally; the
    // default is the recorded form of an empty text. Each entry ends with its own SetEnumEntry
    // call on the variable's type, not with one call after all the rows.
    return Lines{"new " + entry, entry + ".SetValue(" + std::to_string(value) + ")", entry + ".SetDescription(…)",
                 entry + ".SetHelp(" + help + ")"} +
           onType(name, "Type#1", {"SetEnumEntry(" + std::to_string(value) + ", " + entry + ")"});
}

// A bit entry with a new status class of these flags and output statuses
// ({kind, manual, bad}).
struct Output {
    // Goes to the output status's SetKind.
    int kind;
    // manual goes to SetFlag(0, …) and bad goes to SetFlag(1, …) on the same output status.
    bool manual, bad;
};
// Each bit entry has its own status class and output list, and these are numbered with the entry.
// So the bit with n = 3 expects BitEnumEntry#3, StatusClass#3 and OutputStatusList#3.
Lines bitEntry(const std::string& name, int n, int bit, std::initializer_list<int> flags,
               std::initializer_list<Output> outputs = {}) {
    const std::string entry = "BitEnumEntry#" + std::to_string(n), cls = "StatusClass#" + std::to_string(n),
                      list = "OutputStatusList#" + std::to_string(n);
    // The recorded getter line. It is repeated each time the procedure fetches the class again,
    // rather than holding on to the class once.
    const std::string getClass = entry + ".GetStatusClass() -> " + cls;
    // Before any flag or output is set, the fixed opening of every bit entry has run: actions and
    // class are set to Nothing, and the new status class is given its new, empty output list.
    Lines lines{"new " + entry,           entry + ".SetValue(" + std::to_string(bit) + ")",
                entry + ".SetDescription(…)", entry + ".SetHelp(\"\")",
                entry + ".SetActions(Nothing)", entry + ".SetClass(Nothing)",
                "new " + cls,             entry + ".SetStatusClass(" + cls + ")",
                "new " + list,            getClass,
                cls + ".SetOutputStatuses(" + list + ")"};
    // Each flag costs two lines: a fresh GetStatusClass and the SetFlag. For example, flags {5,
    // 15} add four lines.
    for (int flag : flags) lines = lines + Lines{getClass, cls + ".SetFlag(" + std::to_string(flag) + ", True)"};
    for (const Output& o : outputs) {
        // The status takes the entry's number. This lines up only while every earlier entry had
        // exactly one output, as in device_status, where bits 1, 2, 4 and 8 make OutputStatus#1 to
        // #4.
        const std::string status = "OutputStatus#" + std::to_string(n);  // one per entry at most
        // Renders a flag the way the recorder prints a boolean.
        auto b = [](bool x) { return std::string(x ? "True" : "False"); };
        // After the status is filled in, the class and then its output list are fetched again
        // before the Add, so the list is reached through the class each time.
        lines = lines + Lines{"new " + status,
                              status + ".SetKind(" + std::to_string(o.kind) + ")",
                              status + ".SetFlag(0, " + b(o.manual) + ")",
                              status + ".SetFlag(1, " + b(o.bad) + ")",
                              getClass,
                              cls + ".GetOutputStatuses() -> " + list,
                              list + ".Add(" + status + ")"};
    }
    // The entry is handed to Type#1 only after all its flags and outputs are in place.
    return lines + onType(name, "Type#1", {"SetBitEnumEntry(" + std::to_string(bit) + ", " + entry + ")"});
}

TEST_F(Sequence, RequestPreamblesHelpLabelHandlingClassThenTheHostsType) {
    const std::string n = "request_preambles";
    Lines expected = Lines{var(n) + ".SetHelp(…)",
                           var(n) + ".SetLabel(\"Num req preams|fr|Nbr préamb requis|de|Anz.ben.Einleit.|kt|puriannburusuu\")"} +
                     handling(n, {1}) + classFlags(n, {7}) +
                     onType(n, "Type#1", {"SetTypeCode(3)", "SetSize(1)"}) + numericDefaults(n, "Type#1") +
                     onType(n, "Type#1", {"SetMinValue(0, Integer 2)", "SetMaxValue(0, Integer 20)"});
    // recordAttrs records only the calls made while ComputeVarAttrs runs, so the order of help,
    // label, handling, class, type and bounds is compared exactly.
    EXPECT_EQ(brief(recordAttrs(n)), expected);
}

TEST_F(Sequence, FinalAssemblyNumberSetsNoHandlingAndItsEditFormatAfterTheMaximum) {
    const std::string n = "final_assembly_number";
    Lines expected = Lines{var(n) + ".SetHelp(…)",
                           var(n) + ".SetLabel(\"Final asmbly num|fr|Numéro ens final|de|Werknummer|kt|seizoubanngou\")"} +
                     classFlags(n, {8}) + onType(n, "Type#1", {"SetTypeCode(3)", "SetSize(3)"}) +
                     numericDefaults(n, "Type#1") +
                     onType(n, "Type#1", {"SetMaxValue(0, Long 16777215)", "SetEditFormat(\"8u\")"});
    // This variable makes no handling call, and its edit format comes after the maximum rather
    // than with the other type settings.
    EXPECT_EQ(brief(recordAttrs(n)), expected);
}

TEST_F(Sequence, CompanyIdentificationCodeTypeAndRowsThenClassOnly) {
    const std::string n = "company_identification_code";
    // Neither help nor label is set: the type and its rows come first, and the class is set last.
    Lines expected = onType(n, "Type#1", {"SetTypeCode(4)", "SetSize(1)", "SetEnumUpperBound(253)"});
    int entry = 0;
    // Values run 1 to 113, then jump from 113 to 250, then run to 253; the step from 253 to 254
    // ends the loop. That gives 113 + 4 = 117 entries, numbered 1 to 117.
    for (int value = 1; value <= 253; value = value == 113 ? 250 : value + 1)
        expected = expected + enumEntry(n, ++entry, value);
    expected = expected + classFlags(n, {12});
    EXPECT_EQ(brief(recordAttrs(n)), expected);
}

TEST_F(Sequence, CommHartBusAddressValidityThenANewFloatTypeWithItsOwnFormat) {
    const std::string n = "COMMHARTBUSADDRESS";
    // Unlike the other variables, this one creates and sets its own Type#1 after the constant
    // unit, so the later type calls go to that new object.
    Lines expected =
        Lines{var(n) + ".SetValidity(True)"} + classFlags(n, {2}) +
        Lines{var(n) + ".SetLabel(\"|en|FIELDBUS ADDRESS|de|BUS-ADRESSE|fr|ADRESSE BUS|it|INDIRIZZO BUS\")"} +
        handling(n, {1, 0}) + Lines{var(n) + ".SetConstantUnit(\"|en|\")", "new Type#1", var(n) + ".SetType(Type#1)"} +
        onType(n, "Type#1", {"SetTypeCode(0)"}) + numericDefaults(n, "Type#1") +
        onType(n, "Type#1",
               {"SetDisplayFormat(\"5.0f\")", "SetEditFormat(\"5.0f\")", "SetMinValue(0, Integer 0)",
                "SetMaxValue(0, Integer 15)"});
    EXPECT_EQ(brief(recordAttrs(n)), expected);
}

// True before anything is read, every comparison made, the result set; an
// invalid variable still gets its class, label, handling and type.
TEST_F(Sequence, SubModuleIdentValidityConditionThenClassLabelHandlingAndTheHostsType) {
    const std::string n = "VERSIONINFOSUBINPOUTPHWID2", slot = "HWBLOCKTABLEENTRY2";
    // The values are set before the recording starts, so only the procedure's own reads appear in
    // the recorded lines.
    host.setValue(slot, Variant(int16_t(76)));
    host.setValue("HMISTATELOCKING", Variant(int16_t(1)));
    // SetValidity(True) comes before any read. Then slot is read four times, once per comparison,
    // each through a new reference numbered 1 to 4. HMISTATELOCKING is read fifth, and only then
    // is the result set.
    const Lines validityCalls = Lines{var(n) + ".SetValidity(True)"} + read(1, slot, "Integer 76") +
                           read(2, slot, "Integer 76") + read(3, slot, "Integer 76") + read(4, slot, "Integer 76") +
                           read(5, "HMISTATELOCKING", "Integer 1") + Lines{var(n) + ".SetValidity(False)"};
    Lines expected = validityCalls + classFlags(n, {2}) +
                     Lines{var(n) + ".SetLabel(\"|en|HW-IDENT.SUB-I/O|de|HW-IDENT.SUB-A/E\")"} + handling(n, {1}) +
                     onType(n, "Type#1", {"SetTypeCode(7)", "SetSize(17)"});
    // Compared without brief, so every line, including the reads, must match as recorded.
    EXPECT_EQ(recordAttrs(n), expected);
    // ComputeVarValidity makes the same calls as the validity part of ComputeVarAttrs. The
    // fixture's validity() then reads the result back, which adds the final GetValidity line.
    EXPECT_EQ(record([&] { validity(n); }), validityCalls + Lines{var(n) + ".GetValidity() -> False"});
}

TEST_F(Sequence, DeviceStatusBitsWithStatusClassesAndOutputStatusesThenItsPostReadList) {
    const std::string n = "device_status";
    // The eight bits are listed in rising order. Bits 1 to 8 carry one output status each, and
    // bits 16 to 128 carry only class flags, e.g. bit 64 gets flags 5 and 15.
    Lines expected = Lines{var(n) + ".SetLabel(\"Device status|de|Gerätestatus\")", var(n) + ".SetHelp(…)"} +
                     handling(n, {1}) + classFlags(n, {7, 9, 10}) +
                     onType(n, "Type#1", {"SetTypeCode(5)", "SetSize(1)", "SetBitEnumUpperBound(128)"}) +
                     bitEntry(n, 1, 1, {}, {{0, false, true}}) + bitEntry(n, 2, 2, {}, {{0, false, true}}) +
                     bitEntry(n, 3, 4, {}, {{2, false, true}}) + bitEntry(n, 4, 8, {}, {{2, true, false}}) +
                     bitEntry(n, 5, 16, {13}) + bitEntry(n, 6, 32, {5}) + bitEntry(n, 7, 64, {5, 15}) +
                     bitEntry(n, 8, 128, {13});
    // OutputStatus objects are numbered in order of creation: bits 1, 2, 4, 8 made #1 to #4.
    expected = expected + Lines{"new ItemRefList#1"} + itemRef(1, "header_status_update", 4) +
               Lines{"ItemRefList#1.Add(ItemRef#1, 1, 0)", var(n) + ".SetPostReadActions(ItemRefList#1)"};
    // The post-read action list is built only after the last bit entry has been handed to the
    // type.
    EXPECT_EQ(brief(recordAttrs(n)), expected);
}

TEST_F(Sequence, StatusByte12HelpLabelReadOnlyClass8_10_9AndItsSixBits) {
    const std::string n = "xmtr_specific_status_12";
    Lines expected = Lines{var(n) + ".SetHelp(…)", var(n) + ".SetLabel(\"|en|STATUS 12\")"} + handling(n, {1}) +
                     classFlags(n, {8, 10, 9}) +
                     onType(n, "Type#1", {"SetTypeCode(5)", "SetSize(1)", "SetBitEnumUpperBound(128)"});
    int entry = 0;
    // Entries are numbered by the order they are created, so bit 128 is BitEnumEntry#1 and bit 1
    // is #6.
    for (int bit : {128, 64, 32, 16, 2, 1}) expected = expected + bitEntry(n, ++entry, bit, {7, 9});
    EXPECT_EQ(brief(recordAttrs(n)), expected);
}

TEST_F(Sequence, WriteProtectLooksEachRowUpAfreshInItsTable) {
    // Computing the table first gives its type the rows whose descriptions write_protect copies.
    // Without it the copy fails, as the ObjectNotSet test in the form tests shows.
    attrs("write_protect_code");
    const std::string n = "write_protect", table = "write_protect_code";
    Lines expected = Lines{var(n) + ".SetHelp(…)",
                           var(n) + ".SetLabel(\"Write protect|fr|Protect en écrit|de|Schreibgeschützt|kt|kakikomikinnsi\")"} +
                     handling(n, {1}) + classFlags(n, {8}) +
                     onType(n, "Type#1", {"SetTypeCode(4)", "SetSize(1)", "SetEnumUpperBound(253)"});
    // ref counts the new item references, one per row. object counts EnumEntry objects in the
    // order the recording first meets them.
    int ref = 0, object = 0;
    for (int value : {0, 1, 250, 251, 252, 253}) {
        // The new entry and the table's row take consecutive numbers: value 0 gives EnumEntry#1
        // and row #2, value 1 gives #3 and #4.
        const std::string entry = "EnumEntry#" + std::to_string(++object), row = "EnumEntry#" + std::to_string(++object);
        ++ref;
        // For each row, the table is reached anew: a new reference, the kernel's variable, its
        // item and back, then its type (Type#2, since Type#1 is write_protect's own), then the row
        // for that value. Its description is copied before the help is set.
        expected = expected + Lines{"new " + entry, entry + ".SetValue(" + std::to_string(value) + ")"} +
                   itemRef(ref, table, 0) +
                   Lines{"Kernel.GetVariable(ItemRef#" + std::to_string(ref) + ") -> " + var(table),
                         var(table) + ".GetItem() -> Item<" + table + ">", "Item<" + table + ">.GetVariable() -> " + var(table),
                         var(table) + ".GetType() -> Type#2",
                         "Type#2.GetEnumEntry(" + std::to_string(value) + ") -> " + row,
                         row + ".GetDescription() -> …", entry + ".SetDescription(…)", entry + ".SetHelp(\"\")"} +
                   onType(n, "Type#1", {"SetEnumEntry(" + std::to_string(value) + ", " + entry + ")"});
    }
    EXPECT_EQ(brief(recordAttrs(n)), expected);
}

TEST_F(Sequence, DeviceFlagsBitsCarryNoStatusClass) {
    // The flag table must be computed before device_flags, since device_flags copies its
    // descriptions.
    attrs("flag_assignment");
    Lines lines = recordAttrs("device_flags");
    for (const char* bit : {"#1", "#2", "#3"})
        EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string("BitEnumEntry") + bit + ".SetStatusClass(Nothing)"), 1);
    // No status class object is created at all for these bits.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("new StatusClass"); }), 0);
}

TEST_F(Sequence, ValidityProceduresOfTheThreeForms) {
    // No validity attribute: nothing but the switch's GetValidity; always valid: SetValidity(True) first.
    Lines none = record([&] { validity("tag"); });
    ASSERT_EQ(none.size(), 1u);
    // Only the prefix is compared, so the reported value is left open.
    EXPECT_TRUE(none[0].starts_with(var("tag") + ".GetValidity() -> "));
    // A validity that always holds still sets True explicitly before the read-back.
    EXPECT_EQ(record([&] { validity("ALARMSELECTCODEDUMMY"); }),
              (Lines{var("ALARMSELECTCODEDUMMY") + ".SetValidity(True)", var("ALARMSELECTCODEDUMMY") + ".GetValidity() -> True"}));
}

}  // namespace
}  // namespace identitytest
