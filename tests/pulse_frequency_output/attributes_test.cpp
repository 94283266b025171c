// Every variable of both outputs: its place in the registration, and the
// attributes it receives while the module is absent (invalid, yet complete).
#include <algorithm>
#include <optional>

#include "outputs.h"

namespace outputstest {
namespace {

using nlohmann::json;
using Attributes = Outputs;

// Post-edit method expected on every row that passes it; the check expects it as the single entry
// of actions["postEdit"].
constexpr const char* UpdateNotice = "give_update_notice";
// Hz is the unit text of the frequency variables. Any and AnyMax are the bound texts expected in
// the recorded SetMinValue/SetMaxValue calls of the unbounded float variables.
const std::string Hz = "|en|Hz", Any = "Double -1e+21", AnyMax = "Double 1e+21";

// Expected float shape: the unit, one format checked as both display and edit format, and the
// bound texts that must follow "SetMinValue(0, " and "SetMaxValue(0, ".
struct Float {
    std::string unit, format, min, max;
};

// Expected enumeration shape: bound is compared with type.enumUpperBound, and entries with the
// values storedEntries finds in the recorded calls.
struct Enumerated {
    int bound;
    std::vector<int> entries;  // stored while every condition is false
};

// One expected variable; the test applies each row to both outputs by appending 1 and 2 to name.
struct Row {
    std::string name;  // without the output digit
    std::string label;
    std::variant<Float, Enumerated> type;
    std::string postEdit = "";  // the one post-edit method
    std::string preEdit = "";   // the one pre-edit method, with "n" for the output digit
    // Expected handling is read true and write equal to !readOnly.
    bool readOnly = false;
    bool dynamic = false;  // class flag 9 besides 2
};

// Built once on first call as a function-local static and returned by reference. The size assert
// in the completeness test ties its count to outputVariables(); rows are looked up by their own
// name, not by position.
const std::vector<Row>& rows() {
    static const std::vector<Row> all = {
        {"PULSEFREQOUTPOPERATIONMODE", "|en|OPERATION MODE|de|BETRIEBSART|fr|TYPE COMPTAGE|it|MODO OPERATIVO",
         Enumerated{2, {0, 1, 2}}, UpdateNotice},
        {"FREQOUTPASSIGN", "|en|ASSIGN FREQUENCY|de|ZUORDNG.FREQUENZ|fr|AFFECT. FREQ.|it|ASSEGN.FREQUENZA",
         Enumerated{349, {0, 2, 5, 6, 7, 8, 9}}, UpdateNotice},
        {"FREQOUTPSTARTFREQ", "|en|START VALUE FREQ|de|ANFANGSFREQUENZ|fr|FREQUENCE MIN|it|INIZIO SCALA FR.",
         Float{Hz, "5.4f", "Integer 0", "Integer 10000"}},
        {"FREQOUTPENDFREQ", "|en|END VALUE FREQ|de|ENDFREQUENZ|fr|FREQUENCE MAX|it|FONDO SCALA FRE.",
         Float{Hz, "5.4f", "Integer 2", "Integer 10000"}},
        {"FREQOUTPSTARTVAL", "|en|VALUE f LOW|de|WERT f MIN|fr|VAL. FREQ. MIN|it|INIZIO SCALA FRE",
         Float{"", "5.4f", Any, AnyMax}, UpdateNotice},
        {"FREQOUTPENDVAL", "|en|VALUE f HIGH|de|WERT f MAX|fr|VAL. FREQ. MAX|it|FONDO SCALA FREQ",
         Float{"", "5.4f", Any, AnyMax}, UpdateNotice},
        {"FREQOUTPMEASURINGMODE", "|en|MEASURING MODE|de|MESSMODUS|fr|MODE MESURE|it|MODO MISURA",
         Enumerated{3, {0, 2}}, "", "IsFreqnSymmetry"},
        {"FREQOUTPSIGNAL", "|en|OUTPUT SIGNAL|de|AUSGANGSSIGNAL|fr|SIGNAL DE SORTIE|it|SEGNALE USCITA",
         Enumerated{3, {0, 1, 2, 3}}},
        {"FREQOUTPTIMECONST", "|en|TIME CONSTANT|de|ZEITKONSTANTE|fr|CONSTANTE TEMPS|it|COSTANTE TEMPO",
         Float{"|en|s", "5.2f", "Integer 0", "Integer 100"}},
        {"FREQOUTPFAILSAFEMODE", "|en|FAILSAFE MODE|de|FEHLERVERHALTEN|fr|MODE DEFAUT|it|MODO SICUREZZA",
         Enumerated{3, {0, 1, 2, 3}}, UpdateNotice},
        {"FREQOUTPFAILSAFEVAL", "|en|FAILSAFE VALUE|de|WERT STÖRPEGEL|fr|VALEUR SI DEF.|it|VALORE SICUREZZA",
         Float{Hz, "5.4f", "Integer 0", "Integer 12500"}},
        {"PULSEOUTPASSIGN", "|en|ASSIGN PULSE|de|ZUORDNG.IMPULS|fr|ASSIGN PULSE|it|ASSEGN.IMPULSO",
         Enumerated{93, {0, 2, 5, 6}}, UpdateNotice},
        {"PULSEOUTPVAL", "|en|PULSE VALUE|de|IMPULSWERTIGKEIT|fr|VALEUR IMPULSION|it|VALORE IMPULSO",
         Float{"", "5.4f", Any, AnyMax}},
        {"PULSEOUTPWIDTH", "|en|PULSE WIDTH|de|IMPULSBREITE|fr|DUREE IMPULSION|it|AMPIEZZA IMPULSO",
         Float{"|en|ms", "5.2f", "Double 0.05", "Integer 2000"}},
        {"PULSEOUTPMEASURINGMODE", "|en|MEASURING MODE|de|MESSMODUS|fr|MODE MESURE|it|MODO MISURA",
         Enumerated{2, {0, 1, 2}}},
        {"PULSEOUTPSIGNAL", "|en|OUTPUT SIGNAL|de|AUSGANGSSIGNAL|fr|SIGNAL DE SORTIE|it|SEGNALE USCITA",
         Enumerated{3, {0, 1, 2, 3}}},
        {"PULSEOUTPFAILSAFEMODE", "|en|FAILSAFE MODE|de|FEHLERVERHALTEN|fr|MODE DEFAUT|it|MODO SICUREZZA",
         Enumerated{3, {0, 2, 3}}},
        {"STATEOUTPASSIGN", "|en|ASSIGN STATUS|de|ZUORDNUNG STATUS|fr|AFFECT.SORT.ETAT|it|ASSEGNAZ. STATO",
         Enumerated{788, {0, 1, 2, 3, 4, 6, 7, 8, 14, 15, 16, 17}}, UpdateNotice},
        {"STATEOUTPONVAL", "|en|ON-VALUE|de|EINSCHALTPUNKT|fr|POINT ENCLENCH|it|VALORE ECCITAZ.",
         Float{"", "5.4f", Any, AnyMax}, UpdateNotice},
        {"STATEOUTPPICKUPDELAY", "|en|SWITCH-ON DELAY|de|EINSCHLTVERZÖGR.|fr|TEMPO. ENCLENCH.|it|RITARDO ECCITAZ.",
         Float{"|en|s", "5.4f", "Integer 0", "Integer 100"}},
        {"STATEOUTPOFFVAL", "|en|OFF-VALUE|de|AUSSCHALTPUNKT|fr|POINT DECLENCH|it|VALORE DISECCIT.",
         Float{"", "5.4f", Any, AnyMax}, UpdateNotice},
        {"STATEOUTPDROPOUTDELAY", "|en|SWITCH-OFF DELAY|de|AUSSCHLTVERZÖGR.|fr|TEMPO. DECLENCH.|it|RITARDO DISECC.",
         Float{"|en|s", "5.4f", "Integer 0", "Integer 100"}},
        {"STATEOUTPMEASURINGMODE", "|en|MEASURING MODE|de|MESSMODUS|fr|MODE MESURE|it|MODO MISURA", Enumerated{1, {0}},
         "", "IsStatenSymmetry"},
        {"STATEOUTPTIMECONST", "|en|TIME CONSTANT|de|ZEITKONSTANTE|fr|CONSTANTE TEMPS|it|COSTANTE TEMPO",
         Float{"|en|s", "5.2f", "Integer 0", "Integer 100"}},
        {"FREQOUTPNOMINALVAL", "|en|ACTUAL FREQ.|de|ISTWERT FREQ.|fr|LECTURE FREQ.|it|FREQ.ATTUALE",
         Float{Hz, "5.4f", "Integer 0", AnyMax}, "", "", true, true},
        {"FREQOUTPSIMMODE", "|en|SIMULATION FREQ.|de|SIMULATION FREQ.|fr|SIMUL.FREQUENCE|it|SIMULAZ.FREQUENZ",
         Enumerated{1, {0, 1}}, UpdateNotice},
        {"FREQOUTPSIMVAL", "|en|VALUE SIM.FREQ.|de|WERT SIMUL.FREQ|fr|FREQ. SIMULEE|it|VALORE SIM.FREQ.",
         Float{Hz, "5.4f", "Integer 0", "Integer 12500"}},
        {"STATEOUTPNOMINALSTATE", "|en|ACTUAL STATUS|de|ISTZUST.STATUS|fr|ET. SORTIE ETAT|it|STATO USCITA",
         Enumerated{1, {0, 1}}, "", "", true, true},
        {"STATEOUTPSIMSWITCHPOINT", "|en|SIM.SWITCH POINT|de|SIMUL.SCHALTPKT|fr|SIM.POINT COMMUT|it|SIMULAZ. COMMUT.",
         Enumerated{1, {0, 1}}, UpdateNotice},
        {"STATEOUTPSIMVAL", "|en|VAL.SIM.SWIT.PNT|de|WERT SIM.SCHALTP|fr|VAL.COMMUT.SIM.|it|SIMULAZ. SCATTO",
         Enumerated{1, {0, 1}}},
        {"PULSEFREQOUTPTERMINALNO", "|en|TERMINAL NO.|de|KLEMMENNUMMER|fr|NUMEROS BORNES|it|MORSETTO No.",
         Enumerated{3, {0, 1, 2, 3}}, "", "", true},
    };
    return all;
}

// The one call on the type object that begins with call.
std::string typeCall(const Lines& calls, const std::string& call) {
    // Every matching line overwrites found, so the last match wins. With no match the result stays
    // empty, and the comparison against the expected call text fails.
    std::string found;
    for (const auto& line : calls)
        if (line.starts_with("Type#1." + call)) found = line.substr(std::string("Type#1.").size());
    return found;
}

// Checks that the 62 variables of both outputs sit together in the host's variable order, with
// output 1 and output 2 of each name adjacent.
TEST_F(Attributes, TheOutputsFormOneBlockOfTheRegistration) {
    std::vector<std::string> expected;
    // Order expected is name1, name2 for each name in turn, e.g. PULSEFREQOUTPOPERATIONMODE1,
    // PULSEFREQOUTPOPERATIONMODE2, FREQOUTPASSIGN1, and so on.
    for (const auto& name : outputVariables())
        for (int n : {1, 2}) expected.push_back(numbered(name, n));
    std::vector<std::string> variables;
    // Only Variable items are kept, so the offsets below count variables, not every registered
    // item.
    for (const auto& item : host.items())
        if (item.kind == host::ItemKind::Variable) variables.push_back(item.name);
    auto first = std::find(variables.begin(), variables.end(), expected.front());
    // Stops here if the first name is missing, so the dereferences of first - 1 and first + 62
    // below never run on end().
    ASSERT_NE(first, variables.end());
    EXPECT_EQ(first - variables.begin(), 397);  // positions 398 to 459
    EXPECT_EQ(*(first - 1), "PROCPARAPRESSURE");
    // 62 = 31 names × 2 outputs; the neighbours on both sides prove the block is neither shorter
    // nor longer.
    EXPECT_EQ(std::vector<std::string>(first, first + 62), expected);
    EXPECT_EQ(*(first + 62), "SENSCORIOLISPARACALFACTOR");
}

TEST_F(Attributes, EachVariableIsCompleteWhileTheModuleIsAbsent) {
    // Guards against a name added to outputVariables() without a row, which the loop alone would
    // never notice.
    ASSERT_EQ(rows().size(), outputVariables().size());
    for (const Row& row : rows()) {
        for (int n : {1, 2}) {
            const std::string name = numbered(row.name, n);
            SCOPED_TRACE(name);
            // Bounds and stored enum entries are checked from these recorded calls; everything
            // else is checked from the dumped variable.
            const Lines calls = recordAttrs(name);
            const json j = hostlib::dump(variable(name).get());
            // No slot values are set in this test, so every variable computes as invalid, yet all
            // other attributes must still be present.
            EXPECT_EQ(j["valid"], false);
            EXPECT_EQ(j["label"], row.label);
            EXPECT_EQ(j["class"], row.dynamic ? json({2, 9}) : json({2}));
            EXPECT_EQ(j["handling"], json({{"read", true}, {"write", !row.readOnly}}));

            // Expected actions start empty; j.value falls back to an empty object when the key is
            // absent, so a variable with no methods matches.
            json actions = json::object();
            if (!row.postEdit.empty()) actions["postEdit"] = {row.postEdit};
            if (std::string pre = row.preEdit; !pre.empty()) {
                // Replaces the first 'n' with the output digit, e.g. "IsFreqnSymmetry" for output
                // 2 becomes "IsFreq2Symmetry". The placeholder must therefore be the first 'n' in
                // the name, and a name without 'n' makes replace throw.
                pre.replace(pre.find('n'), 1, std::to_string(n));
                actions["preEdit"] = {pre};
            }
            EXPECT_EQ(j.value("actions", json::object()), actions);

            // Float variables: type code 0 and the same format for display and edit.
            if (const auto* f = std::get_if<Float>(&row.type)) {
                EXPECT_EQ(j["unit"], f->unit);
                EXPECT_EQ(j["type"]["code"], 0);
                EXPECT_EQ(j["type"]["displayFormat"], f->format);
                EXPECT_EQ(j["type"]["editFormat"], f->format);
                EXPECT_EQ(typeCall(calls, "SetMinValue"), "SetMinValue(0, " + f->min + ")");
                EXPECT_EQ(typeCall(calls, "SetMaxValue"), "SetMaxValue(0, " + f->max + ")");
            } else {
                // Enumerations: code 4, size 1 and no unit key at all.
                const auto& e = std::get<Enumerated>(row.type);
                EXPECT_FALSE(j.contains("unit"));
                EXPECT_EQ(j["type"]["code"], 4);
                EXPECT_EQ(j["type"]["size"], 1);
                EXPECT_EQ(j["type"]["enumUpperBound"], e.bound);
                EXPECT_EQ(storedEntries(calls), e.entries);
            }
        }
    }
}

// Both slots are set to module code 68, then output 2's attributes are computed twice. Equal JSON
// shows that the first computation leaves nothing behind that changes the second.
TEST_F(Attributes, ComputingTwiceGivesTheSameAttributes) {
    slots(68, 68);
    for (const auto& name : outputVariables()) {
        const std::string n2 = numbered(name, 2);
        const json first = attrs(n2);
        EXPECT_EQ(attrs(n2), first) << n2;
    }
}

}  // namespace
}  // namespace outputstest
