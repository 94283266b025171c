// Every current output variable's attributes, family by family and output by
// output, with every variable of its output available.
#include <optional>

#include "outputs.h"

namespace identitytest {
namespace {

using nlohmann::json;
using Attributes = IdentityTest;

// Checks every attribute of all current output variables against a table with one row per family,
// for outputs 1 to 3, with every variable made valid. Each row gives the expected class flags,
// label, write handling, unit, edit actions and type code. It also gives either a float range or
// an enumeration's bound and entries. The row functions take the output number, since actions,
// span entries and bounds differ between output 1 and the others. availableEverywhere sets the
// host so every variable is valid, and typeCalls extracts the type-object calls so their order can
// be compared.
struct Range {
    std::string format, min, max;  // min and max as the host receives them
};

struct Row {
    std::string family;
    json classFlags;
    std::string label;
    bool write;
    std::optional<std::string> unit;
    json (*actions)(int n);  // null: none
    int typeCode;
    std::optional<Range> range;      // FLOAT, else ENUMERATED
    int (*bound)(int n);             // ENUMERATED
    json (*entries)(int n);          // null: not checked here
};

json updateNotice(int) { return {{"postEdit", {"give_update_notice"}}}; }
// Output 1 gets no pre-edit action, so its variable must have no actions key. Outputs 2 and 3
// check IsCurr2Symmetry or IsCurr3Symmetry before an edit.
json symmetryCheck(int n) { return n == 1 ? json(nullptr) : json({{"preEdit", {"IsCurr" + std::to_string(n) + "Symmetry"}}}); }
json sendAndTrim(int n) {
    const std::string s = std::to_string(n);
    return {{"postEdit", {"send_CURROUTPADJSEL" + s, "TrimmCurrOutp" + s}}};
}

const char* const off = "|en|OFF|de|AUS|fr|ARRET|it|INATTIVO";

json spans(int n) {
    // Output 1 offers only the two HART spans, values 2 and 5, while the other outputs offer only
    // 0, 1, 3 and 4. The span row's bound follows this: 5 for output 1 and 4 for the others.
    if (n == 1) return {{2, "|en|4-20mA(25mA) HART"}, {5, "|en|4-20mA HART"}};
    return {{0, "|en|0-20mA(25mA)"}, {1, "|en|4-20mA(25mA)"}, {3, "|en|0-20mA"}, {4, "|en|4-20mA"}};
}
// The symmetry entry 1 is stored only after the symmetry flag is read. availableEverywhere sets
// that flag to 1 on each output, and with that value all three entries are expected.
json modes(int) {
    return {{0, "|en|STANDARD|de|STANDARD|fr|STANDARD|it|STANDARD"},
            {1, "|en|SYMMETRY|de|SYMMETRIE|fr|SYMETRIQUE|it|SIMMETRICO"},
            {2, "|en|PULSATING FLOW|de|PULS.DURCHFLUSS|fr|DEBIT PULSE|it|PORTATA PULSANTE"}};
}
json failsafeModes(int) {
    return {{0, "|en|MIN. CURRENT|de|MIN. STROMWERT|fr|COURANT MIN.|it|CORRENTE AL MIN."},
            {1, "|en|MAX. CURRENT|de|MAX. STROMWERT|fr|COURANT MAX.|it|CORRENTE AL MAX."},
            {2, "|en|HOLD VALUE|de|LETZTER WERT|fr|BLOCAGE DERN.VAL|it|ULTIMO VALORE"},
            {3, "|en|ACTUAL VALUE|de|AKTUELLER WERT|fr|VAL. INSTANTANEE|it|VALORE ATTUALE"}};
}
json onOff(int) { return {{0, off}, {1, "|en|ON|de|EIN|fr|MARCHE|it|ATTIVO"}}; }
json points(int) { return {{0, off}, {1, "|en|4 mA"}, {2, "|en|20 mA"}}; }
json terminals(int) {
    return {{0, "|en|26+ / 27-"}, {1, "|en|24+ / 25-"}, {2, "|en|22+ / 23-"}, {3, "|en|20+ / 21-"}};
}

// Limits reach the host with their numeric kind, so a minimum of 0 sent as Integer 0 differs from
// a Double. The time constant's range also mixes Double 0.01 with Integer 100.
const std::string anyNumber = "Double -1e+21", huge = "Double 1e+21", zero = "Integer 0";

// Built once on first use. Only the row count is compared with allFamilies(), so adding a family
// means adding a row here.
const std::vector<Row>& rows() {
    static const std::vector<Row> table = {
        {"CURROUTPASSIGN", {2}, "|en|ASSIGN CURRENT|de|ZUORDNUNG STROM|fr|AFFECT.SOR.COUR.|it|ASSEGN. CORRENTE", true,
         std::nullopt, updateNotice, 4, std::nullopt, [](int) { return 434; }, nullptr},
        {"CURROUTPSPAN", {2}, "|en|CURRENT SPAN|de|STROMBEREICH|fr|GAMME COURANT|it|CAMPO USC.CORREN", true,
         std::nullopt, nullptr, 4, std::nullopt, [](int n) { return n == 1 ? 5 : 4; }, spans},
        {"CURROUTPASSIGNEDVAL04MA", {2}, "|en|VALUE 0_4mA|de|WERT 0_4mA|fr|VALEUR 0_4mA|it|VALORE 0-4mA", true,
         "|en|kg/h", updateNotice, 0, Range{"5.4f", anyNumber, huge}, nullptr, nullptr},
        {"CURROUTPASSIGNEDVAL20MA", {2}, "|en|VALUE 20mA|de|WERT 20mA|fr|VALEUR 20mA|it|VALORE 20mA", true,
         "|en|kg/h", updateNotice, 0, Range{"5.4f", anyNumber, huge}, nullptr, nullptr},
        {"CURROUTPMEASURINGMODE", {2}, "|en|MEASURING MODE|de|MESSMODUS|fr|MODE MESURE|it|MODO MISURA", true,
         std::nullopt, symmetryCheck, 4, std::nullopt, [](int) { return 3; }, modes},
        {"CURROUTPTIMECONST", {2}, "|en|TIME CONSTANT|de|ZEITKONSTANTE|fr|CONSTANTE TEMPS|it|COSTANTE TEMPO", true,
         "|en|s", nullptr, 0, Range{"5.2f", "Double 0.01", "Integer 100"}, nullptr, nullptr},
        {"CURROUTPFAILSAFEMODE", {2}, "|en|FAILSAFE MODE|de|FEHLERVERHALTEN|fr|MODE DEFAUT|it|MODO SICUREZZA", true,
         std::nullopt, nullptr, 4, std::nullopt, [](int) { return 3; }, failsafeModes},
        {"CURROUTPNOMINALCURR", {2, 9}, "|en|ACTUAL CURRENT|de|ISTWERT STROM|fr|COURANT NOM.|it|CORRENTENOMIN.", false,
         "|en|mA", nullptr, 0, Range{"5.2f", zero, huge}, nullptr, nullptr},
        {"CURROUTPSIMMODE", {2}, "|en|SIMULATION CURR.|de|SIMULATION STROM|fr|SIMUL.COURANT|it|SIMULAZ.CORRENTE", true,
         std::nullopt, updateNotice, 4, std::nullopt, [](int) { return 1; }, onOff},
        {"CURROUTPSIMVAL", {2}, "|en|VALUE SIM.CURR.|de|WERT SIMUL.STROM|fr|VALEUR.COUR.SIM.|it|VALORE SIM. CORR", true,
         "|en|mA", nullptr, 0, Range{"5.2f", zero, "Integer 25"}, nullptr, nullptr},
        {"CURROUTPADJSEL", {2}, "|en|CURRENT ADJUST|de|STROMABGLEICH|fr|ADJUST.COURANT|it|REGOLAZ.CORRENTE", true,
         std::nullopt, sendAndTrim, 4, std::nullopt, [](int) { return 2; }, points},
        {"CURROUTPADJVAL", {2}, "|en|VAL.CURR.ADJUST|de|WERT ABGLEICH|fr|AJUST.VALEUR|it|VAL. REGOL.CORR.", true,
         "|en|mA", nullptr, 0, Range{"5.4f", anyNumber, huge}, nullptr, nullptr},
        {"CURROUTPTERMINALNO", {2}, "|en|TERMINAL NO.|de|KLEMMENNUMMER|fr|NUMEROS BORNES|it|MORSETTO No.", false,
         std::nullopt, nullptr, 4, std::nullopt, [](int) { return 3; }, terminals},
    };
    return table;
}

// Every variable of the three outputs available, scale values 0 in kg/h.
void availableEverywhere(hostlib::Host& host) {
    // Both slots at 96 fit outputs 2 and 3. Level 2 is the access level under which the adjustment
    // variables stay valid; levels 1 and 3 drop them.
    host.setValue("HWBLOCKTABLEENTRY2", code(96));
    host.setValue("HWBLOCKTABLEENTRY3", code(96));
    host.setValue("HMISTATELOCKING", code(2));
    host.setValue("SYSUNITMASSFLOW", code(6));
    for (int n = 1; n <= 3; ++n) {
        const std::string s = std::to_string(n);
        // Assignment 2 is MASS FLOW in the assignment texts. Simulation 1 and adjustment selection
        // 1 keep CURROUTPSIMVAL and CURROUTPADJVAL valid, and the scale value rows then expect
        // kg/h.
        host.setValue("CURROUTPASSIGN" + s, code(2));
        host.setValue("CURROUTPSIMMODE" + s, code(1));
        host.setValue("CURROUTPADJSEL" + s, code(1));
        host.setValue("CURROUTPASSIGNEDVAL04MA" + s, 0.0);
        host.setValue("CURROUTPASSIGNEDVAL20MA" + s, 0.0);
        host.setValue("is_Curr" + s + "Symmetry", code(1));
    }
}

// The calls made on the type object, each without the GetType before it.
Lines typeCalls(const Lines& calls) {
    Lines out;
    for (const auto& line : calls)
        if (line.starts_with("Type#1.")) out.push_back(line.substr(6));
    return out;
}

TEST_F(Attributes, EveryVariableCarriesItsFamilysAttributes) {
    availableEverywhere(host);
    // Stops early when the table and the family list differ in length, such as when a family is
    // added without a row.
    ASSERT_EQ(rows().size(), allFamilies().size());
    for (const Row& row : rows()) {
        for (int n = 1; n <= 3; ++n) {
            const std::string name = row.family + std::to_string(n);
            SCOPED_TRACE(name);
            json j;
            const Lines calls = record([&] { j = attrs(name); });
            EXPECT_EQ(j["valid"], true);
            EXPECT_EQ(j["class"], row.classFlags);
            EXPECT_EQ(j["label"], row.label);
            EXPECT_FALSE(j.contains("help"));
            EXPECT_EQ(j["handling"], json({{"read", true}, {"write", row.write}}));
            EXPECT_EQ(j.contains("unit"), row.unit.has_value());
            if (row.unit) {
                EXPECT_EQ(j["unit"], *row.unit);
            }
            // A null actions function and an absent actions key both compare as null. Rows without
            // actions, and symmetryCheck for output 1, therefore require the key to be absent.
            const json actions = row.actions ? row.actions(n) : json(nullptr);
            EXPECT_EQ(j.contains("actions") ? j["actions"] : json(nullptr), actions);

            const json& type = j["type"];
            EXPECT_EQ(type["code"], row.typeCode);
            if (row.range) {
                EXPECT_FALSE(type.contains("size"));
                // The type first gets the defaults (code 0, factor 1, %G formats, arithmetic flag
                // 0) and only then the row's formats and limits. Each format is therefore set
                // twice, in this order.
                EXPECT_EQ(typeCalls(calls),
                          (Lines{".SetTypeCode(0)", ".SetScalingFactor(Integer 1)", ".SetDisplayFormat(\"%G\")",
                                 ".SetEditFormat(\"%G\")", ".SetArithmeticFlag(0)",
                                 ".SetDisplayFormat(\"" + row.range->format + "\")",
                                 ".SetEditFormat(\"" + row.range->format + "\")", ".SetMinValue(0, " + row.range->min + ")",
                                 ".SetMaxValue(0, " + row.range->max + ")"}));
            } else {
                EXPECT_EQ(type["size"], 1);
                EXPECT_EQ(type["enumUpperBound"], row.bound(n));
                for (const auto& e : type["enum"]) EXPECT_EQ(e["help"], "");
            }
            // Rows with null entries are skipped here. The others are compared as [value,
            // description] pairs in stored order.
            if (row.entries) {
                json entries = json::array();
                for (const auto& e : type["enum"]) entries.push_back({e["value"], e["description"]});
                EXPECT_EQ(entries, row.entries(n));
            }
        }
    }
}

}  // namespace
}  // namespace identitytest
