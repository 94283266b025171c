// Every variable of the totalizers, the supervision and the diagnostics
// through DDDataModel: its label, class, handling, actions, unit and type in
// one table, and its two procedures agreeing on the validity.
#include <map>

#include "subsystem.h"

namespace subsystem11 {
namespace {

using Variables = Subsystem11Test;

// The variables the catalogue gives this subsystem.
Names catalogued() {
    Names names;
// Only the variable entries expand to code. #name turns the name into a string, and only subsystem
// 11 is kept.
#define DD_VARIABLE(name, subsystem) \
    if (subsystem == 11) names.insert(#name);
// The other kinds that the catalogue lists must still be defined, to nothing, so that their lines
// in catalogue.def compile away.
#define DD_COMMAND(name, subsystem)
#define DD_MENU(name, subsystem)
#define DD_METHOD(name, subsystem)
#define DD_RELATION(name, subsystem)
#define DD_ARRAY(name, subsystem)
#define DD_COLLECTION(name, subsystem)
#include "shell/catalogue.def"
#undef DD_VARIABLE
#undef DD_COMMAND
#undef DD_MENU
#undef DD_METHOD
#undef DD_RELATION
#undef DD_ARRAY
#undef DD_COLLECTION
    return names;
}

// The post-edit action that most of the selections carry.
const std::string Notice = "give_update_notice";
// The bound arguments as the recorded calls write them. Any is the lower bound of most values, and
// Huge is the default upper bound.
const std::string Any = "Double -1e+21", Huge = "Double 1e+21", Zero = "Integer 0";

// One variable with every current value Empty (access level 0).
struct Row {
    std::string name, label;
    // The class list as the dumped variable holds it, such as {2, 9} for the counters.
    json classes;
    bool write;
    int code;                      // 0 FLOAT, 4 ENUMERATED, 7 ASCII
    int bound;                     // the enumeration upper bound, or the size of a text
    std::string format, min, max;  // FLOAT only
    json actions;                  // null: none
};

// Builds an object with one name per action list. When both names are empty, a stays a default
// json, which is null and so equals the dump of a variable without actions.
json actions(const std::string& pre, const std::string& post) {
    json a;
    if (!pre.empty()) a["preEdit"] = {pre};
    if (!post.empty()) a["postEdit"] = {post};
    return a;
}

// An enumerated selection of class 2 that is writable. The post-edit action comes before the
// pre-edit action in the parameter list.
Row choice(const std::string& name, const std::string& label, int bound, const std::string& post = "",
           const std::string& pre = "") {
    return {name, label, {2}, true, 4, bound, "", "", "", actions(pre, post)};
}

// A FLOAT with no bound and no actions. The upper bound defaults to Huge.
Row value(const std::string& name, const std::string& label, json classes, bool write, const std::string& format,
          const std::string& min, const std::string& max = Huge) {
    return {name, label, std::move(classes), write, 0, 0, format, min, max, nullptr};
}

// A read-only text of 17 characters.
Row conditionText(const std::string& name, const std::string& label) {
    return {name, label, {2}, false, 7, 17, "", "", "", nullptr};
}

std::vector<Row> table() {
    // 8 rows for each of 3 totalizers, 25 single rows and 7 roles for each of 6 quantities: 24 +
    // 25 + 42 = 91, the count the test asserts.
    std::vector<Row> rows;
    const std::string unitLabel = "|en|UNIT TOTALIZER|de|EINH.SUMMENZÄHL.|fr|UNITE.TOTALISAT.|it|UNITA  TOTALIZZ.";
    for (const std::string n : {"1", "2", "3"}) {
        rows.push_back(choice("TOTASSIGN" + n, "|en|ASSIGN|de|ZUORDNUNG|fr|AFFECTATION|it|ASSEGNAZIONE", 39, Notice));
        rows.push_back(choice("TOTUNITMASS" + n, unitLabel, 6, Notice, "rd_SYSUNITARBITRARYMASS"));
        rows.push_back(choice("TOTUNITVOL" + n, unitLabel, 21, Notice, "rd_SYSUNITARBITRARYVOL"));
        rows.push_back(choice("TOTUNITSTDVOL" + n, unitLabel, 3, Notice));
        rows.push_back(value("TOTSUM" + n, "|en|SUM " + n + "|de|SUMME " + n + "|fr|SUM " + n + "|it|SOMMA " + n,
                             {2, 9}, false, "7.4f", Any));
        rows.push_back(value("TOTOVERFLOW" + n, "|en|OVERFLOW|de|ÜBERLAUF|fr|SUR DEBIT|it|SUPERAMENTO PORT", {2, 9},
                             false, "7.0f", Any));
        rows.push_back(
            choice("TOTMODE" + n, "|en|TOTALIZER MODE|de|ZÄHLERMODUS|fr|MODE TOTALISAT.|it|MODAL.TOTALIZZ.", 2));
        rows.push_back(choice("TOTRST" + n, "|en|RESET TOTAL.|de|RESET ZÄHLER|fr|RAZ TOTALIS.|it|RESET TOTALIZZ.", 1));
    }
    const std::vector<Row> single = {
        value("TOTSUMINVENT", "|en|SUM INVENTORY|de|SUMME INVENTAR|fr|TOTAL GENERAL|it|SOMMA INVENTARIO", {2, 9}, false,
              "7.4f", Any),
        value("TOTOVERFLOWINVENT", "|en|OVERFL. INVENT.|de|ÜBERLAUF INVENT.|fr|DEPASS.TOT.GEN.|it|SUPERAM.INVENT.",
              {2, 9}, false, "7.0f", Any),
        choice("TOTALLRST", "|en|RESET ALL TOTAL.|de|RESET ALLE ZÄHL.|fr|RAZ TOUS TOTALIS|it|RESET TUTTI TOT.", 1),
        choice("TOTALLFAILSAFEMODE", "|en|FAILSAFE ALL TOT|de|FEHLERVERHALTEN|fr|MODE DEFAUT TOT.|it|SICUR.TUTTI TOT.",
               3),
        conditionText("SUPERVISIONPRESENTSYSCONDSTRING",
                      "|en|ACTUAL SYS.COND|de|AKT.SYST.ZUSTAND|fr|CONDIT.SYS.ACTU.|it|COND.ATT.SISTEMA"),
        conditionText("SUPERVISIONPREVIOUSSYSCONDSTRING",
                      "|en|PREV.SYS.COND|de|ALT.SYST.ZUST|fr|DEFAUTS PREC.|it|COND.SIST.PREC."),
        choice("SUPERVISIONASSIGNSYSERROR",
               "|en|ASSIGN SYS.ERROR|de|ZUORD. SYSTEMF.|fr|AFFEC.ERR.SYST.|it|ASS.ERRORE SIST.", 1106, Notice,
               "IsPulseFreqAssign"),
        choice("SUPERVISIONCATEGORYSYSERROR",
               "|en|ERROR CATEGORY|de|FEHLER KATEGORIE|fr|CATEGOR.ERREUR|it|CATEGORIA ERRORE", 1),
        choice("SUPERVISIONASSIGNPROCERROR",
               "|en|ASSIGN PROC.ERR.|de|ZUORD.PROZESSF.|fr|AFFEC.ERR.PROC.|it|ASSEGN.ERR.PROC.", 19, Notice),
        choice("SUPERVISIONCATEGORYPROCERROR",
               "|en|ERROR CATEGORY|de|FEHLER KATEGORIE|fr|CATEGOR.ERREUR|it|CATEGORIA ERRORE", 1),
        value("SUPERVISIONALARMDELAY", "|en|ALARM DELAY|de|ALARM VERZöGER.|fr|TEMPORISAT.ALARM|it|RITARDO ALLARME", {2},
              true, "5.0f", Zero, "Integer 100"),
        choice("SUPERVISIONRECEIPTFAILURE",
               "|en|ACKNOWL. FAULTS|de|QUITT. STöRUNGEN|fr|ACQUI. DEFAUT|it|ACQUISIZ. GUASTO", 1),
        choice("SUPERVISIONRST", "|en|SYSTEM RESET|de|SYSTEM RESET|fr|RAZ SYSTEME|it|RESET SISTEMA", 12, Notice),
        choice("SUPERVISIONRSTFCTBLOCKFAILURE",
               "|en|TROUBLESHOOTING|de|FEHLERBEHEBUNG|fr|REPAR.DEFAUT|it|RICERCA GUASTI", 86),
        choice("SUPERVISIONSIMFAILSAFEMODE",
               "|en|SIM.FAILSAFEMODE|de|SIM.FEHLERVERH.|fr|SIM.MODE DEFAUT|it|SIM.MODO SICUR", 1),
        choice("SUPERVISIONSIMMEASVAR", "|en|SIM. MEASURAND|de|SIM.MESSGRöSSE|fr|SIM.GRAND.MESURE|it|SIMULAZ. MISURA",
               6, Notice),
        value("SUPERVISIONSIMVAL", "|en|VALUE SIM. MEAS.|de|WERT SIM.MESSGR.|fr|SIM.VALEUR.MESU.|it|VAL.MISURA SIMUL",
              {2}, true, "5.4f", Any),
        value("SUPERVISIONOPERATIONHOURS",
              "|en|OPERATION HOURS|de|BETRIEBSSTUNDEN|fr|TEMPS DE FONCTI.|it|ORE DI LAVORO", {2, 9}, false, "7.6f",
              Zero),
        choice("MAINTENANCEACQUSIITIONMODE",
               "|en|ACQUISITION MODE|de|AKQUISITION MOD.|fr|ACQUISITION MODE|it|MODO ACQUISIZION", 2, Notice),
        value("MAINTENANCEACQUSITIONPERIODE",
              "|en|ACQUISI.PERIODE|de|ACQUISI.PERIODE|fr|ACQUISI.PERIODE|it|ACQUIS.PERIODIC", {2}, true, "7.6f",
              "Integer 1", "Double 1e+06"),
        choice("MAINTENANCEDOACQUISITION",
               "|en|DO ACQUISITION|de|AKQUISI. MANUELL|fr|DO ACQUISITION|it|ACQUISIZIONE DO", 1),
        choice("MAINTENANCEREFCONDUSER", "|en|REF.COND.USER|de|REF.ZUST. ANWEND|fr|REF.COND.USER|it|COND USER RIFER",
               1),
        choice("MAINTENANCERESETHISTORY", "|en|RESET HISTORY|de|RESET HISTORIE|fr|RESET HISTORY|it|RESET STORICO", 1),
        choice("MAINTENANCESELECTREFCOND",
               "|en|SELECT REF.COND.|de|AUSW REF ZUSTAND|fr|SELECT REF.COND.|it|SELEZ. COND. RIF", 1),
        choice("MAINTENANCEWARNINGMODE", "|en|WARNING MODE|de|WARNUNGSMODUS|fr|WARNING MODE|it|MODAL.ATTENZIONE", 1,
               Notice),
    };
    rows.insert(rows.end(), single.begin(), single.end());

    // One kind of maintenance value, repeated for every quantity.
    struct Role {
        std::string tag, label;
        json classes;
        bool write;
        std::string min;
    };
    const std::string reference = "|en|REFERENCE VALUE|de|REFERENZWERT|fr|VALEUR REFERENCE|it|VALORE RIFERIMEN";
    const std::vector<Role> roles = {
        {"FACREFVAL", reference, {2}, false, Any},
        {"USERREFVAL", reference, {2}, false, Any},
        {"WARNLEVEL", "|en|WARNING LEVEL|de|WARNUNG|fr|WARNING LEVEL|it|LIVEL.ATTENZIONE", {2}, true, Zero},
        {"ACTVAL", "|en|ACTUAL VALUE|de|AKTUELLER WERT|fr|VAL. INSTANTANEE|it|VALORE ATTUALE", {2, 9}, false, Any},
        {"MINVAL", "|en|MINIMUM VALUE|de|MINIMALER WERT|fr|MINIMUM VALUE|it|VALORE MINIMO", {2, 9}, false, Any},
        {"MAXVAL", "|en|MAXIMUM VALUE|de|MAXIMALER WERT|fr|MAXIMUM VALUE|it|VALORE MASSIMO", {2, 9}, false, Any},
        {"ACTDEV",
         "|en|ACTUAL DEVIATION|de|AKT. ABWEICHUNG|fr|ACTUAL DEVIATION|it|DEVIAZ. ATTUALE",
         {2, 9},
         false,
         Any},
    };
    for (const std::string quantity : {"MASSFLOW", "DENS", "STDDENS", "TEMP", "TUBEDAMP", "ELDYNSENS"}) {
        for (const Role& r : roles) {
            // A name is formed as MAINTENANCE + tag + quantity, such as MAINTENANCEWARNLEVELTEMP.
            const std::string name = "MAINTENANCE" + r.tag + quantity;
            // Only this one variable has a label built from its own name.
            const std::string label = name == "MAINTENANCEACTVALTUBEDAMP" ? "|en|" + name : r.label;
            rows.push_back(
                value(name, label, r.classes, r.write, quantity == std::string("TEMP") ? "5.1f" : "5.4f", r.min));
        }
    }
    return rows;
}

TEST_F(Variables, EachHasItsLabelClassHandlingActionsAndType) {
    const std::vector<Row> rows = table();
    Names named;
    for (const Row& row : rows) named.insert(row.name);
    // The assertion stops the test on a wrong count before the per-row checks can produce a flood
    // of failures.
    ASSERT_EQ(rows.size(), 91u);
    // A duplicated row would leave a catalogued name missing from the set, so this comparison
    // catches both a duplicate and a stray name.
    EXPECT_EQ(named, catalogued());

    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The calls are kept for the FLOAT checks below.
        const Lines calls = recordAttrs(row.name);
        const json j = hostlib::dump(variable(row.name).get());
        EXPECT_TRUE(host.errors().empty());
        EXPECT_EQ(j["label"], row.label);
        EXPECT_FALSE(j.contains("help"));
        EXPECT_EQ(j["class"], row.classes);
        EXPECT_EQ(j["handling"], json({{"read", true}, {"write", row.write}}));
        // A missing actions key counts as null, like a Row without actions.
        EXPECT_EQ(j.contains("actions") ? j["actions"] : json(), row.actions);
        // Only FLOAT variables carry a unit.
        EXPECT_EQ(j.contains("unit"), row.code == 0);
        EXPECT_EQ(j["type"]["code"], row.code);
        if (row.code == 4) {
            // Every enumeration has size 1.
            EXPECT_EQ(j["type"]["size"], 1);
            EXPECT_EQ(j["type"]["enumUpperBound"], row.bound);
        } else if (row.code == 7) {
            EXPECT_EQ(j["type"]["size"], row.bound);
        } else {
            EXPECT_FALSE(j["type"].contains("size"));
            EXPECT_EQ(j["type"]["displayFormat"], row.format);
            EXPECT_EQ(j["type"]["editFormat"], row.format);
            // every FLOAT on a new type object, its bounds of the variant subtype given
            EXPECT_NE(std::find(calls.begin(), calls.end(), var(row.name) + ".SetType(Type#1)"), calls.end());
            EXPECT_NE(std::find(calls.begin(), calls.end(), "Type#1.SetMinValue(0, " + row.min + ")"), calls.end());
            EXPECT_NE(std::find(calls.begin(), calls.end(), "Type#1.SetMaxValue(0, " + row.max + ")"), calls.end());
        }
        if (row.code != 0) {
            // A variable that is not a FLOAT never places a new Type#1 with SetType.
            EXPECT_EQ(std::find(calls.begin(), calls.end(), var(row.name) + ".SetType(Type#1)"), calls.end());
        }
    }
}

// Both procedures of a variable set the validity from the same reads in the
// same order: the attribute calls begin with the validity calls.
TEST_F(Variables, TheAttributesBeginWithExactlyTheValidityCalls) {
    // The first settings list applies nothing. The second uses level 2 with the assignments, the
    // selectors and reference condition 1. The third uses level 3 with the diagnostics option,
    // acquisition mode 2 and warning mode 1.
    const std::vector<Settings> settings = {
        {},
        {{"HMISTATELOCKING", code(2)},
         {"VERSIONINFOPCARDADVDIG", code(1)},
         {"TOTASSIGN1", code(1)},
         {"TOTASSIGN2", code(5)},
         {"TOTASSIGN3", code(9)},
         {"SUPERVISIONASSIGNSYSERROR", code(1)},
         {"SUPERVISIONSIMMEASVAR", code(4)},
         {"MAINTENANCEACQUSIITIONMODE", code(1)},
         {"MAINTENANCESELECTREFCOND", code(1)}},
        {{"HMISTATELOCKING", code(3)},
         {"VERSIONINFOPCARDADVDIG", code(1)},
         {"MAINTENANCEACQUSIITIONMODE", code(2)},
         {"MAINTENANCEWARNINGMODE", code(1)}},
    };
    for (const Settings& s : settings) {
        apply(s);
        for (const std::string& name : catalogued()) {
            // The pointer difference gives the index of s, which refers into settings.
            SCOPED_TRACE(name + " under setting " + std::to_string(&s - settings.data()));
            platform::VBool result = 0;
            // record collects the calls made inside the lambda. A nonzero result means valid.
            Lines byValidity = record([&] { result = validity(name); });
            // the switch then asks the object for the validity it holds
            ASSERT_EQ(byValidity.back(), var(name) + (result ? ".GetValidity() -> True" : ".GetValidity() -> False"));
            // After the final read is popped, only the validity procedure's own calls remain.
            byValidity.pop_back();
            const Lines byAttrs = recordAttrs(name);
            // Guards the prefix slice below against reading past the end.
            ASSERT_GE(byAttrs.size(), byValidity.size());
            EXPECT_EQ(Lines(byAttrs.begin(), byAttrs.begin() + byValidity.size()), byValidity);
            // The procedure's last own call sets the validity it then reports.
            EXPECT_EQ(byValidity.back(), var(name) + (result ? ".SetValidity(True)" : ".SetValidity(False)"));
            // The dumped variable agrees with the result of the validity procedure.
            EXPECT_EQ(attrs(name)["valid"], result != 0);
        }
    }
}

}  // namespace
}  // namespace subsystem11
