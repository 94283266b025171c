// A display line's 100 % values, format and display mode: valid by what the
// line's own assignment shows, the 100 % values in the unit of that flow.
#include "../relay_status_input/fixture.h"

namespace identitytest {
namespace {

using LineValues = Subsystem;

// The suffixes come in pairs of line and twin, so an index XOR 1 gives the twin: 0↔1, 2↔3, 4↔5.
const std::string suffixes[] = {"", "MULTMAIN", "ADD", "MULTADD", "INFO", "MULTINFO"};
// Every line except the main pair has bar graphs.
bool barGraphs(const std::string& suffix) { return suffix != "" && suffix != "MULTMAIN"; }

// The variables of one line that depend on its assignment.
Names lineNames(const std::string& suffix) {
    // The display mode joins the set only on lines with bar graphs.
    Names names = {"HMIHUNDREDPERCENTVAL" + suffix, "HMIHUNDREDPERCVALSTDVOLFL" + suffix, "HMIFORMAT" + suffix};
    if (barGraphs(suffix)) names.insert("HMIDISPLAYMODE" + suffix);
    return names;
}

TEST_F(LineValues, EachLinesVariablesFollowOnlyItsOwnAssignment) {
    // assignment -> valid families: P 100 % value, C corrected 100 % value, F format, D display mode;
    // main lines, then the lines with bar graphs.
    const struct {
        // For example, assignment 10 leaves everything on the main lines invalid but makes P and D
        // valid on bar-graph lines. Assignment -1 makes nothing valid.
        int assignment;
        std::string main, others;
    } cases[] = {
        {0, "", ""},     {1, "F", "F"},  {2, "PF", "PF"}, {3, "F", "F"},  {4, "PF", "PF"}, {5, "F", "F"},
        {6, "CF", "CF"}, {8, "F", "F"},  {9, "", ""},     {10, "", "PD"}, {11, "", "PD"},  {12, "", "CD"},
        {13, "", ""},    {14, "", ""},   {15, "F", "F"},  {20, "F", "F"}, {22, "F", "F"},  {23, "", ""},
        {52, "", ""},    {53, "F", "F"}, {54, "F", "F"},  {55, "F", "F"}, {56, "", "F"},   {57, "", "F"},
        {58, "", ""},    {59, "", ""},   {60, "", ""},    {61, "", ""},   {62, "F", "F"},  {84, "F", "F"},
        {85, "", ""},    {-1, "", ""},
    };
    // Maps each letter of the case strings to its family name.
    const std::pair<char, std::string> families[] = {
        {'P', "HMIHUNDREDPERCENTVAL"}, {'C', "HMIHUNDREDPERCVALSTDVOLFL"}, {'F', "HMIFORMAT"}, {'D', "HMIDISPLAYMODE"}};
    for (const auto& c : cases) {
        for (size_t line = 0; line < 6; ++line) {
            const std::string& suffix = suffixes[line];
            SCOPED_TRACE(testing::Message() << "line '" << suffix << "' assigned " << c.assignment);
            host.clearValues();
            set("HMIASSIGNLINE" + suffix, c.assignment);
            set("HMIASSIGNLINE" + suffixes[line ^ 1], 2);  // the twin shows something else
            // Assignment 2 on the twin would make P and F valid if it counted, so any validity
            // here must come from the line's own assignment.
            Names valid;
            for (const auto& [letter, family] : families)
                if ((barGraphs(suffix) ? c.others : c.main).find(letter) != std::string::npos)
                    valid.insert(family + suffix);
            expectValidOnly(lineNames(suffix), valid);
        }
    }
}

TEST_F(LineValues, ConditionsReadTheAssignmentForEveryComparison) {
    auto times = [](int n, const std::string& name) { return Lines(n, name); };
    // Each comparison in a condition reads the assignment anew, so the read count equals the
    // number of comparisons. The information line's format, for example, reads it 8 times.
    EXPECT_EQ(validityReads("HMIHUNDREDPERCENTVALMULTMAIN"), times(2, "HMIASSIGNLINEMULTMAIN"));
    EXPECT_EQ(validityReads("HMIHUNDREDPERCENTVALINFO"), times(4, "HMIASSIGNLINEINFO"));
    EXPECT_EQ(validityReads("HMIHUNDREDPERCVALSTDVOLFL"), times(1, "HMIASSIGNLINE"));
    EXPECT_EQ(validityReads("HMIHUNDREDPERCVALSTDVOLFLADD"), times(2, "HMIASSIGNLINEADD"));
    EXPECT_EQ(validityReads("HMIFORMATMULTINFO"), times(8, "HMIASSIGNLINEMULTINFO"));
    EXPECT_EQ(validityReads("HMIDISPLAYMODEADD"), times(2, "HMIASSIGNLINEADD"));
    // the unit: the assignment once more, then the system unit
    set("HMIASSIGNLINEADD", 11);
    EXPECT_EQ(readsIn(recordAttrs("HMIHUNDREDPERCENTVALADD")), times(5, "HMIASSIGNLINEADD") + Lines{"SYSUNITVOLFLOW"});
    // the corrected flow's unit whatever the line shows
    EXPECT_EQ(readsIn(recordAttrs("HMIHUNDREDPERCVALSTDVOLFLADD")),
              times(2, "HMIASSIGNLINEADD") + Lines{"SYSUNITSTDVOLFLOW"});
}

struct UnitCase {
    std::string variable, line;  // the 100 % value and its line's assignment
    int assignment;
    std::vector<std::pair<std::string, Variant>> settings;
    std::string unit;
};

TEST_F(LineValues, The100PercentValuesTakeTheUnitOfTheFlowShown) {
    // Wraps an integer as the 16-bit code the host stores.
    auto c = [](int16_t v) { return Variant(v); };
    const Variant arbitrary("Xu");
    const std::string main = "HMIASSIGNLINE", add = "HMIASSIGNLINEADD", info = "HMIASSIGNLINEINFO";
    // A main line assigned 10 gives an empty unit even with a mass unit set. Arbitrary codes take
    // the text "Xu". The corrected value gets its unit from the corrected flow code alone, even
    // where assignment 0 makes it invalid.
    const std::vector<UnitCase> cases = {
        {"HMIHUNDREDPERCENTVAL", main, 2, {{"SYSUNITMASSFLOW", c(6)}}, "|en|kg/h"},
        {"HMIHUNDREDPERCENTVAL", main, 2, {{"SYSUNITMASSFLOW", c(23)}}, "|en|ton/d"},
        {"HMIHUNDREDPERCENTVAL", main, 2, {{"SYSUNITMASSFLOW", c(28)}}, ""},
        {"HMIHUNDREDPERCENTVAL", main, 10, {{"SYSUNITMASSFLOW", c(6)}}, ""},
        {"HMIHUNDREDPERCENTVALMULTMAIN",
         "HMIASSIGNLINEMULTMAIN",
         4,
         {{"SYSUNITVOLFLOW", c(83)}},
         "|en|imp.bbl/d PETR."},
        {"HMIHUNDREDPERCENTVALINFO", info, 11, {{"SYSUNITVOLFLOW", c(86)}, {"SYSUNITARBITRARYVOL", arbitrary}}, "Xu"},
        {"HMIHUNDREDPERCENTVALMULTADD",
         "HMIASSIGNLINEMULTADD",
         10,
         {{"SYSUNITMASSFLOW", c(24)}, {"SYSUNITARBITRARYMASS", arbitrary}},
         "Xu"},
        {"HMIHUNDREDPERCENTVALADD", add, 4, {{"SYSUNITVOLFLOW", c(0)}}, "|en|cm³/s"},
        {"HMIHUNDREDPERCENTVALADD", add, 12, {{"SYSUNITVOLFLOW", c(0)}}, ""},
        {"HMIHUNDREDPERCENTVALADD", add, 1, {{"SYSUNITMASSFLOW", c(0)}}, ""},
        {"HMIHUNDREDPERCVALSTDVOLFL", main, 6, {{"SYSUNITSTDVOLFLOW", c(6)}}, "|en|Nm³/h"},
        {"HMIHUNDREDPERCVALSTDVOLFLINFO", info, 12, {{"SYSUNITSTDVOLFLOW", c(15)}}, "|en|Scf/d"},
        {"HMIHUNDREDPERCVALSTDVOLFLINFO", info, 12, {{"SYSUNITSTDVOLFLOW", c(16)}}, ""},
        {"HMIHUNDREDPERCVALSTDVOLFLADD",
         add,
         0,
         {{"SYSUNITSTDVOLFLOW", c(0)}},
         "|en|Nl/s"},  // invalid, unit all the same
    };
    for (const UnitCase& u : cases) {
        SCOPED_TRACE(testing::Message() << u.variable << " " << u.assignment << ", case " << (&u - cases.data()));
        host.clearValues();
        set(u.line, u.assignment);
        // The settings hold Variants, so they go straight to the host rather than through set.
        for (const auto& [name, value] : u.settings) host.setValue(name, value);
        EXPECT_EQ(attrs(u.variable)["unit"], u.unit);
    }
}

TEST_F(LineValues, TheFormatAndDisplayModeListsNeverChange) {
    // These assignments include both valid and invalid cases for the lines, and the lists stay the
    // same under each.
    for (int assignment : {0, 10, 62}) {
        set("HMIASSIGNLINEINFO", assignment);
        set("HMIASSIGNLINE", assignment);
        EXPECT_EQ(entries("HMIFORMAT"), span(0, 4));
        EXPECT_EQ(entries("HMIDISPLAYMODEINFO"), span(0, 1));
    }
    json format = fresh("HMIFORMATMULTADD");
    // The fifth entry, value 4, is the last one and matches the upper bound.
    EXPECT_EQ(format["type"]["enum"][4]["description"], "|en|x.xxxx");
    EXPECT_EQ(format["type"]["enumUpperBound"], 4);
    EXPECT_EQ(fresh("HMIDISPLAYMODEMULTINFO")["type"]["enumUpperBound"], 1);
}

TEST_F(LineValues, TheAdditionalLines100PercentValueCallsInOrder) {
    const std::string n = "HMIHUNDREDPERCENTVALADD", a = "HMIASSIGNLINEADD";
    set(a, 10);
    set("SYSUNITMASSFLOW", 4);
    // The form in which the recorder logs the integer 10 that was read.
    const std::string ten = "Integer 10";
    // Validity is first set to True as a default, then reads 1 to 4 of the assignment decide it.
    // The constant unit is first set empty, then read 5 of the assignment and read 6 of mass flow
    // code 4 lead to kg/s.
    Lines expected = Lines{var(n) + ".SetValidity(True)"} + reads(1, 4, a, ten) + Lines{var(n) + ".SetValidity(True)"} +
                     classFlags(n, {2}) +
                     Lines{var(n) + ".SetLabel(\"|en|100%-VALUE|de|100%-WERT|fr|VALEUR 100%|it|VALORE 100%\")"} +
                     handling(n, {1, 0}) + Lines{var(n) + ".SetConstantUnit(\"\")"} + read(5, a, ten) +
                     read(6, "SYSUNITMASSFLOW", "Integer 4") + Lines{var(n) + ".SetConstantUnit(\"|en|kg/s\")"} +
                     floatType(n, "5.4f", "Double -1e+21", "Double 1e+21");
    EXPECT_EQ(recordAttrs(n), expected);
}

TEST_F(LineValues, TheMainLinesFormatCallsInOrder) {
    const std::string n = "HMIFORMATMULTMAIN", a = "HMIASSIGNLINEMULTMAIN";
    set(a, 56);
    // Assignment 56 makes the format invalid on a main line, as in the validity cases, after eight
    // reads of the assignment.
    Lines expected = Lines{var(n) + ".SetValidity(True)"} + reads(1, 8, a, "Integer 56") +
                     Lines{var(n) + ".SetValidity(False)"} + classFlags(n, {2}) +
                     Lines{var(n) + ".SetLabel(\"|en|FORMAT|de|FORMAT|fr|FORMAT|it|FORMATO\")"} + handling(n, {1, 0}) +
                     onType(n, "Type#1", {"SetTypeCode(4)", "SetSize(1)", "SetEnumUpperBound(4)"});
    const char* formats[] = {"|en|xxxxx.", "|en|xxxx.x", "|en|xxx.xx", "|en|xx.xxx", "|en|x.xxxx"};
    // The recorded entries are numbered from 1, while their values run from 0 to 4.
    for (int v = 0; v <= 4; ++v) expected = expected + enumEntry(n, v + 1, v, formats[v]);
    EXPECT_EQ(recordAttrs(n), expected);
}

}  // namespace
}  // namespace identitytest
