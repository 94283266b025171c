// The unit tables and their lookup.
#include "items/measurement/units.h"

#include <string>
#include <vector>

namespace dd::units {

namespace {

// Codes first..last of a table take the current text of a text variable.
struct Arbitrary {
    // Both bounds inclusive: arbitraryRow accepts first <= code <= last, so Arbitrary{24, 27, ...}
    // spans four codes and Arbitrary{6, 6, ...} one.
    int first, last;
    // Name of the text variable read by unitTextOf, and described by entries, for every code in
    // the range.
    const char* variable;
};

// Where one key writes a code otherwise in one form.
struct Spelling {
    // Overrides the fixed text only when code, key and form all match. This lets one key of a
    // shared table spell a code its own way. Example: SYSUNITVOL code 10 in Plain gives "|en|oz
    // f", while TOTUNITVOL1 code 10 still gives "|en|ozf".
    int code;
    const char* key;
    Form form;
    // Returned as is; PerPulse and Overflow rewriting is not applied to it.
    const char* text;
};

// One table: its keys, the fixed texts of codes 0, 1, 2, ... and the
// arbitrary codes that follow them.
struct Table {
    // Every unit variable that uses this table. tableOf returns the first table listing a key, so
    // a key belongs in one table only.
    std::vector<std::string> keys;
    // Indexed by code: text i is code i.
    std::vector<const char*> texts;
    // In every table here first equals texts.size(). fixedText indexes texts without a bounds
    // check, so each code up to lastCode outside the arbitrary range must have a text.
    std::optional<Arbitrary> arbitrary = std::nullopt;
    std::vector<Spelling> spellings = {};

    // Examples: mass flow gives 27 (arbitrary last), corrected volume flow gives 15 (16 texts).
    int lastCode() const { return arbitrary ? arbitrary->last : int(texts.size()) - 1; }
};

// Built once on first call and never changed, so the Table pointers that tableOf hands out stay
// valid for the program's life.
const std::vector<Table>& tables() {
    static const std::vector<Table> all = {
        {{"SYSUNITMASSFLOW"},
         {"|en|g/s", "|en|g/m", "|en|g/h", "|en|g/d",
          "|en|kg/s", "|en|kg/m", "|en|kg/h", "|en|kg/d",
          "|en|t/s", "|en|t/m", "|en|t/h", "|en|t/d",
          "|en|oz/s (US)", "|en|oz/m (US)", "|en|oz/h (US)", "|en|oz/d (US)",
          "|en|lb/s", "|en|lb/m", "|en|lb/h", "|en|lb/d",
          "|en|ton/s", "|en|ton/m", "|en|ton/h", "|en|ton/d"},
         Arbitrary{24, 27, ArbitraryMass}},
        {{"SYSUNITVOLFLOW"},
         {"|en|cm³/s", "|en|cm³/m", "|en|cm³/h", "|en|cm³/d",
          "|en|dm³/s", "|en|dm³/m", "|en|dm³/h", "|en|dm³/d",
          "|en|m³/s", "|en|m³/m", "|en|m³/h", "|en|m³/d",
          "|en|ml/s", "|en|ml/m", "|en|ml/h", "|en|ml/d",
          "|en|l/s", "|en|l/m", "|en|l/h", "|en|l/d",
          "|en|hl/s", "|en|hl/m", "|en|hl/h", "|en|hl/d",
          "|en|Ml/s MEGA", "|en|Ml/m MEGA", "|en|Ml/h MEGA", "|en|Ml/d MEGA",
          "|en|cc/s", "|en|cc/m", "|en|cc/h", "|en|cc/d",
          "|en|af/s", "|en|af/m", "|en|af/h", "|en|af/d",
          "|en|ft³/s", "|en|ft³/m", "|en|ft³/h", "|en|ft³/d",
          "|en|ozf/s", "|en|ozf/m", "|en|ozf/h", "|en|ozf/d",
          "|en|US gal/s", "|en|US gal/m", "|en|US gal/h", "|en|US gal/d",
          "|en|US Mgal/s", "|en|US Mgal/m", "|en|US Mgal/h", "|en|US Mgal/d",
          "|en|US bbl/s NORM.", "|en|US bbl/m NORM.", "|en|US bbl/h NORM.", "|en|US bbl/d NORM.",
          "|en|US bbl/s BEER", "|en|US bbl/m BEER", "|en|US bbl/h BEER", "|en|US bbl/d BEER",
          "|en|US bbl/s PETR.", "|en|US bbl/m PETR.", "|en|US bbl/h PETR.", "|en|US bbl/d PETR.",
          "|en|US bbl/s TANK", "|en|US bbl/m TANK", "|en|US bbl/h TANK", "|en|US bbl/d TANK",
          "|en|imp.gal/s", "|en|imp.gal/m", "|en|imp.gal/h", "|en|imp.gal/d",
          "|en|imp.Mgal/s", "|en|imp.Mgal/m", "|en|imp.Mgal/h", "|en|imp.Mgal/d",
          "|en|imp.bbl/s BEER", "|en|imp.bbl/m BEER", "|en|imp.bbl/h BEER", "|en|imp.bbl/d BEER",
          "|en|imp.bbl/s PETR.", "|en|imp.bbl/m PETR.", "|en|imp.bbl/h PETR.", "|en|imp.bbl/d PETR."},
         Arbitrary{84, 87, ArbitraryVol}},
        {{"SYSUNITSTDVOLFLOW"},
         {"|en|Nl/s", "|en|Nl/m", "|en|Nl/h", "|en|Nl/d",
          "|en|Nm³/s", "|en|Nm³/m", "|en|Nm³/h", "|en|Nm³/d",
          "|en|Sm³/s", "|en|Sm³/m", "|en|Sm³/h", "|en|Sm³/d",
          "|en|Scf/s", "|en|Scf/m", "|en|Scf/h", "|en|Scf/d"}},
        {{"SYSUNITMASS", "TOTUNITMASS1", "TOTUNITMASS2", "TOTUNITMASS3"},
         {"|en|g", "|en|kg", "|en|t", "|en|oz (US)", "|en|lb", "|en|ton"},
         Arbitrary{6, 6, ArbitraryMass}},
        {{"SYSUNITVOL", "TOTUNITVOL1", "TOTUNITVOL2", "TOTUNITVOL3"},
         {"|en|cm³", "|en|dm³", "|en|m³", "|en|ml", "|en|l", "|en|hl", "|en|Ml MEGA", "|en|cc", "|en|af", "|en|ft³",
          "|en|ozf", "|en|US gal", "|en|US Mgal", "|en|US bbl NORM.FL.", "|en|US bbl BEER", "|en|US bbl PETROCH.",
          "|en|US bbl TANK", "|en|imp.gal", "|en|imp.Mgal", "|en|imp.bbl BEER", "|en|imp.bbl PETROCH."},
         Arbitrary{21, 21, ArbitraryVol},
         {{10, "SYSUNITVOL", Form::Plain, "|en|oz f"}}},
        {{"SYSUNITSTDVOL", "TOTUNITSTDVOL1", "TOTUNITSTDVOL2", "TOTUNITSTDVOL3"},
         {"|en|Nl", "|en|Nm³", "|en|Sm³", "|en|Scf"}},
        {{"SYSUNITDENSITY"},
         {"|en|g/cm³", "|en|g/cc", "|en|kg/dm³", "|en|kg/l", "|en|kg/m³", "|en|SD4°C", "|en|SD15°C", "|en|SD20°C",
          "|en|SG4°C", "|en|SG15°C", "|en|SG20°C", "|en|lb/cf", "|en|lb/US gal", "|en|lb/US bbl NORM.",
          "|en|lb/US bbl BEER", "|en|lb/US bbl PETR.", "|en|lb/US bbl TANK", "|en|lb/imp.gal", "|en|lb/imp.bbl BEER",
          "|en|lb/imp.bbl PETR."},
         Arbitrary{20, 20, ArbitraryDensity}},
        {{"SYSUNITSTDDENSITY"}, {"|en|g/Scc", "|en|kg/Nl", "|en|kg/Nm³", "|en|kg/Sm³", "|en|lb/Scf"}},
        {{"SYSUNITTEMPERATURE"}, {"|en|°C", "|en|K", "|en|°F", "|en|R"}},
        {{"SYSUNITPRESSURE"}, {"|en|bar a", "|en|psi a", "|en|bar g", "|en|psi g"}},
    };
    return all;
}

// Linear search, first match wins. A name that is no key, such as SYSUNITNOMINALDIAMETER, yields
// nullptr.
const Table* tableOf(const std::string& key) {
    for (const auto& table : tables()) {
        for (const auto& k : table.keys)
            if (k == key) return &table;
    }
    return nullptr;
}

// For the mass table, code 6 gives its Arbitrary, while code 5 or any code in a table without one
// gives null.
const Arbitrary* arbitraryRow(const Table& table, int code) {
    const auto& a = table.arbitrary;
    return a && code >= a->first && code <= a->last ? &*a : nullptr;
}

// The fixed text of code under key in form.
std::string fixedText(const Table& table, const std::string& key, int code, Form form) {
    // Spellings take precedence over both the table text and the form rewriting.
    for (const auto& s : table.spellings)
        if (s.code == code && s.key == key && s.form == form) return s.text;
    // Callers reach here only for codes in 0..lastCode that arbitraryRow rejected, which are the
    // indexes texts holds.
    const std::string text = table.texts[code];
    const std::string tag = "|en|";
    switch (form) {
        // "|en|kg" becomes "|en|kg/P".
        case Form::PerPulse: return text + "/P";
        // Strips the leading "|en|" and puts it back before "E7 ", so "|en|kg" becomes "|en|E7
        // kg". Every fixed text begins with that tag.
        case Form::Overflow: return tag + "E7 " + text.substr(tag.size());
        case Form::Plain: break;
    }
    return text;
}

}  // namespace

// Form plays no part: arbitrary texts come back as the device stores them.
Text arbitraryUnitTextOf(IHostKernel* Kernel, const Text& textVariable) { return form::readText(Kernel, textVariable); }

// Looks up the table, reads the unit variable once, then tries codes 0..lastCode in order. The
// first equal code decides: an arbitrary one reads its text variable, a fixed one goes through
// fixedText. Example: SYSUNITMASS holding 1 gives "|en|kg", 6 gives SYSUNITARBITRARYMASS's text,
// and 9 gives nothing.
std::optional<Text> unitTextOf(IHostKernel* Kernel, const Text& unitVariable, Form form) {
    const Table* table = tableOf(unitVariable.str());
    // An unknown key returns before any device read.
    if (!table) return std::nullopt;
    // Read before the loop, so every code is compared with the same value.
    const platform::Variant value = form::readValue(Kernel, unitVariable);
    for (int code = 0; code <= table->lastCode(); ++code) {
        // Each code is compared as an int16_t Variant through form::compare; a value equal to none
        // of them falls out of the loop.
        if (!form::compare(form::Relation::Equal, value, platform::Variant(int16_t(code)))) continue;
        // Arbitrary codes ignore form, so Overflow or PerPulse never alter the user's text.
        if (const Arbitrary* a = arbitraryRow(*table, code)) return arbitraryUnitTextOf(Kernel, a->variable);
        // The key is passed so Spellings specific to this unit variable apply.
        return Text(fixedText(*table, unitVariable.str(), code, form));
    }
    return std::nullopt;
}

// The lambda holds the key and form, and gets the kernel per evaluation. The table lookup and
// device reads therefore happen each time the rule computes, not when it is built.
UnitRule of(const char* unitVariable, Form form) {
    return UnitRule(UnitRule::Choose(
        [key = Text(unitVariable), form](IHostKernel* Kernel) { return unitTextOf(Kernel, key, form); }));
}

// Bypasses the tables and codes entirely: the rule is the text variable's text itself.
UnitRule arbitrary(const char* textVariable) { return UnitRule(form::textOf(textVariable)); }

// Rate, density, temperature and pressure keys take no form and are always Plain; only mass, vol
// and stdVol accept one.
UnitRule massFlow() { return of("SYSUNITMASSFLOW"); }
UnitRule volFlow() { return of("SYSUNITVOLFLOW"); }
UnitRule stdVolFlow() { return of("SYSUNITSTDVOLFLOW"); }
UnitRule mass(Form form) { return of("SYSUNITMASS", form); }
UnitRule vol(Form form) { return of("SYSUNITVOL", form); }
UnitRule stdVol(Form form) { return of("SYSUNITSTDVOL", form); }
UnitRule density() { return of("SYSUNITDENSITY"); }
UnitRule stdDensity() { return of("SYSUNITSTDDENSITY"); }
UnitRule temperature() { return of("SYSUNITTEMPERATURE"); }
UnitRule pressure() { return of("SYSUNITPRESSURE"); }

// n = 2 builds "TOTUNITMASS2". Only 1 to 3 are table keys; any other n gives a rule that finds no
// table and chooses nothing.
UnitRule totalizerMass(int n, Form form) { return of(("TOTUNITMASS" + std::to_string(n)).c_str(), form); }
UnitRule totalizerVol(int n, Form form) { return of(("TOTUNITVOL" + std::to_string(n)).c_str(), form); }
UnitRule totalizerStdVol(int n, Form form) { return of(("TOTUNITSTDVOL" + std::to_string(n)).c_str(), form); }

// One entry per code 0..lastCode, ascending. An own text wins, then the arbitrary description,
// then the Plain fixed text. An unknown key returns an empty list.
form::Entries entries(const char* unitVariable, std::initializer_list<OwnText> own) {
    form::Entries list;
    const Table* table = tableOf(unitVariable);
    if (!table) return list;
    for (int code = 0; code <= table->lastCode(); ++code) {
        const OwnText* mine = nullptr;
        // The loop keeps overwriting mine, so a code given twice takes its last own text; own
        // codes above lastCode are never looked at. Example: density's own texts replace codes 5
        // to 11, and code 20 stays arbitrary.
        for (const auto& o : own)
            if (o.code == code) mine = &o;
        if (mine)
            list.emplace_back(code, mine->text);
        else if (const Arbitrary* a = arbitraryRow(*table, code))
            list.emplace_back(code, form::Description(form::textOf(a->variable)));
        else
            list.emplace_back(code, Text(fixedText(*table, unitVariable, code, Form::Plain)));
    }
    return list;
}

}  // namespace dd::units
