// The exact host calls of ComputeVarAttrs for one variable of each shape of
// the recipe configuration.
#include "fixture.h"

namespace batchingtest {
namespace {

using identitytest::classFlags;
using identitytest::enumEntry;
using identitytest::floatType;
using identitytest::handling;
using identitytest::itemRef;
using identitytest::onType;
using identitytest::read;
using identitytest::var;

using RecipeSequence = RecipeTest;

// The option and the selector, read first by most validity conditions below, where their reads
// take item references 1 and 2 of the computation.
const std::string Option = "VERSIONINFOPCARDBATCHFCT", Selector = "BATCHINGBATCHSELECTOR";

// One read of a variable's value as text, through its item.
Lines textRead(int ref, const std::string& name, const std::string& value) {
    // Expands to itemRef's setup with flag 0, then four host calls: the kernel looks the variable
    // up by reference, the variable gives its item, the item gives the variable back, and its
    // value is read, passed in already formatted such as String "lb  " or Empty.
    return itemRef(ref, name, 0) + Lines{"Kernel.GetVariable(ItemRef#" + std::to_string(ref) + ") -> " + var(name),
                                         var(name) + ".GetItem() -> Item<" + name + ">",
                                         "Item<" + name + ">.GetVariable() -> " + var(name),
                                         var(name) + ".GetValue() -> " + value};
}

// A new action list of methods, added last to first at position 1, references from firstRef on.
Lines actionList(const std::string& name, int list, int firstRef, const Lines& methods, const std::string& install) {
    // List numbers count up within one computation, so a variable's first action list is
    // ItemRefList#1 and its second ItemRefList#2, as the selector test shows.
    const std::string l = "ItemRefList#" + std::to_string(list);
    Lines lines{"new " + l};
    int ref = firstRef;
    // Walks the methods backwards and adds each at position 1, so they end up in the given order;
    // references rise as it goes: for methods {a, b} from ref 2, b gets ItemRef#2 and a gets
    // ItemRef#3.
    for (auto m = methods.rbegin(); m != methods.rend(); ++m, ++ref)
        lines = lines + itemRef(ref, *m, 4) + Lines{l + ".Add(ItemRef#" + std::to_string(ref) + ", 1, 0)"};
    // The list is handed to the variable only after all its adds, through the setter named by
    // install.
    return lines + Lines{var(name) + "." + install + "(" + l + ")"};
}

// The variable is marked valid before its condition reads anything, and the outcome is set
// afterwards, so an invalid variable shows SetValidity(True) and then SetValidity(False).
Lines validityOf(const std::string& name, const Lines& reads, bool valid) {
    return Lines{var(name) + ".SetValidity(True)"} + reads +
           Lines{var(name) + ".SetValidity(" + (valid ? "True" : "False") + ")"};
}

// Recipe 1 is selected and assigned 10 with mass unit 6, so the unit is first cleared to an empty
// string and then taken from the text of SYSUNITARBITRARYMASS.
TEST_F(RecipeSequence, TheBatchQuantityOfRecipe1TakesTheArbitraryMassUnitOfItsCarrierFlow) {
    const std::string n = "BATCHINGBATCHQTY1";
    set(Option, 1);
    set(Selector, 0);
    set("BATCHINGASSIGN1", 10);
    set("SYSUNITMASS", 6);
    // Stored as text rather than through set, so its read returns a String; the two trailing
    // blanks are kept in the unit set later.
    host.setValue("SYSUNITARBITRARYMASS", Variant(Text("lb  ")));
    const Lines gate = read(1, Option, "Integer 1") + read(2, Selector, "Integer 0") +
                       read(3, "BATCHINGASSIGN1", "Integer 10");
    // The gate takes refs 1 to 3; the unit step reads the assignment and mass unit again at refs 4
    // and 5 and the unit text at ref 6, whose value is copied verbatim into the second
    // SetConstantUnit.
    const Lines expected = validityOf(n, gate, true) + classFlags(n, {2}) +
                           Lines{var(n) + ".SetLabel(\"|en|BATCH QUANTITY|de|FÜLLMENGE|fr|BATCH QUANTITY|it|BATCH QUANTITY\")"} +
                           handling(n, {1, 0}) + Lines{var(n) + ".SetConstantUnit(\"\")"} +
                           read(4, "BATCHINGASSIGN1", "Integer 10") + read(5, "SYSUNITMASS", "Integer 6") +
                           textRead(6, "SYSUNITARBITRARYMASS", "String \"lb  \"") +
                           Lines{var(n) + ".SetConstantUnit(\"lb  \")"} +
                           floatType(n, "5.4f", "Integer 0", "Double 1e+21");
    EXPECT_EQ(recordAttrs(n), expected);
}

// Recipe 3 is selected but assigned 0, so the variable ends invalid, yet its gate still reads the
// compensation mode as a fourth value; the unit is a fixed text with no reads after it.
TEST_F(RecipeSequence, TheAveragingRangeReadsTheCompensationModeAndHasAConstantUnit) {
    const std::string n = "BATCHINGCALCULATIONRANGE3";
    set(Option, 1);
    set(Selector, 2);
    set("BATCHINGASSIGN3", 0);
    set("BATCHINGCOMPENSATIONMODE3", 2);
    const Lines gate = read(1, Option, "Integer 1") + read(2, Selector, "Integer 2") +
                       read(3, "BATCHINGASSIGN3", "Integer 0") + read(4, "BATCHINGCOMPENSATIONMODE3", "Integer 2");
    const Lines expected = validityOf(n, gate, false) + classFlags(n, {2}) +
                           Lines{var(n) + ".SetLabel(\"|en|AVERAGING DRIP|de|BERECH. NACHLAUF|fr|AVERAGING DRIP|it|AVERAGING DRIP\")"} +
                           handling(n, {1, 0}) + Lines{var(n) + ".SetConstantUnit(\"|en|Cycle\")"} +
                           floatType(n, "7.6f", "Integer 0", "Integer 100");
    EXPECT_EQ(recordAttrs(n), expected);
}

// The option is 0, so the gate reads only the option and ends invalid, while the action lists and
// entries are still built.
TEST_F(RecipeSequence, TheSelectorNamesTheNameReadersThenDescribesEachRecipeByItsName) {
    const std::string n = "BATCHINGBATCHSELECTOR";
    set(Option, 0);
    host.setValue("BATCHINGBATCHNAME2", Variant(Text("WATER ")));
    Lines methods;
    // Listed in recipe order; actionList adds them backwards, so rd_BATCHINGBATCHNAME6 takes ref 2
    // and rd_BATCHINGBATCHNAME1 ref 7, leaving ref 8 for the post-edit list.
    for (int k = 1; k <= Recipes; ++k) methods.push_back(member("rd_BATCHINGBATCHNAME", k));
    Lines expected = validityOf(n, read(1, Option, "Integer 0"), false) + classFlags(n, {2}) +
                     Lines{var(n) + ".SetLabel(\"|en|BATCH SELECTOR|de|FÜLL AUSWAHL|fr|BATCH SELECTOR|it|BATCH SELECTOR\")"} +
                     handling(n, {1, 0}) + actionList(n, 1, 2, methods, "SetPreEditActions") +
                     actionList(n, 2, 8, {"give_update_notice"}, "SetPostEditActions") +
                     onType(n, "Type#1", {"SetTypeCode(4)", "SetSize(1)", "SetEnumUpperBound(5)"});
    // One entry per recipe, its value k counting from 0 and its description read at ref 9 + k from
    // the name of recipe k + 1.
    for (int k = 0; k < Recipes; ++k) {
        const std::string entry = "EnumEntry#" + std::to_string(k + 1);
        // Only recipe 2 holds a name; every other name reads Empty and gives an empty description.
        const std::string name = k == 1 ? "WATER " : "";
        expected = expected + Lines{"new " + entry, entry + ".SetValue(" + std::to_string(k) + ")"} +
                   textRead(9 + k, member("BATCHINGBATCHNAME", k + 1), k == 1 ? "String \"WATER \"" : "Empty") +
                   Lines{entry + ".SetDescription(\"" + name + "\")", entry + ".SetHelp(\"\")"} +
                   onType(n, "Type#1", {"SetEnumEntry(" + std::to_string(k) + ", " + entry + ")"});
    }
    EXPECT_EQ(recordAttrs(n), expected);
}

// Recipe 6 is selector 5; its name is valid from the option and selector alone, with no assignment
// read.
TEST_F(RecipeSequence, ARecipeNameIsAnAsciiOfEightCharacters) {
    const std::string n = "BATCHINGBATCHNAME6";
    set(Option, 1);
    set(Selector, 5);
    const Lines expected = validityOf(n, read(1, Option, "Integer 1") + read(2, Selector, "Integer 5"), true) +
                           classFlags(n, {2}) + Lines{var(n) + ".SetLabel(\"|en|BATCH NAME|de|FÜLL NAME\")"} +
                           handling(n, {1, 0}) + onType(n, "Type#1", {"SetTypeCode(7)", "SetSize(8)"});
    EXPECT_EQ(recordAttrs(n), expected);
}

// Option and selector are unset, so both read Empty and the assignment is invalid, yet its entries
// are still computed.
TEST_F(RecipeSequence, AnAssignmentStoresTheFixedFlowsThenTestsEachFluidFlowForItself) {
    const std::string n = "BATCHINGASSIGN2";
    set("VERSIONINFOPCARDDENSFCT", 1);
    set("DENSITYPARADENSFUNCTIONASSIGN", 9);
    set("DENSITYPARAFLEXDENSMODE", 2);
    const std::string mode = "DENSITYPARAFLEXDENSMODE", function = "DENSITYPARADENSFUNCTIONASSIGN",
                      density = "VERSIONINFOPCARDDENSFCT";
    // Five reads at consecutive refs: the flex density mode twice, the density function twice,
    // then the density option.
    auto flows = [&](int ref) {
        return read(ref, mode, "Integer 2") + read(ref + 1, mode, "Integer 2") + read(ref + 2, function, "Integer 9") +
               read(ref + 3, function, "Integer 9") + read(ref + 4, density, "Integer 1");
    };
    // Two reads: the density option, then the density function.
    auto corrected = [&](int ref) { return read(ref, density, "Integer 1") + read(ref + 1, function, "Integer 9"); };
    // The post-edit list takes ref 3, so the reads begin at 4; each flows block uses five refs and
    // each corrected block two, giving 4, 9, 14, 16, 21 and 26. Only entries 0, 2, 5, 6, 7 and 10
    // result here, the reads between them adding no others.
    const Lines expected =
        validityOf(n, read(1, Option, "Empty") + read(2, Selector, "Empty"), false) + classFlags(n, {2}) +
        Lines{var(n) + ".SetLabel(\"|en|ASSIGN BATCH VAR|de|ZUORD.FÜLLGRÖSSE|fr|ASSIGN BATCH VAR|it|ASSIGN BATCH VAR\")"} +
        handling(n, {1, 0}) + actionList(n, 1, 3, {"give_update_notice"}, "SetPostEditActions") +
        onType(n, "Type#1", {"SetTypeCode(4)", "SetSize(1)", "SetEnumUpperBound(57)"}) +
        enumEntry(n, 1, 0, "|en|OFF|de|AUS|fr|ARRET|it|INATTIVO") +
        enumEntry(n, 2, 2, "|en|MASS FLOW|de|MASSEFLUSS|fr|DEBIT MASSIQUE|it|PORTATA MASSICA") +
        enumEntry(n, 3, 5, "|en|VOLUME FLOW|de|VOLUMENFLUSS|fr|DEBIT VOLUMIQUE|it|PORTATA VOLUMETR") +
        enumEntry(n, 4, 6, "|en|COR. VOLUME FLOW|de|NORMVOLUMENFLUSS|fr|DEBIT VOLUME STD|it|PORTATA VOL.STD.") +
        flows(4) + enumEntry(n, 5, 7, "|en|TARG.MASS FLOW|de|ZIEL MASSEFLUSS|fr|TARG.MASS FLOW|it|PORT.MASS.TARGET") +
        flows(9) + corrected(14) + flows(16) +
        enumEntry(n, 6, 10, "|en|CARR.MASS FLOW|de|TRÄGER MASSE FL.|fr|CARR.MASS FLOW|it|PORT.MASSA CARR") + flows(21) +
        corrected(26);
    EXPECT_EQ(recordAttrs(n), expected);
}

}  // namespace
}  // namespace batchingtest
