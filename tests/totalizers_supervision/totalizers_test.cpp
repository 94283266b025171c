// The totalizers through DDDataModel: the flows each assignment offers, the
// unit selection each assignment makes valid, the unit texts of the sums and
// overflows, the access level's say, and the settings of all totalizers.
#include "subsystem.h"

namespace subsystem11 {
namespace {

using Totalizers = Subsystem11Test;

// One assignment case: the density option, density function and flex mode, and the entries
// expected at every totalizer assignment.
struct AssignmentCase {
    Variant option, function, mode;
    Values offered;
};

TEST_F(Totalizers, AssignmentOffersTargetAndCarrierFlowsByDensityFunction) {
    // Entries 0 to 3 are offered under every setting.
    const Values base = span(0, 3);
    // With the option at 1, function 9 adds 4 and 7 for modes 0 and 2, adds 5 and 8 for modes 1
    // and 3, and adds nothing for modes 4 and 5. Function 1 opens 0 to 9 even when the mode is
    // Empty. An option of 2 or Empty keeps only the base entries.
    std::vector<AssignmentCase> cases = {
        {code(1), code(9), code(2), base + Values{4, 7}},
        {code(1), code(9), code(0), base + Values{4, 7}},
        {code(1), code(9), code(3), base + Values{5, 8}},
        {code(1), code(9), code(1), base + Values{5, 8}},
        {code(1), code(9), code(4), base},
        {code(1), code(9), code(5), base},
        {code(1), code(1), Variant(), span(0, 9)},
        {code(2), code(1), code(0), base},
        {Variant(), code(1), code(0), base},
    };
    // Option 0 closes the extra entries for every mode, even with function 9.
    for (int mode : {0, 1, 2, 3, 4, 5}) cases.push_back({code(0), code(9), code(mode), base});
    // Further modes under function 1 show that the mode has no effect there.
    for (int mode : {0, 3, 5}) cases.push_back({code(1), code(1), code(mode), span(0, 9)});
    // Every function other than 1 and 9 offers only the base entries.
    for (int function : {0, 2, 3, 4, 5, 6, 7, 8}) cases.push_back({code(1), code(function), code(0), base});

    for (const AssignmentCase& c : cases) {
        apply({{"VERSIONINFOPCARDDENSFCT", c.option},
               {"DENSITYPARADENSFUNCTIONASSIGN", c.function},
               {"DENSITYPARAFLEXDENSMODE", c.mode}});
        // All three assignments must offer the same list under the same settings.
        for (const std::string& name : members("TOTASSIGN")) {
            SCOPED_TRACE(name + " option " + c.option.describe() + " function " + c.function.describe() + " mode " +
                         c.mode.describe());
            EXPECT_EQ(stored(name), c.offered);
            // The bound stays 39 although at most 0 to 9 are offered.
            EXPECT_EQ(attrs(name)["type"]["enumUpperBound"], 39);
        }
    }
}

TEST_F(Totalizers, EachConditionalAssignmentEntryReadsItsOwnCondition) {
    const std::string mode = "DENSITYPARAFLEXDENSMODE", function = "DENSITYPARADENSFUNCTIONASSIGN",
                      option = "VERSIONINFOPCARDDENSFCT";
    // A flow entry reads the mode twice, then the function twice, and the option last.
    const Lines flows = {mode, mode, function, function, option};
    const Lines corrected = {option, function};
    // The six groups match entries 4 to 9 in order. The flow groups belong to 4, 5, 7 and 8, which
    // function 9 can offer. The short groups belong to 6 and 9, which only function 1 offers and
    // which read the option before the function.
    EXPECT_EQ(readsOfAttrs("TOTASSIGN2"), flows + flows + corrected + flows + flows + corrected);
}

// One assignment value and what it makes valid in its own totalizer.
struct GroupCase {
    Variant assignment;
    std::string group;  // the kind of the valid unit selection, "" for none
    bool assigned;      // the sum, overflow, mode and reset are valid
};

TEST_F(Totalizers, TheAssignmentGroupChoosesTheValidUnitSelection) {
    // Values 1, 4 and 7 select mass, 2, 5 and 8 volume, and 3, 6 and 9 standard volume, following
    // (value − 1) mod 3: 7 gives 0, which is MASS. Values 10, -1 and 39 count as assigned but have
    // no unit selection. Only 0 and Empty leave the totalizer unassigned.
    const std::vector<GroupCase> cases = {
        {code(0), "", false},      {Variant(), "", false},    {code(1), "MASS", true},   {code(4), "MASS", true},
        {code(7), "MASS", true},   {code(2), "VOL", true},    {code(5), "VOL", true},    {code(8), "VOL", true},
        {code(3), "STDVOL", true}, {code(6), "STDVOL", true}, {code(9), "STDVOL", true}, {code(10), "", true},
        {code(-1), "", true},      {code(39), "", true},
    };
    for (int n = 1; n <= 3; ++n) {
        for (const GroupCase& c : cases) {
            // The other totalizers sum every kind: a procedure that reads them shows.
            apply({{"TOTASSIGN1", code(1)}, {"TOTASSIGN2", code(2)}, {"TOTASSIGN3", code(3)}});
            const std::string own = "TOTASSIGN" + std::to_string(n);
            // The own assignment is written after the three values applied above, so it replaces
            // its own one of them.
            host.setValue(own, c.assignment);
            for (const std::string kind : {"MASS", "VOL", "STDVOL"}) {
                const std::string name = "TOTUNIT" + kind + std::to_string(n);
                SCOPED_TRACE(name + " at " + c.assignment.describe());
                // At most one of the three unit selections is valid.
                EXPECT_EQ(valid(name), kind == c.group);
                // Each unit selection reads its own assignment three times and never reads another
                // totalizer's.
                EXPECT_EQ(readsOfValidity(name), Lines(3, own));
            }
            for (const std::string counter : {"TOTSUM", "TOTOVERFLOW", "TOTMODE", "TOTRST"}) {
                const std::string name = counter + std::to_string(n);
                SCOPED_TRACE(name + " at " + c.assignment.describe());
                EXPECT_EQ(valid(name), c.assigned);
                // The sum, overflow, mode and reset read their assignment once.
                EXPECT_EQ(readsOfValidity(name), Lines{own});
            }
        }
    }
}

// One unit case: the settings, with the assignment first and the unit selection second, and the
// expected sum and overflow texts.
struct UnitCase {
    Settings settings;
    std::string sum, overflow;
};

TEST_F(Totalizers, SumsAndOverflowsShowTheUnitOfTheAssignmentGroup) {
    // The overflow text is the sum text with "E7 " after the language tag. An arbitrary text is
    // used unchanged for both, trailing space included. A code past the group's entries, or an
    // assignment without a group, gives no text.
    const std::vector<UnitCase> cases = {
        {{{"TOTASSIGN1", code(0)}, {"TOTUNITMASS1", code(1)}}, "", ""},
        {{{"TOTASSIGN1", code(1)}, {"TOTUNITMASS1", code(1)}}, "|en|kg", "|en|E7 kg"},
        {{{"TOTASSIGN1", code(2)}, {"TOTUNITVOL1", code(2)}}, "|en|m³", "|en|E7 m³"},
        {{{"TOTASSIGN1", code(5)}, {"TOTUNITVOL1", code(6)}}, "|en|Ml MEGA", "|en|E7 Ml MEGA"},
        {{{"TOTASSIGN1", code(3)}, {"TOTUNITSTDVOL1", code(1)}}, "|en|Nm³", "|en|E7 Nm³"},
        {{{"TOTASSIGN2", code(7)}, {"TOTUNITMASS2", code(6)}, {"SYSUNITARBITRARYMASS", "abcd"}}, "abcd", "abcd"},
        {{{"TOTASSIGN2", code(4)}, {"TOTUNITMASS2", code(5)}}, "|en|ton", "|en|E7 ton"},
        {{{"TOTASSIGN2", code(4)}, {"TOTUNITMASS2", code(7)}}, "", ""},
        {{{"TOTASSIGN3", code(8)}, {"TOTUNITVOL3", code(10)}}, "|en|ozf", "|en|E7 ozf"},
        {{{"TOTASSIGN3", code(2)}, {"TOTUNITVOL3", code(21)}, {"SYSUNITARBITRARYVOL", "bbl "}}, "bbl ", "bbl "},
        {{{"TOTASSIGN3", code(2)}, {"TOTUNITVOL3", code(20)}}, "|en|imp.bbl PETROCH.", "|en|E7 imp.bbl PETROCH."},
        {{{"TOTASSIGN3", code(9)}, {"TOTUNITSTDVOL3", code(7)}}, "", ""},
        {{{"TOTASSIGN3", code(6)}, {"TOTUNITSTDVOL3", code(3)}}, "|en|Scf", "|en|E7 Scf"},
        {{{"TOTASSIGN3", code(10)}, {"TOTUNITSTDVOL3", code(3)}}, "", ""},
        // the unit selection of the group, not another one of the totalizer
        {{{"TOTASSIGN1", code(7)}, {"TOTUNITMASS1", code(2)}, {"TOTUNITVOL1", code(3)}}, "|en|t", "|en|E7 t"},
    };
    for (const UnitCase& c : cases) {
        apply(c.settings);
        // "TOTASSIGN3".substr(9) is "3", which picks TOTSUM3 and TOTOVERFLOW3. This needs the
        // assignment to come first in each case.
        const std::string n = c.settings.front().first.substr(std::string("TOTASSIGN").size());
        SCOPED_TRACE(c.settings.front().first + " = " + c.settings.front().second.describe() + ", " +
                     c.settings[1].first + " = " + c.settings[1].second.describe());
        // the empty text first, then the chosen one if any
        auto chain = [](const std::string& text) { return text.empty() ? Lines{""} : Lines{"", text}; };
        EXPECT_EQ(units("TOTSUM" + n), chain(c.sum));
        EXPECT_EQ(units("TOTOVERFLOW" + n), chain(c.overflow));
    }
}

TEST_F(Totalizers, TheUnitReadsTheAssignmentOnceThenTheGroupsUnitSelection) {
    apply({{"TOTASSIGN2", code(8)}, {"TOTUNITVOL2", code(21)}});
    // The assignment is read for the validity, the level twice for the handling, and the
    // assignment again for the unit. Then the group's selection is read, and because code 21 is
    // the arbitrary entry, the arbitrary volume text follows.
    EXPECT_EQ(readsOfAttrs("TOTSUM2"), (Lines{"TOTASSIGN2", "HMISTATELOCKING", "HMISTATELOCKING", "TOTASSIGN2",
                                              "TOTUNITVOL2", "SYSUNITARBITRARYVOL"}));
    apply({{"TOTASSIGN2", code(0)}});
    // At assignment 0 there is no group, so no unit selection is read.
    EXPECT_EQ(readsOfAttrs("TOTOVERFLOW2"), (Lines{"TOTASSIGN2", "HMISTATELOCKING", "HMISTATELOCKING", "TOTASSIGN2"}));
}

TEST_F(Totalizers, UnitSelectionsListTheSystemUnitEntries) {
    apply({{"SYSUNITARBITRARYMASS", "abcd"}, {"SYSUNITARBITRARYVOL", "wxyz"}});
    // Each selection comes from a different totalizer, so all three totalizers are covered with
    // one instance each.
    const json mass = attrs("TOTUNITMASS3"), vol = attrs("TOTUNITVOL1"), stdVol = attrs("TOTUNITSTDVOL2");
    EXPECT_EQ(mass["type"]["enumUpperBound"], 6);
    EXPECT_EQ(entryText(mass, 3), "|en|oz (US)");
    // The arbitrary text applied above shows up as the last entry's text.
    EXPECT_EQ(entryText(mass, 6), "abcd");
    EXPECT_EQ(vol["type"]["enumUpperBound"], 21);
    EXPECT_EQ(entryText(vol, 10), "|en|oz f");
    EXPECT_EQ(entryText(vol, 13), "|en|US bbl NORM.FL.");
    EXPECT_EQ(entryText(vol, 21), "wxyz");
    EXPECT_EQ(stdVol["type"]["enumUpperBound"], 3);
    EXPECT_EQ(entryText(stdVol, 1), "|en|Nm³");
    // Every entry is offered, 22 for volume and 4 for standard volume, without any setting.
    EXPECT_EQ(stored("TOTUNITVOL1"), span(0, 21));
    EXPECT_EQ(stored("TOTUNITSTDVOL2"), span(0, 3));
    // Each unit selection's entries are those of the system unit of its kind.
    for (const auto& [total, system] : std::vector<std::pair<std::string, std::string>>{
             {"TOTUNITMASS2", "SYSUNITMASS"}, {"TOTUNITVOL3", "SYSUNITVOL"}, {"TOTUNITSTDVOL1", "SYSUNITSTDVOL"}})
        EXPECT_EQ(attrs(total)["type"]["enum"], attrs(system)["type"]["enum"]) << total;
}

TEST_F(Totalizers, AccessLevelOpensTheSumsForWritingAndShowsTheInventory) {
    // All the sums and overflows of the three totalizers together.
    const Names counters = members("TOTSUM") | members("TOTOVERFLOW");
    for (int level : {0, 1, 2, 3, 4}) {
        apply({{"HMISTATELOCKING", code(level)}, {"TOTASSIGN1", code(1)}});
        // Writing opens only at levels 2 and 3. Level 4 closes it again, like levels 0 and 1.
        const bool open = level == 2 || level == 3;
        SCOPED_TRACE("level " + std::to_string(level));
        for (const std::string& name : counters)
            EXPECT_EQ(attrs(name)["handling"], json({{"read", true}, {"write", open}})) << name;
        // The inventories are never writable and are valid only at the levels that open the sums.
        for (const std::string name : {"TOTSUMINVENT", "TOTOVERFLOWINVENT"}) {
            EXPECT_EQ(valid(name), open);
            EXPECT_EQ(attrs(name)["handling"], json({{"read", true}, {"write", false}}));
        }
        // With totalizer 1 on assignment 1, the inventories show the mass unit, and the overflow
        // uses the E7 form.
        EXPECT_EQ(units("TOTSUMINVENT"), Lines{"|en|kg"});
        EXPECT_EQ(units("TOTOVERFLOWINVENT"), Lines{"|en|E7 kg"});
    }
}

TEST_F(Totalizers, FailsafeOffersOffAtAdministratorAccessOnly) {
    for (int level : {0, 1, 2, 3}) {
        apply({{"HMISTATELOCKING", code(level)}});
        SCOPED_TRACE("level " + std::to_string(level));
        // Entry 3 is offered only at level 3. The bound stays 3 at every level.
        EXPECT_EQ(stored("TOTALLFAILSAFEMODE"), level == 3 ? span(0, 3) : span(0, 2));
        EXPECT_EQ(readsOfAttrs("TOTALLFAILSAFEMODE"), Lines{"HMISTATELOCKING"});
        const json j = attrs("TOTALLFAILSAFEMODE");
        EXPECT_EQ(j["type"]["enumUpperBound"], 3);
        EXPECT_TRUE(valid("TOTALLFAILSAFEMODE"));
        EXPECT_TRUE(valid("TOTALLRST"));
    }
    // The added entry uses the same text as entry 0 of an assignment.
    EXPECT_EQ(entryText(attrs("TOTALLFAILSAFEMODE"), 3), entryText(attrs("TOTASSIGN1"), 0));
}

TEST_F(Totalizers, AUnitSelectionReadsTheArbitraryTextBeforeAnEdit) {
    apply({{"TOTASSIGN2", code(4)}, {"SYSUNITARBITRARYMASS", "abcd"}});
    const std::string n = "TOTUNITMASS2";
    Lines entries;
    // The fixed texts of entries 0 to 5. Entry 6 takes the arbitrary text instead.
    const char* texts[] = {"|en|g", "|en|kg", "|en|t", "|en|oz (US)", "|en|lb", "|en|ton"};
    for (int v = 0; v <= 6; ++v) {
        // Entry objects are numbered from 1, so entry v is EnumEntry#(v+1).
        const std::string e = "EnumEntry#" + std::to_string(v + 1);
        entries = entries + Lines{"new " + e, e + ".SetValue(" + std::to_string(v) + ")"};
        if (v < 6)
            entries.push_back(e + ".SetDescription(" + json(texts[v]).dump() + ")");
        else
            entries =
                entries + itemRef(6, "SYSUNITARBITRARYMASS", 0) +
                Lines{"Kernel.GetVariable(ItemRef#6) -> Variable<SYSUNITARBITRARYMASS>",
                      "Variable<SYSUNITARBITRARYMASS>.GetItem() -> Item<SYSUNITARBITRARYMASS>",
                      "Item<SYSUNITARBITRARYMASS>.GetVariable() -> Variable<SYSUNITARBITRARYMASS>",
                      "Variable<SYSUNITARBITRARYMASS>.GetValue() -> String \"abcd\"", e + ".SetDescription(\"abcd\")"};
        entries = entries + Lines{e + ".SetHelp(\"\")"} +
                  onType(n, "Type#1", {"SetEnumEntry(" + std::to_string(v) + ", " + e + ")"});
    }
    // Three validity reads of the assignment use ItemRef#1 to #3. The pre-edit action then uses #4
    // and the post-edit notice #5, before the type and its seven entries, which is why the
    // arbitrary read in entry 6 gets #6.
    const Lines expected =
        Lines{var(n) + ".SetValidity(True)"} + read(1, "TOTASSIGN2", "Integer 4") + read(2, "TOTASSIGN2", "Integer 4") +
        read(3, "TOTASSIGN2", "Integer 4") + Lines{var(n) + ".SetValidity(True)"} + classFlags(n, {2}) +
        Lines{var(n) +
              ".SetLabel(\"|en|UNIT TOTALIZER|de|EINH.SUMMENZÄHL.|fr|UNITE.TOTALISAT.|it|UNITA  TOTALIZZ.\")"} +
        handling(n, {1, 0}) + Lines{"new ItemRefList#1"} + itemRef(4, "rd_SYSUNITARBITRARYMASS", 4) +
        Lines{"ItemRefList#1.Add(ItemRef#4, 1, 0)", var(n) + ".SetPreEditActions(ItemRefList#1)", "new ItemRefList#2"} +
        itemRef(5, "give_update_notice", 4) +
        Lines{"ItemRefList#2.Add(ItemRef#5, 1, 0)", var(n) + ".SetPostEditActions(ItemRefList#2)"} +
        onType(n, "Type#1", {"SetTypeCode(4)", "SetSize(1)", "SetEnumUpperBound(6)"}) + entries;
    EXPECT_EQ(recordAttrs(n), expected);
}

TEST_F(Totalizers, AnOverflowsCallSequence) {
    apply({{"TOTASSIGN3", code(8)}, {"TOTUNITVOL3", code(10)}, {"HMISTATELOCKING", code(1)}});
    const std::string n = "TOTOVERFLOW3";
    // At level 1 both handling indexes are first switched off. The level is read twice, and then
    // index 1 is set again. The unit is cleared to "" before the assignment and the volume
    // selection are read and the E7 text is set, which matches the two-entry chain of units.
    const Lines expected =
        Lines{var(n) + ".SetValidity(True)"} + read(1, "TOTASSIGN3", "Integer 8") +
        Lines{var(n) + ".SetValidity(True)"} + classFlags(n, {2, 9}) +
        Lines{var(n) + ".SetLabel(\"|en|OVERFLOW|de|ÜBERLAUF|fr|SUR DEBIT|it|SUPERAMENTO PORT\")",
              var(n) + ".SetHandling(0, False)", var(n) + ".SetHandling(1, False)"} +
        read(2, "HMISTATELOCKING", "Integer 1") + read(3, "HMISTATELOCKING", "Integer 1") +
        Lines{var(n) + ".SetHandling(1, True)", var(n) + ".SetConstantUnit(\"\")"} +
        read(4, "TOTASSIGN3", "Integer 8") + read(5, "TOTUNITVOL3", "Integer 10") +
        Lines{var(n) + ".SetConstantUnit(\"|en|E7 ozf\")", "new Type#1", var(n) + ".SetType(Type#1)"} +
        onType(n, "Type#1", {"SetTypeCode(0)"}) + numericDefaults(n, "Type#1") +
        onType(n, "Type#1",
               {"SetDisplayFormat(\"7.0f\")", "SetEditFormat(\"7.0f\")", "SetMinValue(0, Double -1e+21)",
                "SetMaxValue(0, Double 1e+21)"});
    EXPECT_EQ(recordAttrs(n), expected);
}

}  // namespace
}  // namespace subsystem11
