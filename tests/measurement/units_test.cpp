// The unit lookup: every table in every form, the arbitrary rows, the two
// spellings of volume code 10, and codes that match no row.
#include "../identity/fixture.h"
#include "../identity/sequence.h"
#include "items/measurement/units.h"

namespace identitytest {
namespace {

using dd::units::Form;
using Units = IdentityTest;

// Short names for the three forms the case table uses.
constexpr auto Plain = Form::Plain, PerPulse = Form::PerPulse, Overflow = Form::Overflow;

// One lookup: the variable to write, the code written to it, the form asked for and the text
// expected.
struct Case {
    const char* key;
    // A Variant, so the table can write integers, null, and a double such as 6.0, which must find
    // the same row as 6.
    Variant code;
    Form form;
    std::optional<std::string> text;  // nothing: not found
};

// The arbitrary texts, with blanks that must survive.
const char* const Mass = "ABCD";
// Vol starts with a blank and Dens ends with one; the lookup must return both unchanged.
const char* const Vol = " l x";
const char* const Dens = "g/L ";

TEST_F(Units, EveryTableAndFormGivesItsText) {
    // The arbitrary texts are set once before the loop, and every arbitrary case reads them at
    // lookup time.
    host.setValue("SYSUNITARBITRARYMASS", Mass);
    host.setValue("SYSUNITARBITRARYVOL", Vol);
    host.setValue("SYSUNITARBITRARYDENSITY", Dens);
    // Each table is probed at its last row and at the first code past it: mass flow 27 still gives
    // the arbitrary text while 28 finds nothing. The forms give different spellings of one code,
    // as volume code 10 shows across plain, per pulse and overflow.
    const std::vector<Case> cases = {
        {"SYSUNITMASSFLOW", int16_t(0), Plain, "|en|g/s"},
        {"SYSUNITMASSFLOW", int16_t(6), Plain, "|en|kg/h"},
        {"SYSUNITMASSFLOW", 6.0, Plain, "|en|kg/h"},
        {"SYSUNITMASSFLOW", int16_t(13), Plain, "|en|oz/m (US)"},
        {"SYSUNITMASSFLOW", int16_t(23), Plain, "|en|ton/d"},
        {"SYSUNITMASSFLOW", int16_t(24), Plain, Mass},
        {"SYSUNITMASSFLOW", int16_t(27), Plain, Mass},
        {"SYSUNITMASSFLOW", int16_t(28), Plain, std::nullopt},
        {"SYSUNITVOLFLOW", int16_t(1), Plain, "|en|cm³/m"},
        {"SYSUNITVOLFLOW", int16_t(26), Plain, "|en|Ml/h MEGA"},
        {"SYSUNITVOLFLOW", int16_t(40), Plain, "|en|ozf/s"},
        {"SYSUNITVOLFLOW", int16_t(53), Plain, "|en|US bbl/m NORM."},
        {"SYSUNITVOLFLOW", int16_t(83), Plain, "|en|imp.bbl/d PETR."},
        {"SYSUNITVOLFLOW", int16_t(84), Plain, Vol},
        {"SYSUNITVOLFLOW", int16_t(87), Plain, Vol},
        {"SYSUNITVOLFLOW", int16_t(88), Plain, std::nullopt},
        {"SYSUNITSTDVOLFLOW", int16_t(6), Plain, "|en|Nm³/h"},
        {"SYSUNITSTDVOLFLOW", int16_t(15), Plain, "|en|Scf/d"},
        {"SYSUNITSTDVOLFLOW", int16_t(16), Plain, std::nullopt},
        {"SYSUNITMASS", int16_t(3), Plain, "|en|oz (US)"},
        {"SYSUNITMASS", int16_t(1), PerPulse, "|en|kg/P"},
        {"SYSUNITMASS", int16_t(6), PerPulse, Mass},
        {"SYSUNITMASS", int16_t(7), Plain, std::nullopt},
        {"TOTUNITMASS1", int16_t(6), Overflow, Mass},
        {"TOTUNITMASS2", int16_t(0), Overflow, "|en|E7 g"},
        {"TOTUNITMASS3", int16_t(5), Plain, "|en|ton"},
        {"SYSUNITVOL", int16_t(10), Plain, "|en|oz f"},
        {"SYSUNITVOL", int16_t(10), PerPulse, "|en|ozf/P"},
        {"SYSUNITVOL", int16_t(2), PerPulse, "|en|m³/P"},
        {"SYSUNITVOL", int16_t(21), PerPulse, Vol},
        {"SYSUNITVOL", int16_t(22), Plain, std::nullopt},
        {"TOTUNITVOL2", int16_t(10), Plain, "|en|ozf"},
        {"TOTUNITVOL2", int16_t(10), Overflow, "|en|E7 ozf"},
        {"TOTUNITVOL1", int16_t(13), Overflow, "|en|E7 US bbl NORM.FL."},
        {"TOTUNITVOL3", int16_t(20), Plain, "|en|imp.bbl PETROCH."},
        {"TOTUNITVOL3", int16_t(21), Overflow, Vol},
        {"SYSUNITSTDVOL", int16_t(3), PerPulse, "|en|Scf/P"},
        {"TOTUNITSTDVOL3", int16_t(1), Overflow, "|en|E7 Nm³"},
        {"TOTUNITSTDVOL1", int16_t(4), Overflow, std::nullopt},
        {"SYSUNITDENSITY", int16_t(0), Plain, "|en|g/cm³"},
        {"SYSUNITDENSITY", int16_t(5), Plain, "|en|SD4°C"},
        {"SYSUNITDENSITY", int16_t(10), Plain, "|en|SG20°C"},
        {"SYSUNITDENSITY", int16_t(11), Plain, "|en|lb/cf"},
        {"SYSUNITDENSITY", int16_t(19), Plain, "|en|lb/imp.bbl PETR."},
        {"SYSUNITDENSITY", int16_t(20), Plain, Dens},
        {"SYSUNITDENSITY", int16_t(21), Plain, std::nullopt},
        {"SYSUNITSTDDENSITY", int16_t(4), Plain, "|en|lb/Scf"},
        {"SYSUNITSTDDENSITY", int16_t(5), Plain, std::nullopt},
        {"SYSUNITTEMPERATURE", int16_t(0), Plain, "|en|°C"},
        {"SYSUNITTEMPERATURE", int16_t(3), Plain, "|en|R"},
        {"SYSUNITTEMPERATURE", int16_t(4), Plain, std::nullopt},
        {"SYSUNITPRESSURE", int16_t(2), Plain, "|en|bar g"},
        {"SYSUNITPRESSURE", int16_t(4), Plain, std::nullopt},
        {"SYSUNITPRESSURE", int16_t(-1), Plain, std::nullopt},
        {"SYSUNITPRESSURE", Variant::null(), Plain, std::nullopt},
        {"SYSUNITNOMINALDIAMETER", int16_t(0), Plain, std::nullopt},  // a unit variable without table
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.code.describe());
        // The code goes into the unit variable itself, since the lookup reads it from the host by
        // name.
        host.setValue(c.key, c.code);
        std::optional<Text> text = dd::units::unitTextOf(kernel.get(), c.key, c.form);
        // Presence is asserted, so the dereference below runs only when both sides hold a text,
        // and the first mismatch in presence ends the test.
        ASSERT_EQ(text.has_value(), c.text.has_value());
        if (text) {
            EXPECT_EQ(text->str(), *c.text);
        }
    }
}

// An arbitrary row whose text this test never sets is still a found row, giving the empty text
// rather than nothing.
TEST_F(Units, AnEmptyArbitraryTextIsFoundAsTheEmptyText) {
    host.setValue("SYSUNITMASSFLOW", int16_t(25));
    std::optional<Text> text = dd::units::unitTextOf(kernel.get(), "SYSUNITMASSFLOW");
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->str(), "");
}

// The lookup reads the code first. Only because 25 is an arbitrary row does it then build a kind 0
// reference to the text variable and read its value through kernel, item and variable.
TEST_F(Units, AnArbitraryCodeReadsTheCodeThenTheTextThroughItsItem) {
    host.setValue("SYSUNITMASSFLOW", int16_t(25));
    host.setValue("SYSUNITARBITRARYMASS", Mass);
    Lines expected = read(1, "SYSUNITMASSFLOW", "Integer 25") + itemRef(2, "SYSUNITARBITRARYMASS", 0) +
                     Lines{"Kernel.GetVariable(ItemRef#2) -> " + var("SYSUNITARBITRARYMASS"),
                           var("SYSUNITARBITRARYMASS") + ".GetItem() -> Item<SYSUNITARBITRARYMASS>",
                           "Item<SYSUNITARBITRARYMASS>.GetVariable() -> " + var("SYSUNITARBITRARYMASS"),
                           var("SYSUNITARBITRARYMASS") + ".GetValue() -> String \"ABCD\""};
    // The result is discarded; only the recorded calls are compared.
    EXPECT_EQ(record([&] { dd::units::unitTextOf(kernel.get(), "SYSUNITMASSFLOW"); }), expected);
}

}  // namespace
}  // namespace identitytest
