// The display settings outside the lines, and every display variable's
// groups: language, damping, contrast, display test, access level and codes.
#include "../relay_status_input/fixture.h"

namespace identitytest {
namespace {

using Settings = Subsystem;

// The seven settings every test below walks or indexes. A name added here is checked for validity,
// for reading nothing, and for giving the same attributes when computed twice.
const Names settings = {"HMILANGUAGE",     "HMIDAMPING",    "HMILCDCONTRAST", "HMITST",
                        "HMISTATELOCKING", "HMIACCESSCODE", "HMIPRIVATECODE"};

TEST_F(Settings, AreValidOnEveryDeviceAndReadNothing) {
    // Levels 0 to 3 of HMISTATELOCKING match its four enum entries (span(0, 3) below). Each
    // setting must stay valid at every level, and its recorded setup must read no variable at any
    // level.
    for (int level : {0, 1, 2, 3}) {
        set("HMISTATELOCKING", level);
        for (const std::string& name : settings) {
            expectValid(name, true);
            EXPECT_EQ(readsIn(recordAttrs(name)), Lines{}) << name;
        }
    }
}

TEST_F(Settings, ListsOfferEveryEntryAndASecondComputationChangesNothing) {
    for (const std::string& name : settings) {
        json first = attrs(name);
        // Both computations must give equal JSON. If a second run added to the action lists
        // instead of replacing them, postEdit would grow past its three entries.
        EXPECT_EQ(attrs(name), first) << name;  // new action lists replace the old ones
    }
    EXPECT_EQ(entries("HMILANGUAGE"), span(0, 11));
    EXPECT_EQ(entries("HMISTATELOCKING"), span(0, 3));
    EXPECT_EQ(fresh("HMISTATELOCKING")["type"]["enum"][3]["description"], "|en|ACCESS ADMINISTR");
    EXPECT_EQ(fresh("HMILANGUAGE")["type"]["enum"][10]["description"], "|en|BAHASA INDONESIA");
    // The three post-edit actions are the ItemRefs rd_HMIACCESSCODE, rd_HMISTATELOCKING and
    // send_HMIACCESSCODE, recorded in the next test.
    EXPECT_EQ(attrs("HMIACCESSCODE")["actions"]["postEdit"].size(), 3u);
}

TEST_F(Settings, TheAccessCodeSetsItsUnitBeforeItsActionsAddedLastToFirst) {
    const std::string n = "HMIACCESSCODE";
    // The unit is set before the ItemRefList is created. Each ItemRef is added at position 1,
    // which inserts at the front, so the list ends in the reverse of the order the adds are
    // recorded in.
    Lines expected = Lines{var(n) + ".SetValidity(True)"} + classFlags(n, {2}) +
                     Lines{var(n) + ".SetLabel(\"|en|ACCESS CODE|de|CODE EINGABE|fr|ENTREE CODE|it|CODICE ACCESSO\")"} +
                     handling(n, {1, 0}) + Lines{var(n) + ".SetConstantUnit(\"|en|\")", "new ItemRefList#1"} +
                     itemRef(1, "rd_HMIACCESSCODE", 4) + Lines{"ItemRefList#1.Add(ItemRef#1, 1, 0)"} +
                     itemRef(2, "rd_HMISTATELOCKING", 4) + Lines{"ItemRefList#1.Add(ItemRef#2, 1, 0)"} +
                     itemRef(3, "send_HMIACCESSCODE", 4) +
                     Lines{"ItemRefList#1.Add(ItemRef#3, 1, 0)", var(n) + ".SetPostEditActions(ItemRefList#1)"} +
                     floatType(n, "4.0f", "Integer 0", "Integer 9999");
    EXPECT_EQ(recordAttrs(n), expected);
}

TEST_F(Settings, ThePrivateCodeInstallsItsReadEditAndWriteListsInThisOrder) {
    const std::string n = "HMIPRIVATECODE";
    // Read, edit and write action lists follow the unit in that order. The maximum is Double
    // 1e+21, where the access code has Integer 9999.
    Lines expected =
        Lines{var(n) + ".SetValidity(True)"} + classFlags(n, {2}) +
        Lines{var(n) + ".SetLabel(\"|en|DEF.PRIVATE CODE|de|KUNDENCODE|fr|CODE UTILISATEUR|it|CODICE PRIVATO\")"} +
        handling(n, {1, 0}) + Lines{var(n) + ".SetConstantUnit(\"|en|\")"} +
        actionList(n, 1, 1, "SetFloatValToZero", "SetPostReadActions") +
        actionList(n, 2, 2, "give_update_notice", "SetPostEditActions") +
        actionList(n, 3, 3, "SetFloatValToZero", "SetPostWriteActions") +
        floatType(n, "4.0f", "Integer 0", "Double 1e+21");
    EXPECT_EQ(recordAttrs(n), expected);
}

}  // namespace
}  // namespace identitytest
