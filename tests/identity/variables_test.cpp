// The 57 variables of this folder through ComputeVarAttrs and
// ComputeVarValidity: one table of their particulars, checked over all of
// them, and the edge cases their texts and values must keep.
#include <optional>
#include <set>

#include "fixture.h"

namespace identitytest {
namespace {

using nlohmann::json;

// Always rows must report valid in their attributes, and ComputeVarValidity must return true for
// them whatever was stored; None rows echo the stored flag.
enum class Validity { None, Always };

// entries counts the items of bitEnum, or of enum when there is no bitEnum, and is 0 when neither
// list exists.
struct Row {
    std::string name;
    Validity validity;
    std::vector<int> classes;
    const char* handling;  // "" none set, "r", "w", "rw"
    // These flags say whether the key is present at all, not what text it holds.
    bool label, help;
    json type;  // the keys that the type must hold
    int entries;
};

// 34 literal rows plus 23 status bytes give the 57 that the first test asserts.
std::vector<Row> rows() {
    const auto none = Validity::None, always = Validity::Always;
    std::vector<Row> r = {
        {"manufacturer_id", none, {7}, "r", true, true, {{"code", 4}, {"size", 1}, {"enumUpperBound", 17}}, 1},
        {"device_type", none, {7}, "r", true, true, {{"code", 4}, {"size", 1}, {"enumUpperBound", 81}}, 1},
        {"request_preambles", none, {7}, "r", true, true, {{"code", 3}, {"size", 1}, {"min", 2}, {"max", 20}}, 0},
        {"universal_revision", none, {7}, "r", true, true, {{"code", 3}, {"size", 1}, {"max", 253}}, 0},
        {"transmitter_revision", none, {7}, "r", true, true, {{"code", 3}, {"size", 1}, {"max", 253}}, 0},
        {"software_revision", none, {8}, "r", true, true, {{"code", 3}, {"size", 1}, {"max", 253}}, 0},
        {"hardware_revision", none, {8}, "r", true, true, {{"code", 3}, {"size", 1}}, 0},
        {"device_id", none, {7}, "r", true, true, {{"code", 3}, {"size", 3}}, 0},
        {"polling_address", none, {7}, "w", true, true, {{"code", 3}, {"size", 1}, {"max", 15}}, 0},
        {"final_assembly_number", none, {8}, "", true, true,
         {{"code", 3}, {"size", 3}, {"max", 16777215}, {"displayFormat", "%G"}, {"editFormat", "8u"}}, 0},
        {"company_identification_code", none, {12}, "", false, false, {{"code", 4}, {"size", 1}, {"enumUpperBound", 253}}, 117},
        {"write_protect_code", none, {12}, "", false, false, {{"code", 4}, {"size", 1}, {"enumUpperBound", 253}}, 6},
        {"flag_assignment", none, {12}, "", false, false, {{"code", 4}, {"size", 1}, {"enumUpperBound", 4}}, 3},
        {"physical_signaling_codes", none, {12}, "", false, false, {{"code", 4}, {"size", 1}, {"enumUpperBound", 6}}, 5},
        {"transfer_function", none, {4}, "r", true, true, {{"code", 4}, {"size", 1}, {"enumUpperBound", 253}}, 3},
        {"ALARMSELECTCODEDUMMY", always, {2}, "rw", true, false, {{"code", 4}, {"size", 1}, {"enumUpperBound", 253}}, 7},
        {"physical_signaling_code", none, {8}, "r", true, true, {{"code", 4}, {"size", 1}, {"enumUpperBound", 2}}, 3},
        {"device_flags", none, {7}, "r", true, true, {{"code", 5}, {"size", 1}, {"bitEnumUpperBound", 4}}, 3},
        {"write_protect", none, {8}, "r", true, true, {{"code", 4}, {"size", 1}, {"enumUpperBound", 253}}, 6},
        {"private_label_distributor", none, {8}, "r", true, true, {{"code", 4}, {"size", 1}, {"enumUpperBound", 253}}, 79},
        {"tag", none, {8}, "", true, true, {{"code", 8}, {"size", 8}}, 0},
        {"descriptor", none, {8}, "", true, true, {{"code", 8}, {"size", 16}}, 0},
        {"message", none, {8}, "", true, true, {{"code", 8}, {"size", 32}}, 0},
        {"date", none, {8}, "", true, true, {{"code", 11}, {"size", 3}}, 0},
        {"COMMHARTTAGNAME", always, {2}, "rw", true, false, {{"code", 7}, {"size", 8}}, 0},
        {"COMMHARTTAGDESCRIPTION", always, {2}, "rw", true, false, {{"code", 7}, {"size", 16}}, 0},
        {"COMMHARTBUSADDRESS", always, {2}, "rw", true, false,
         {{"code", 0}, {"scaling", 1}, {"arithmetic", 0}, {"displayFormat", "5.0f"}, {"editFormat", "5.0f"}, {"min", 0}, {"max", 15}},
         0},
        {"COMMHARTPROTOCOL", always, {2}, "r", true, false, {{"code", 4}, {"size", 1}, {"enumUpperBound", 1}}, 2},
        {"COMMHARTWRITEPROTECT", always, {2}, "r", true, false, {{"code", 4}, {"size", 1}, {"enumUpperBound", 1}}, 2},
        {"COMMHARTMANUFACTID", always, {2}, "r", true, false, {{"code", 7}, {"size", 16}}, 0},
        {"COMMHARTDEVICEID", always, {2}, "r", true, false, {{"code", 7}, {"size", 16}}, 0},
        {"response_code", none, {7, 10}, "", false, true, {{"code", 4}, {"size", 1}, {"enumUpperBound", 0}}, 1},
        {"comm_status", none, {7, 9, 10}, "", false, true, {{"code", 5}, {"size", 1}, {"bitEnumUpperBound", 64}}, 5},
        {"device_status", none, {7, 9, 10}, "r", true, true, {{"code", 5}, {"size", 1}, {"bitEnumUpperBound", 128}}, 8},
    };
    // n runs from 0 to 22, giving 23 bytes. Only bytes 0 through 16 have a help text, byte 22 has
    // a bit upper bound of 32 instead of 128, and bytes 12 and 22 have 6 entries while every other
    // byte has 8.
    for (int n = 0; n <= 22; ++n)
        r.push_back({"xmtr_specific_status_" + std::to_string(n), none, {8, 9, 10}, "r", true, n <= 16,
                     {{"code", 5}, {"size", 1}, {"bitEnumUpperBound", n == 22 ? 32 : 128}}, n == 12 || n == 22 ? 6 : 8});
    return r;
}

// The tables are computed first, as the host does after registration, so
// that the copied descriptions find their rows.
class Variables : public IdentityTest {
protected:
    Variables() {
        for (const char* table : {"company_identification_code", "write_protect_code", "flag_assignment", "physical_signaling_codes"})
            attrs(table);
    }

    // Stores the flag on the host object, bypassing both computations.
    void setValidity(const std::string& name, bool valid) {
        variable(name).query<host::IHostVariable>()->SetValidity(platform::toVBool(valid));
    }
    // Reads what the host object holds; if the dump has no valid key it returns nullopt, which
    // then fails to match a bool instead of being taken as false.
    std::optional<bool> validityHeld(const std::string& name) {
        json j = hostlib::dump(variable(name).get());
        return j.contains("valid") ? std::optional<bool>(j["valid"]) : std::nullopt;
    }
};

TEST_F(Variables, EachHasItsDescribedAttributes) {
    const auto all = rows();
    ASSERT_EQ(all.size(), 57u);
    for (const Row& row : all) {
        SCOPED_TRACE(row.name);
        json j = attrs(row.name);
        EXPECT_EQ(j["class"], json(row.classes));
        const std::string h = row.handling;
        // An empty marker means the handling key must be missing entirely.
        if (h.empty())
            EXPECT_FALSE(j.contains("handling"));
        else
            EXPECT_EQ(j["handling"], json({{"read", h.find('r') != h.npos}, {"write", h.find('w') != h.npos}}));
        EXPECT_EQ(j.contains("label"), row.label);
        EXPECT_EQ(j.contains("help"), row.help);
        EXPECT_EQ(j.contains("valid"), row.validity == Validity::Always);
        // Only device_status may carry actions.
        EXPECT_FALSE(j.contains("actions") && row.name != "device_status");
        // Only COMMHARTBUSADDRESS may carry a unit.
        EXPECT_EQ(j.contains("unit"), row.name == "COMMHARTBUSADDRESS");
        for (const auto& [key, value] : row.type.items()) EXPECT_EQ(j["type"][key], value) << key;
        // On non-const json, operator[] inserts null for a missing list; null is not an array, so
        // it counts as 0 entries.
        const json& entries = j["type"].contains("bitEnum") ? j["type"]["bitEnum"] : j["type"]["enum"];
        EXPECT_EQ(entries.is_array() ? int(entries.size()) : 0, row.entries);
    }
}

// For each stored value, attrs runs first and what the host then holds is captured. The same value
// is stored again so that ComputeVarValidity starts from the same state attrs saw, and the two
// results must agree.
TEST_F(Variables, ComputeVarValidityAgreesWithTheValidityComputeVarAttrsLeaves) {
    for (const Row& row : rows()) {
        for (bool held : {false, true}) {
            SCOPED_TRACE(row.name + (held ? " held true" : " held false"));
            setValidity(row.name, held);
            attrs(row.name);
            std::optional<bool> afterAttrs = validityHeld(row.name);
            setValidity(row.name, held);
            bool fromValidity = validity(row.name) != 0;
            EXPECT_EQ(afterAttrs, fromValidity);
            // For example, an Always row stored as false must still yield true, while a None row
            // stored as false yields false.
            EXPECT_EQ(fromValidity, row.validity == Validity::Always ? true : held);
        }
    }
}

TEST_F(Variables, ComputingTwiceGivesTheSameAttributes) {
    // Two computations must give identical json, so nothing may pile up on the host between calls.
    for (const Row& row : rows()) EXPECT_EQ(attrs(row.name), attrs(row.name)) << row.name;
}

// ---- edge cases of texts and values ----

json entry(const json& variable, int value) {
    // Looks in bitEnum first and otherwise in enum, as the count test does. It returns null when
    // no entry has the value, which the nullptr comparisons below rely on.
    const json& list = variable["type"].contains("bitEnum") ? variable["type"]["bitEnum"] : variable["type"]["enum"];
    for (const auto& e : list)
        if (e["value"] == value) return e;
    return nullptr;
}

TEST_F(Variables, StatusBytesKeepTheirTextsNumbersAndClasses) {
    // The byte number written in these help texts is not the variable's suffix (6 reads 15, 16
    // reads 25); both texts are checked exactly as written.
    EXPECT_TRUE(attrs("xmtr_specific_status_6")["help"].get<std::string>().starts_with(
        "Field Device Specific Status Byte 15- "));
    const std::string help16 = attrs("xmtr_specific_status_16")["help"];
    for (const char* n : {"Byte 25-", "instrument 25-", "Byte 25- Daten", "baito 25 -"})
        EXPECT_NE(help16.find(n), std::string::npos) << n;
    EXPECT_EQ(attrs("xmtr_specific_status_0")["label"], "|en|STATUS 0");
    // These two descriptions differ only by the space after the dot, and each is pinned exactly.
    EXPECT_EQ(entry(attrs("xmtr_specific_status_11"), 2)["description"], "|en|ZERO ADJ. NOT OK");
    EXPECT_EQ(entry(attrs("xmtr_specific_status_20"), 32)["description"], "|en|ZERO ADJ.NOT OK");
    json byte9 = attrs("xmtr_specific_status_9");
    // Bits 4 and 8 of byte 9 share a description but differ in status class: only bit 8 includes
    // 9.
    EXPECT_EQ(entry(byte9, 8)["statusClass"], json({2, 7, 9}));
    EXPECT_EQ(entry(byte9, 4)["statusClass"], json({2, 7}));
    EXPECT_EQ(entry(byte9, 4)["description"], entry(byte9, 8)["description"]);
    // Missing bits: byte 12 has no bit 8, and byte 22 has no bit 64, which fits its upper bound of
    // 32.
    EXPECT_EQ(entry(attrs("xmtr_specific_status_12"), 8), nullptr);
    EXPECT_EQ(entry(attrs("xmtr_specific_status_22"), 64), nullptr);
    json bit = entry(attrs("xmtr_specific_status_0"), 1);
    // An entry without output statuses may either omit the key or hold an empty list.
    EXPECT_TRUE(!bit.contains("outputStatuses") || bit["outputStatuses"].empty());
}

TEST_F(Variables, DeviceStatusOutputStatusesAndClasses) {
    json d = attrs("device_status");
    // Bit 8 is kind 2, manual and not bad; bits 1 and 2 are kind 0, bad and not manual.
    EXPECT_EQ(entry(d, 8)["outputStatuses"], json::array({{{"kind", 2}, {"manual", true}, {"bad", false}}}));
    for (int bit : {1, 2}) EXPECT_EQ(entry(d, bit)["outputStatuses"], json::array({{{"kind", 0}, {"manual", false}, {"bad", true}}}));
    EXPECT_EQ(entry(d, 64)["statusClass"], json({5, 15}));
    EXPECT_EQ(entry(d, 16)["statusClass"], json({13}));
    EXPECT_EQ(d["actions"]["postRead"], json({"header_status_update"}));
    // After a further computation the action list must still hold one name, so the list is rebuilt
    // each time rather than appended to.
    attrs("device_status");
    EXPECT_EQ(attrs("device_status")["actions"]["postRead"], json({"header_status_update"}));  // a new list each time
    EXPECT_EQ(entry(attrs("comm_status"), 2)["statusClass"], json({0, 9}));
}

TEST_F(Variables, TablesAndTheirCopies) {
    json company = attrs("company_identification_code");
    // manufacturer_id takes its row 17 description from the company table, which the fixture
    // constructor has already computed.
    EXPECT_EQ(entry(company, 17)["description"], entry(attrs("manufacturer_id"), 17)["description"]);
    EXPECT_EQ(entry(company, 6)["description"], "Beckman|kt|beltukumann");
    EXPECT_EQ(entry(company, 29)["description"], "M-System Co.|kt|.b.M-.e.sisutemu");
    // Three rows hold the same description; duplicate texts are allowed within a table.
    for (int row : {5, 18, 22}) EXPECT_EQ(entry(company, row)["description"], "Elsag Bailey");
    EXPECT_EQ(entry(company, 253)["description"], "Spcl|fr|Spécial|de|Sonder|kt|supesyaru");
    EXPECT_EQ(entry(attrs("physical_signaling_codes"), 2)["description"], "RS-485|fr|RS 485|kt|.b.RS-485.e.");
    // Row 6 of one table and row 253 of another share the same text.
    EXPECT_EQ(entry(attrs("physical_signaling_codes"), 6)["description"], entry(company, 253)["description"]);

    std::set<int> distributed;
    json distributor = attrs("private_label_distributor");
    for (const auto& e : distributor["type"]["enum"]) distributed.insert(e["value"].get<int>());
    // Values 1 to 74 plus 100 and 250 to 253 make 79 values, matching that row's entry count of
    // 79.
    std::set<int> expected = {100, 250, 251, 252, 253};
    for (int v = 1; v <= 74; ++v) expected.insert(v);
    EXPECT_EQ(distributed, expected);

    json wp = attrs("write_protect");
    EXPECT_EQ(entry(wp, 1)["description"], "Yes|fr|Oui|de|Ja|kt|.b.Yes.e.");
    EXPECT_EQ(entry(wp, 1)["help"], "");  // the table row has a help text; it is not copied
    // e["statusClass"] on a non-const temporary yields null whether the key is missing or set to
    // null, so either passes.
    EXPECT_EQ(entry(attrs("device_flags"), 1)["statusClass"], nullptr);
    // The device_flags help must contain no kt section.
    EXPECT_EQ(attrs("device_flags")["help"].get<std::string>().find("|kt|"), std::string::npos);
}

}  // namespace
}  // namespace identitytest
