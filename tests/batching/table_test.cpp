// Every variable of the recipe configuration, computed on a fresh object with
// the device holding no value at all: the groups each one sets whatever its
// validity.
#include "fixture.h"

namespace batchingtest {
namespace {

using identitytest::enumerated;
using identitytest::floating;
using identitytest::readWrite;
using identitytest::updateNotice;

// One variable's groups as dump() shows them (null: not set), its type
// without the entries, and the number of entries stored.
struct Row {
    // A null group means the variable does not set it.
    std::string name;
    json classes, label, actions, unit, type;
    // Counted separately because the enumeration is removed from the type before comparing.
    size_t entries = 0;
};

// Recipe 4's assignment and recipe 2's input format expect the same texts with the languages in
// another order.
const std::string AssignLabel = "|en|ASSIGN BATCH VAR|de|ZUORD.FÜLLGRÖSSE|fr|ASSIGN BATCH VAR|it|ASSIGN BATCH VAR";
const std::string FormatLabel = "|en|INPUT FORMAT|de|EINGABEFORMAT|fr|INPUT FORMAT|it|INPUT FORMAT";

std::vector<Row> table() {
    // none is the null that marks a group as absent.
    const json plain = {2}, dynamic = {2, 9}, none = nullptr;
    const json quantity = floating("5.4f", 0, 1e21);
    // The selector comes first: its six name readers are in recipe order, with an upper bound of 5
    // and six entries stored even though no name is held.
    std::vector<Row> rows = {
        {"BATCHINGBATCHSELECTOR", plain, "|en|BATCH SELECTOR|de|FÜLL AUSWAHL|fr|BATCH SELECTOR|it|BATCH SELECTOR",
         json::parse(R"({"preEdit": ["rd_BATCHINGBATCHNAME1", "rd_BATCHINGBATCHNAME2", "rd_BATCHINGBATCHNAME3",
                          "rd_BATCHINGBATCHNAME4", "rd_BATCHINGBATCHNAME5", "rd_BATCHINGBATCHNAME6"],
                         "postEdit": ["give_update_notice"]})"),
         none, enumerated(5), 6}};
    // Nine rows per recipe; with the selector row that makes 1 + 6 × 9 = 55 rows.
    for (int n = 1; n <= Recipes; ++n) {
        auto row = [&](const std::string& family, const json& classes, const std::string& label, const json& actions,
                       const json& unit, const json& type, size_t entries) {
            rows.push_back({member(family, n), classes, label, actions, unit, type, entries});
        };
        row("BATCHINGBATCHNAME", plain, "|en|BATCH NAME|de|FÜLL NAME", none, none, {{"code", 7}, {"size", 8}}, 0);
        // With no value held, the assignment stores four entries.
        row("BATCHINGASSIGN", plain,
            n == 4 ? "|de|ZUORD.FÜLLGRÖSSE|fr|ASSIGN BATCH VAR|it|ASSIGN BATCH VAR|en|ASSIGN BATCH VAR" : AssignLabel,
            updateNotice, none, enumerated(57), 4);
        row("BATCHINGINPUTFORMAT", plain,
            n == 2 ? "|it|INPUT FORMAT|en|INPUT FORMAT|de|EINGABEFORMAT|fr|INPUT FORMAT" : FormatLabel, updateNotice,
            none, enumerated(1), 2);
        // The unit is set to an empty string, which differs from a row with no unit group at all.
        row("BATCHINGBATCHQTY", plain, "|en|BATCH QUANTITY|de|FÜLLMENGE|fr|BATCH QUANTITY|it|BATCH QUANTITY", none,
            "", quantity, 0);
        row("BATCHINGCOMPENSATIONQTY", dynamic,
            "|en|FIX COMP. QUANT.|de|FIXE KORREKTUR|fr|FIX COMP. QUANT.|it|FIX COMP. QUANT.", none, "",
            floating("5.4f", -1e21, 1e21), 0);
        row("BATCHINGCOMPENSATIONMODE", plain,
            "|en|COMPENSAT. MODE|de|KORREKTUR MODUS|fr|COMPENSAT. MODE|it|COMPENSAT. MODE", updateNotice, none,
            enumerated(2), 3);
        row("BATCHINGCALCULATIONMODE", plain,
            "|en|CALCULATION MODE|de|NACHLAUFKORREKT.|fr|CALCULATION MODE|it|CALCULATION MODE", none, none,
            enumerated(1), 2);
        row("BATCHINGCALCULATIONRANGE", plain,
            "|en|AVERAGING DRIP|de|BERECH. NACHLAUF|fr|AVERAGING DRIP|it|AVERAGING DRIP", none, "|en|Cycle",
            floating("7.6f", 0, 100), 0);
        // Only one entry is stored when nothing is held, while the entry test below expects three
        // under its settings.
        row("BATCHINGBATCHSTAGES", plain, "|en|BATCH STAGES|de|FÜLLSTUFEN|fr|BATCH STAGES|it|BATCH STAGES",
            updateNotice, none, enumerated(3), 1);
    }
    return rows;
}

using RecipeTable = RecipeTest;

TEST_F(RecipeTable, EveryVariableSetsItsGroupsWhateverItsValidity) {
    const std::vector<Row> rows = table();
    ASSERT_EQ(rows.size(), 55u);
    for (const Row& row : rows) {
        json state = fresh(row.name);
        // Falls back to an empty array when there is no enumeration, so a non-enumerated type
        // counts 0 entries; it is then erased so the type can be compared without it.
        const size_t stored = state["type"].value("enum", json::array()).size();
        state["type"].erase("enum");
        // Nothing else is set: no help text, and no list or unit where the row has none.
        json expected = {{"valid", false}, {"class", row.classes}, {"label", row.label}, {"handling", readWrite},
                         {"type", row.type}};
        // Optional groups are added only where the row has them, so a group set by a variable that
        // should lack it fails the comparison.
        if (!row.actions.is_null()) expected["actions"] = row.actions;
        if (!row.unit.is_null()) expected["unit"] = row.unit;
        EXPECT_EQ(state, expected) << row.name;
        EXPECT_EQ(stored, row.entries) << row.name;
    }
}

// These device values lead to the entry lists below, including ten entries for the assignment.
TEST_F(RecipeTable, TheEntryTextsOfTheRecipeChoices) {
    set("VERSIONINFOPCARDDENSFCT", 1);
    set("DENSITYPARADENSFUNCTIONASSIGN", 1);
    set("HWBLOCKTABLEENTRY2", 68);
    set("HWBLOCKTABLEENTRY3", 72);
    set("HWBLOCKTABLEENTRY4", 72);
    set("HMISTATELOCKING", 2);
    const std::vector<std::pair<std::string, json>> choices = {
        {"BATCHINGASSIGN3", {{0, "|en|OFF|de|AUS|fr|ARRET|it|INATTIVO"},
                             {2, "|en|MASS FLOW|de|MASSEFLUSS|fr|DEBIT MASSIQUE|it|PORTATA MASSICA"},
                             {5, "|en|VOLUME FLOW|de|VOLUMENFLUSS|fr|DEBIT VOLUMIQUE|it|PORTATA VOLUMETR"},
                             {6, "|en|COR. VOLUME FLOW|de|NORMVOLUMENFLUSS|fr|DEBIT VOLUME STD|it|PORTATA VOL.STD."},
                             {7, "|en|TARG.MASS FLOW|de|ZIEL MASSEFLUSS|fr|TARG.MASS FLOW|it|PORT.MASS.TARGET"},
                             {8, "|en|TARG.VOL.FLOW|de|ZIEL VOL. FLUSS|fr|TARG.VOL.FLOW|it|PORT.VOL.TARGET"},
                             {9, "|en|COR.TARG.V.FL.|de|ZIEL N. VOL. FL.|fr|COR.TARG.V.FL.|it|POR.VOL.COR.TARG"},
                             {10, "|en|CARR.MASS FLOW|de|TRÄGER MASSE FL.|fr|CARR.MASS FLOW|it|PORT.MASSA CARR"},
                             {11, "|en|CARR.VOL.FLOW|de|TRÄGER VOL FLUSS|fr|CARR.VOL.FLOW|it|PORT.VOLUM.CARR."},
                             {12, "|en|COR.CARR.V.FL|de|TRÄGER N. VOL FL|fr|COR.CARR.V.FL|it|POR.VOL.COR.CARR"}}},
        {"BATCHINGINPUTFORMAT5", {{0, "|en|VALUE-INPUT|de|WERT-EINGABE|fr|VALUE-INPUT|it|VALUE-INPUT"},
                                  {1, "|en|%-INPUT|de|%-EINGABE|fr|%-INPUT|it|%-INPUT"}}},
        {"BATCHINGCOMPENSATIONMODE1", {{0, "|en|OFF|de|AUS|fr|ARRET|it|INATTIVO"},
                                       {1, "|en|MODE 1|de|MODUS 1|fr|MODE 1|it|MODO 1"},
                                       {2, "|en|MODE 2|de|MODUS 2|fr|MODE 2|it|MODO 2"}}},
        {"BATCHINGCALCULATIONMODE6",
         {{0, "|en|ALL|de|ALLE|fr|ALL|it|ALL"}, {1, "|en|SELECTION|de|AUSWAHL|fr|SELECTION|it|SELECTION"}}},
        {"BATCHINGBATCHSTAGES2", {{0, "|en|1 STAGE|de|1 STUFIG|fr|1 STAGE|it|1 STAGE"},
                                  {1, "|en|2 STAGES|de|2 STUFIG|fr|2 STAGES|it|2 STAGES"},
                                  {2, "|en|3 STAGES|de|3 STUFIG|fr|3 STAGES|it|3 STAGES"}}},
    };
    for (const auto& [name, texts] : choices) {
        json expected = json::array();
        // Each pair holds a value and its description; the help text is always empty.
        for (const auto& t : texts) expected.push_back({{"value", t[0]}, {"description", t[1]}, {"help", ""}});
        EXPECT_EQ(fresh(name)["type"]["enum"], expected) << name;
    }
}

}  // namespace
}  // namespace batchingtest
